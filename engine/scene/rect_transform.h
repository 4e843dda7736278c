#pragma once

#include <array>

#include "base/math/rect.h"
#include "engine/scene/component.h"

namespace Tidewell {

// The rectangle of a canvas object. Its anchors are fractions of the parent's rectangle, from the lower left; its
// size is the span between them plus SizeDelta; and its pivot, the owner's position, lies AnchoredPosition from them.
class RectTransform final : public Component {
public:
  Vector2 AnchorMin() const { return _anchorMin; }
  Vector2 AnchorMax() const { return _anchorMax; }
  void SetAnchors(Vector2 min, Vector2 max);
  Vector2 Pivot() const { return _pivot; }
  void SetPivot(Vector2 pivot);
  Vector2 AnchoredPosition() const { return _anchoredPosition; }
  void SetAnchoredPosition(Vector2 position);
  Vector2 SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 sizeDelta);

  // From the lower left anchor to the lower left corner, and from the upper right anchor to the upper right corner.
  Vector2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
  Vector2 OffsetMax() const { return OffsetMin() + _sizeDelta; }
  void SetOffsets(Vector2 min, Vector2 max);

  // Fills the parent.
  void Stretch();

  Vector2 Size() const { return _anchorMin == _anchorMax ? _sizeDelta : StretchedSize(); }
  void SetSize(Vector2 size);  // Whatever the anchors are.

  Rect LocalRect() const;
  Rect WorldRect() const;
  std::array<Vector3, 4> WorldCorners() const;  // Lower left, upper left, upper right, lower right.

private:
  friend class SceneObject;

  Rect ParentRect() const;
  Vector2 StretchedSize() const;
  Vector2 AnchorPoint() const;
  void Reshaped();

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _anchoredPosition;
  Vector2 _sizeDelta{100, 100};

  STORED(RectTransform, Component, _anchorMin, _anchorMax, _pivot, _anchoredPosition, _sizeDelta);
};

}  // namespace Tidewell
