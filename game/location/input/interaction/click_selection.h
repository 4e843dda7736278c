#pragma once

#include <vector>

#include "base/math/vector.h"
#include "engine/scene/component.h"

namespace Tidewell {

class ILocationGrid;
class Sprite;
class SpriteRenderer;

// The outline under a selected item that covers a square of cells.
class ClickSelection final : public Component {
public:
  void SetVisible(bool isVisible);

  // False for a footprint that has no outline.
  bool UpdateStroke(Vector3 worldPosition, const ILocationGrid& locationGrid, Vector2Int dimensions);

private:
  struct StrokeInfo {
    Ref<Sprite> _sprite;
    float _scale = 1;

    STORED_RECORD(_sprite, _scale);
  };

  std::vector<StrokeInfo> _strokeInfos;  // For 1x1, 2x2 and so on.
  Ref<SpriteRenderer> _strokeSpriteRenderer;
  float _ratio = 0.75f;  // The share of its size that the outline grows from.
  float _duration = 0.2f;

  STORED(ClickSelection, Component, _strokeInfos, _strokeSpriteRenderer, _ratio, _duration);
};

}  // namespace Tidewell
