/*
 * Runs a bus on the map whose animation and cup bubble follow whether the achievement service
 * reports a completed achievement, and whose tap opens the settings popup at the achievements tab.
 * The state wires up the taps and builds the cup first, then waits for the service. After that,
 * each achievement message and one direct call go through UpdateCup, which sets cup and animation
 * together.
 */
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "game/core/animation/skeletal_animation_utility.h"
#include "game/core/session/session.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/narrative/achievements/achievement_messages.h"
#include "game/narrative/achievements/i_achievement_service.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/popups/settings/settings_popup.h"

namespace Tidewell {

// A bus that takes the player to the achievements; a cup over it tells of a reward to claim.
class BusStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_bubbleViewReference}); }
  const AssetReference& BubbleViewReference() const { return _bubbleViewReference; }

private:
  AssetReference _bubbleViewReference;

  STORED(BusStateConfig, BaseStateConfig, _bubbleViewReference);
};

class BusView final : public ClickableView {
public:
  void TriggerAchiev() const { Loop(_achievAnimationName); }
  void TriggerStand() const { Loop(_standAnimationName); }

private:
  void Loop(const std::string& clip) const {
    // A view without a skeleton skips the clips, while taps and the cup work as usual.
    if (_skeletonAnimation) PlayAnimations(_skeletonAnimation->State(), true, {clip});
  }

  Ref<SkeletonAnimation> _skeletonAnimation;
  std::string _achievAnimationName;
  std::string _standAnimationName;

  STORED(BusView, ClickableView, _skeletonAnimation, _achievAnimationName, _standAnimationName);
};

class BusState final : public BaseState<BusStateConfig, BusView> {
  Task<> OnEnter() override {
    // Subscribed before the wait below, so the bus can be tapped while the achievements are still
    // starting.
    _clicks = _view->ClickEvent().Subscribe(this, &BusState::OnClick);
    const auto cup = NewBubbleModel<ClickableBubbleModel>(_view, PivotType::Top, Model()->Uid());
    cup->OnClick = Bind(this, &BusState::OnClick);
    // Built but not shown yet: UpdateCup decides that once the service is there.
    _cupBubblePresenter = New<SimpleUiElementPresenter<ClickableBubbleModel>>(cup, Config().BubbleViewReference());

    const auto achievements = co_await Session::Service::WaitRun<IAchievementService>();
    // The bus may have been stored or the town left while the achievements started.
    if (!IsEntered()) co_return;
    // Stored after the check on purpose. If OnExit ran during the wait, it has already cleared
    // this field, and setting it then would leave the service held by a state that is over.
    _achievementManager = achievements;
    CompositeDisposable += Message::Other::Achievements::Updated::Subscribe(this, &BusState::UpdateCup);
    CompositeDisposable += Message::Other::Achievements::Initialized::Subscribe(this, &BusState::UpdateCup);
    // The messages tell of changes to come, so this call reads how things stand now and gives the
    // bus its first clip.
    UpdateCup();
  }

  void OnExit() override {
    _achievementManager = nullptr;
    _clicks = {};
    DisposeAll(_cupBubblePresenter);
  }

  void UpdateCup() {
    // The service is null until the wait ends and again after OnExit, so a call outside that span
    // changes nothing.
    if (!_achievementManager || !_cupBubblePresenter) return;
    if (_achievementManager->HasCompletedAchievement()) {
      _cupBubblePresenter->ShowTarget();
      _view->TriggerAchiev();
    } else {
      _cupBubblePresenter->HideTarget();
      _view->TriggerStand();
    }
  }

  // Taps on the bus and on the cup both end here.
  void OnClick() { ShowSettingsPopupCommand{.Tab = OptionTab::AchievementTab}.Execute().Forget(); }

  Ref<IAchievementService> _achievementManager;
  Ref<IUiElementPresenter> _cupBubblePresenter;
  Subscription _clicks;
};

REGISTER_STORED(BusStateConfig);
REGISTER_STORED(BusView);

Ref<IState> BusStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<BusState>(model, item);
}

}  // namespace Tidewell
