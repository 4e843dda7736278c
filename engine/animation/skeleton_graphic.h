#pragma once

#include "engine/animation/skeleton_player.h"
#include "engine/canvas/graphics/graphic.h"

namespace Tidewell {

// A skeleton on the canvas, a pixel to a unit, with its origin on the pivot of the rectangle whatever its size.
class SkeletonGraphic final : public Graphic, public SkeletonPlayer {
public:
  SkeletonGraphic() : Graphic(false) {}

  const Ref<SkeletonData>& Data() const { return _data; }
  const Ref<Skeleton>& GetSkeleton() const override;
  // Another skeleton, which starts with no clip.
  void SetData(Ref<SkeletonData> data);

  void Draw(Painter& painter, float alpha) const override;

private:
  void OnValidate() override { State(); }
  void OnEnable() override { WhileEnabled(Run()); }

  Ref<SkeletonData> _data;
  std::string _skin;
  mutable Ref<Skeleton> _skeleton;

  STORED(SkeletonGraphic, Graphic, _data, _skin, _animation, _loop, _timeScale);
};

}  // namespace Tidewell
