/*
 * Draws, measures and hit-tests a skeleton that is built from its data on first request. All three
 * use one scale from pixels to units, so the picture, its bounds and the points that hit it agree.
 */
#include "engine/animation/skeleton_renderer.h"

#include "engine/render/painter.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {
namespace {

// A skeleton 250 pixels wide covers 2.5 units before the owner's own scale.
constexpr Affine SkeletonPixelsToUnits{{0.01f, 0, 0}, {0, 0.01f, 0}, {0, 0, 1}, {}};

}  // namespace

REGISTER_STORED(SkeletonRenderer);
REGISTER_STORED(AnimatorSkeleton);

const Ref<Skeleton>& SkeletonRenderer::GetSkeleton() const {
  if (!_skeleton && _data) _skeleton = New<Skeleton>(_data, _skin);
  return _skeleton;
}

Rect SkeletonRenderer::LocalBounds() const {
  return _data ? SkeletonPixelsToUnits.ApplyToRect(GetSkeleton()->Bounds()) : Rect{};
}

void SkeletonRenderer::Draw(Painter& painter) const {
  if (_data) GetSkeleton()->Draw(painter, Owner()->LocalToWorld() * SkeletonPixelsToUnits, PaintWith(Color::White()));
}

bool SkeletonRenderer::IsDrawnAt(Vector2 world) const {
  return _data && IsActiveAndEnabled() &&
         GetSkeleton()->IsDrawnAt(Owner()->LocalToWorld() * SkeletonPixelsToUnits, world);
}

}  // namespace Tidewell
