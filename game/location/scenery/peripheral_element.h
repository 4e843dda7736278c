#pragma once

#include "base/math/rect.h"
#include "engine/scene/component.h"
#include "engine/tween/path_tween.h"

namespace Tidewell {

class Renderer;

// A bird or a fish that zig-zags from side to side of an area for ever, turning as it goes. Its art faces left unless
// it says otherwise.
class PeripheralElement final : public Component {
public:
  const Ref<Renderer>& GetRenderer() const { return _renderer; }

  void StartMovement(const Rect& areaBounds, float minimalDuration, float speed);

private:
  void OnDisable() override;
  void Cross();
  std::vector<Vector3> CreatePath() const;
  void RotatePart();

  PathType _pathType = PathType::CatmullRom;
  bool _initiallyLooksRight = false;
  float _stepX = 1;
  Ref<Renderer> _renderer;

  Rect _areaBounds;
  float _minimalDuration = 0;
  float _speed = 1;
  Vector2 _previousPosition;
  Ref<Tween> _tween;

  STORED(PeripheralElement, Component, _pathType, _initiallyLooksRight, _stepX, _renderer);
};

}  // namespace Tidewell
