/*
 * Shows a skeleton that is built from its data on first request, so that drawing and playing share
 * one instance. New data drops that instance along with the clip name and the animation state.
 */
#include "engine/animation/skeleton_graphic.h"

#include "engine/render/painter.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(SkeletonGraphic);

const Ref<Skeleton>& SkeletonGraphic::GetSkeleton() const {
  if (!_skeleton && _data) _skeleton = New<Skeleton>(_data, _skin);
  return _skeleton;
}

void SkeletonGraphic::SetData(Ref<SkeletonData> data) {
  _data = std::move(data);
  _skeleton = nullptr;
  _animation.clear();
  ResetState();
}

void SkeletonGraphic::Draw(Painter& painter, float alpha) const {
  if (_data) GetSkeleton()->Draw(painter, Owner()->LocalToWorld(), PaintWith(GetColor(), alpha));
}

}  // namespace Tidewell
