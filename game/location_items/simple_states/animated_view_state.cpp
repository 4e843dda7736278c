/*
 * Plays a sound and starts the view's animation on entering, then relies on a callback: OnEnter
 * returns at once, and the completion handler plays the sound again and runs the exit actions. The
 * config supplies the sound and makes the state.
 */
#include "game/location_items/animations/spine_animation_view.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

// The config's exit points are matched by this number, so one with id 1 runs here, and changing
// the value would cut it off.
enum class AnimatedViewExitPoints { AnimationCompleted = 1 };

// A state that plays its view's animation once, and leaves when that is over.
class AnimatedViewStateConfig final : public BaseStateConfig {
public:
  std::vector<std::string> Validate() const;
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  const AssetReference& AnimationSound() const { return _animationSound; }

private:
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_animationSound}); }

  AssetReference _animationSound;  // At the start and at the end.

  STORED(AnimatedViewStateConfig, BaseStateConfig, _animationSound);
};

class AnimatedViewState final : public BaseState<AnimatedViewStateConfig, SpineAnimationView> {
  Task<> OnEnter() override {
    PlaySound(Config().AnimationSound());
    _view->Play(Bind(this, &AnimatedViewState::OnAnimationCompleted));
    return {};
  }

  void OnAnimationCompleted() {
    // The end may be reported after the state has been disposed; then nothing should sound or
    // leave.
    if (IsDisposed()) return;
    PlaySound(Config().AnimationSound());
    // Comes last, since the exit actions may dispose this state inside the call.
    InvokeExit(AnimatedViewExitPoints::AnimationCompleted);
  }
};

REGISTER_CHECKED_STORED(AnimatedViewStateConfig);

Ref<IState> AnimatedViewStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<AnimatedViewState>(model, item);
}

std::vector<std::string> AnimatedViewStateConfig::Validate() const {
  std::vector<std::string> problems;
  if (!ViewReference().IsSet()) problems.push_back("_viewReference is not set");
  if (!_animationSound.IsSet()) problems.push_back("_animationSound is not set");
  return problems;
}

}  // namespace Tidewell
