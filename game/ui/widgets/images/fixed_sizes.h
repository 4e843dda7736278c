#pragma once

#include "base/math/vector.h"
#include "engine/scene/component.h"

namespace Tidewell {

class SkeletonRenderer;
class Sprite;
class SpriteRenderer;

// Keeps a sprite on the map within one apparent box, whatever its size in pixels, and in its own shape.
class FixedRectSprite final : public Component {
public:
  void SetSprite(Ref<Sprite> sprite) const;
  void Resize() const;

private:
  Ref<SpriteRenderer> _renderer;
  Vector2 _defaultTextureDimension{128, 128};
  Vector3 _defaultScale = Vector3::One();

  STORED(FixedRectSprite, Component, _renderer, _defaultTextureDimension, _defaultScale);
};

// Scales a skeleton to the longer side of a box, in pixels.
class FixedSpineRendererSize final : public Component {
public:
  void SetRenderer(const Ref<SkeletonRenderer>& renderer) const;

private:
  Vector2 _targetDimension{256, 256};

  STORED(FixedSpineRendererSize, Component, _targetDimension);
};

}  // namespace Tidewell
