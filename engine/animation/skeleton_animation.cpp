/*
 * Enables the renderer first, then hands Run() to WhileEnabled.
 */
#include "engine/animation/skeleton_animation.h"

namespace Tidewell {

REGISTER_STORED(SkeletonAnimation);

void SkeletonAnimation::OnEnable() {
  SkeletonRenderer::OnEnable();
  WhileEnabled(Run());
}

}  // namespace Tidewell
