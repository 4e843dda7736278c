#pragma once

#include "engine/animation/skeleton_player.h"
#include "engine/animation/skeleton_renderer.h"

namespace Tidewell {

// A skeleton in the world whose clips are played from code: `hen->State()->SetAnimation(0, "peck", false);`
class SkeletonAnimation final : public SkeletonRenderer, public SkeletonPlayer {
public:
  const Ref<Skeleton>& GetSkeleton() const override { return SkeletonRenderer::GetSkeleton(); }

private:
  void OnValidate() override { State(); }
  void OnEnable() override;

  STORED(SkeletonAnimation, SkeletonRenderer, _animation, _loop, _timeScale);
};

}  // namespace Tidewell
