/*
 * Starts a list of animations and joins their tasks into one that ends when all have ended.
 */
#include "game/ui/animations/ui_animation.h"

#include "base/async/when.h"

namespace Tidewell {

namespace {

Task<> PlayTogether(const std::vector<Ref<IUIAnimation>>& animations, Task<> (IUIAnimation::*play)(bool), bool force) {
  if (animations.empty()) return {};
  std::vector<Task<>> plays;
  // Goes backwards, so where two animations set the same start value at once, the one earlier in
  // the list has the last word.
  for (auto animation = animations.rbegin(); animation != animations.rend(); ++animation)
    plays.push_back((**animation.*play)(force));
  return WhenAll(std::move(plays));
}

}  // namespace

Task<> UiAnimationExtensions::Show(std::vector<Ref<IUIAnimation>> animations, bool force) {
  return PlayTogether(animations, &IUIAnimation::Show, force);
}

Task<> UiAnimationExtensions::Hide(std::vector<Ref<IUIAnimation>> animations, bool force) {
  return PlayTogether(animations, &IUIAnimation::Hide, force);
}

}  // namespace Tidewell
