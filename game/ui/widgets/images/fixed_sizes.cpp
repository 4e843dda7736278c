#include "game/ui/widgets/images/fixed_sizes.h"

#include <algorithm>

#include "engine/animation/skeleton_renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"

namespace Tidewell {

REGISTER_STORED(FixedRectSprite);
REGISTER_STORED(FixedSpineRendererSize);

void FixedRectSprite::SetSprite(Ref<Sprite> sprite) const {
  _renderer->SetSprite(std::move(sprite));
  Resize();
}

void FixedRectSprite::Resize() const {
  const Vector2 size = _renderer->GetSprite()->Size();
  // One factor for both sides, the one that fits the longer: a tall or wide picture keeps its shape inside the box.
  const float fit = std::min(_defaultTextureDimension.X / size.X, _defaultTextureDimension.Y / size.Y);
  Owner()->SetLocalScale(size == _defaultTextureDimension ? _defaultScale : _defaultScale * Vector3{fit, fit, 0});
}

void FixedSpineRendererSize::SetRenderer(const Ref<SkeletonRenderer>& renderer) const {
  const Vector2 size = renderer->Data()->Size();
  const float scale =
      _targetDimension.X > _targetDimension.Y ? _targetDimension.X / size.X : _targetDimension.Y / size.Y;
  renderer->GetSkeleton()->SetScale({scale, scale});
}

}  // namespace Tidewell
