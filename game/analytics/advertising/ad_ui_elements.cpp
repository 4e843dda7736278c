/*
 * Drives the interface elements that offer an ad in return for a reward. An element asks
 * IAdProvider for a promotion available at its placement, shows itself, counts down to the end of
 * the offer and hides once the offer ends or the ad has been seen. CheckActivation runs at
 * creation and again on advertising messages; it stores Promotion and then calls the virtual
 * AdElementShowed, while endings go through the virtual AdElementHide. Subclasses add their
 * visuals around these two. AdCafeteriaBubble follows the same steps on top of IconBubble, and
 * AdConfirmPopup passes the player's consent back through callbacks in its model.
 */
#include "game/analytics/advertising/ad_ui_elements.h"

#include <algorithm>
#include <cmath>

#include "base/text/format.h"
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton/skeleton.h"
#include "engine/animation/skeleton/skeleton_data.h"
#include "engine/animation/skeleton_graphic.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/layout/layout_element.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/analytics/advertising/ad_promotion.h"
#include "game/analytics/advertising/ad_provider.h"
#include "game/analytics/advertising/advertising_messages.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/energy/cafeteria/cafeteria_messages.h"
#include "game/economy/energy/energy_consumable_config.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

namespace {

// Seconds are cut to 32 unsigned bits, the same form as activation times, so a difference that may
// go below zero has to be widened first.
uint32_t ServerNow() { return static_cast<uint32_t>(ITimeService::Now().UnixSeconds()); }

// Null when the config lists no reward, which callers must test. Further rewards in the list are
// not displayed by these elements.
Ref<ItemConsumableAttachment> FirstReward(const AdPromotionalConfig& config) {
  return config.Rewards().empty() ? nullptr : config.Rewards().front();
}

}  // namespace

// Reads the container's own flag, not that of its parents. Without a container the answer is
// false, so each successful check runs AdElementShowed again.
bool AdUiElement::Active() const { return _container && _container->IsActiveSelf(); }

Task<> AdUiElement::OnCreateElement() {
  // Hidden before anything is awaited, so the offer cannot be seen until a check has found a
  // promotion.
  if (_container) _container->SetActive(false);
  AdProvider = Session::Provider::Get<IAdProvider>();
  _disposable += Message::Advertising::UpdateAll::Subscribe(this, [this] { CheckActivation().Forget(); });
  _disposable += Message::Advertising::Update::Subscribe(this, [this](const Message::Advertising::Update& update) {
    if (update.Config && update.Config->PlacementType() == _adPlacementType) CheckActivation().Forget();
  });
  // Covers a promotion activated after the element was shown: its time was zero then, so no end
  // timer could be started.
  _disposable +=
      Message::Advertising::Activated::Subscribe(this, [this](const Message::Advertising::Activated& activated) {
        if (activated.Promotion && activated.Promotion->Config()->PlacementType() == _adPlacementType)
          StartEndTimer(activated.Promotion->ActivationTime());
      });
  if (_showButton) EngineEvents() += _showButton->OnClick.Subscribe(this, [this] { OnClickShow(); });
  co_await BaseUiElement::OnCreateElement();
  co_await CheckActivation();
}

Task<> AdUiElement::OnDestroyElement() {
  AdElementHide();
  if (_endTimer) std::exchange(_endTimer, nullptr)->Release();
  _disposable = {};
  co_return;
}

// Stores the current promotion, or null, and shows the element if it is hidden and worth showing.
// An element already on screen only has its Promotion replaced; its timer and visuals stay as they
// are.
Task<> AdUiElement::CheckActivation() {
  if (!AdProvider) co_return;
  const CancellationToken token = Token();
  Ref<AdPromotion> promotion = co_await AdProvider->TryGetAvailablePromotionalByPlacement(_adPlacementType);
  // The element may have been destroyed during the wait, so the token is tested before any member
  // is touched.
  if (token.IsCancelled()) co_return;
  Promotion = std::move(promotion);
  if (!Promotion) co_return OnCheckActivationFail();
  if (Active()) co_return;
  const bool worth = co_await IsWorthShowing();
  // Active is asked a second time because another check, started by a message, may have shown the
  // element while this one was waiting.
  if (token.IsCancelled() || !worth || Active()) co_return;
  AdElementShowed(Promotion->ActivationTime());
  // Fills the time text at once instead of leaving it until the timer's first tick. Does nothing
  // if no end timer was started.
  OnTimerTick();
}

// An activation time of zero means the offer is not running yet. It is then activated here if
// _activatePromotionOnShow is set; otherwise it is only reported as shown and gets no end timer
// until an Activated message arrives for this placement.
void AdUiElement::AdElementShowed(uint32_t activationTime) {
  if (_container) _container->SetActive(true);
  if (activationTime != 0) {
    StartEndTimer(activationTime);
    Message::Advertising::UiElementShown::Publish(Promotion);
  } else if (_activatePromotionOnShow) {
    AdProvider->ActivateAndSavePromotional(Promotion);
  } else {
    Message::Advertising::UiElementShown::Publish(Promotion);
  }
}

void AdUiElement::StartEndTimer(uint32_t activationTime) {
  // Both AdElementShowed and the Activated message can lead here for one offer; the first call
  // wins and the later one leaves the running timer alone.
  if (_endTimer || !Promotion) return;
  const uint32_t duration = Promotion->Interval()->Duration();
  // An offer without an end lasts until it has been watched.
  if (duration == 0) return;
  // The end is counted from activation, not from now: activated at 1000 with a duration of 300,
  // the offer ends at 1300 even if the element appears at 1200. The sum is made in 64 bits so it
  // cannot wrap. The timer is started by hand after both handlers are attached.
  _endTimer = Timer::Create(DateTime::FromUnixSeconds(int64_t{activationTime} + duration), AutoStart::No);
  _endTimer->TickEvent.Subscribe(this, [this] { OnTimerTick(); }).Detach();
  _endTimer->CompletedEvent.Subscribe(this, [this] { AdElementHide(); }).Detach();
  _endTimer->Start();
}

void AdUiElement::OnTimerTick() const {
  if (TimerTick && _endTimer) TimerTick(_endTimer->TimeLeft());
}

void AdUiElement::OnClickShow() {
  if (!Promotion || !AdProvider) return;
  // The ad can finish after this element is gone, so the callback holds it weakly and then does
  // nothing.
  const Weak<AdUiElement> self(this);
  AdProvider->TryShowPromotion(
      Promotion,
      [self] {
        if (const auto element = self.Lock()) element->OnAdComplete();
      },
      Owner()->Position(), false);
}

void AdUiElement::OnAdComplete() { AdElementHide(); }

void AdUiElement::AdElementHide() {
  if (_container) _container->SetActive(false);
  // The field is emptied before the release, so a second hide finds null and does not release the
  // same timer twice. Hiding may therefore be repeated.
  if (_endTimer) std::exchange(_endTimer, nullptr)->Release();
}

REGISTER_STORED(AdUiElement);

// The main-screen timer.

Task<> AdMainScreenTimer::OnCreateElement() {
  AdProvider = Session::Provider::Get<IAdProvider>();
  // The triggers are set up before the base class runs its first check, and OnDestroyElement
  // removes them only after the base has hidden the element.
  if (AdProvider) AdProvider->InitTriggersForPromotion(_adPlacementType);
  // Energy spent below its capacity brings back an offer that waited while it was full.
  EngineEvents() += Message::Other::UpdateConsumables::Subscribe(this, [this](const auto& update) {
    // Reacts to a change of energy in either direction; whether there is room for more is decided
    // later by IsWorthShowing.
    const auto energy = EnergyConsumableConfig::OfGame();
    if (!Active() && energy && std::ranges::any_of(update.Consumables, [&](const auto& change) {
          return change.Config && change.Config->Uid() == energy->Uid();
        }))
      CheckActivation().Forget();
  });
  co_await AdUiElement::OnCreateElement();
}

// Holds back only an offer whose first reward is energy, and only while energy is full: with a
// capacity of 100 it is shown at 99 and withheld at 100. Any other reward, or none, is worth
// showing.
Task<bool> AdMainScreenTimer::IsWorthShowing() {
  const Ref<AdPromotionalConfig> config = Promotion ? Promotion->Config() : nullptr;
  const auto reward = config ? FirstReward(*config) : nullptr;
  const auto energy = EnergyConsumableConfig::OfGame();
  if (!reward || !energy || !reward->GetItemConsumableConfig() ||
      reward->GetItemConsumableConfig()->Uid() != energy->Uid())
    co_return true;
  const EnergyCapacity held = co_await energy->GetCapacity();
  co_return held.Count < held.Capacity;
}

Task<> AdMainScreenTimer::OnDestroyElement() {
  _cancellation.Cancel();
  co_await AdUiElement::OnDestroyElement();
  if (AdProvider) AdProvider->DeinitTriggersForPromotion(_adPlacementType);
}

// Hiding comes first and also stops the promotion through the provider. The promotion is kept in a
// local and put back because the base handler returns without showing anything when Promotion is
// null.
void AdMainScreenTimer::OnClickShow() {
  const Ref<AdPromotion> promotion = Promotion;
  AdElementHide();
  Promotion = promotion;
  AdUiElement::OnClickShow();
}

void AdMainScreenTimer::AdElementShowed(uint32_t activationTime) {
  // An offer that is not activated yet is activated now, so its time counts from now.
  const uint32_t from = activationTime != 0 ? activationTime : ServerNow();
  // Signed 64-bit arithmetic lets an overdue offer go below zero: started at 1000 for 300 seconds
  // and seen at 1400, it gives -100, which is raised to 0 below. In unsigned arithmetic it would
  // become a huge time left.
  const int64_t left = int64_t{from} + Promotion->Interval()->Duration() - ServerNow();
  if (_isPlaying) return;
  _cancellation = CancellationSource();
  // The original activationTime is passed on, not the substitute in `from`, since zero is what
  // tells the base class to activate the offer.
  PlayTimer(static_cast<uint32_t>(std::max<int64_t>(0, left)), activationTime, _cancellation.Token()).Forget();
}

void AdMainScreenTimer::AdElementHide() {
  if (Promotion && IsActive() && AdProvider) AdProvider->StopPromotion(Promotion);
  AdUiElement::AdElementHide();
  _cancellation.Cancel();
  _isPlaying = false;
}

// Fits three clips into the time left: st1 and st3 play at normal speed, and st2 is stretched over
// what remains between them. _timerSpine must be set, while the image and the count are optional.
// AdElementHide cancels the token that all three waits share.
Task<> AdMainScreenTimer::PlayTimer(uint32_t timeLeft, uint32_t activationTime, CancellationToken token) {
  if (_rewardImage) _rewardImage->Owner()->SetActive(false);
  if (_rewardCount) _rewardCount->SetText("");
  const auto data = _timerSpine->GetSkeleton()->Data();
  const auto duration = [&](const char* name) {
    const auto clip = data->FindAnimation(name);
    return clip ? clip->Duration() : 0.f;
  };
  const float d1 = duration("st1"), d2 = duration("st2"), d3 = duration("st3");
  const float middle = static_cast<float>(timeLeft) - d1 - d3;
  // Leaves before the base AdElementShowed is called, so an offer with too little time is neither
  // displayed nor activated.
  if (middle < MINIMAL_DURATION_TO_SHOW) co_return;
  _isPlaying = true;
  AdUiElement::AdElementShowed(activationTime);
  _timerSpine->State()->SetTimeScale(1);
  _timerSpine->State()->SetAnimation(0, "st1", false);
  co_await Delay(FromSeconds(d1), token);

  if (const auto reward = FirstReward(*Promotion->Config())) {
    if (_rewardImage) {
      _rewardImage->SetSprite(reward->GetItemConsumableConfig()->Icon());
      _rewardImage->Owner()->SetActive(true);
    }
    // An amount added, as the confirmation names it, not a rate.
    if (_rewardCount) _rewardCount->SetText(Format("+{}", reward->Count()));
  }
  // The clip's length divided by the time it must fill. With 60 seconds left, st1 of 1 second and
  // st3 of 2, the middle is 57 seconds; an st2 of 19 seconds then runs at a third of its speed.
  _timerSpine->State()->SetTimeScale(d2 / middle);
  _timerSpine->State()->SetAnimation(0, "st2", false);
  co_await Delay(FromSeconds(middle), token);

  if (_rewardImage) _rewardImage->Owner()->SetActive(false);
  if (_rewardCount) _rewardCount->SetText("");
  _timerSpine->State()->SetTimeScale(1);
  _timerSpine->State()->SetAnimation(0, "st3", false);
  co_await Delay(FromSeconds(d3), token);
}

REGISTER_STORED(AdMainScreenTimer);

// The cafeteria's button.

void AdCafeteriaButton::SetRewardBase(int orderEnergy) {
  // Remembered even without a promotion, because AdElementShowed calls this method again with the
  // stored value once an offer is there.
  _currentOrderEnergy = orderEnergy;
  if (!Promotion) return;
  const auto config = As<AdPromotionalCafeteriaConfig>(Promotion->Config());
  if (!config) return;
  const float energy = static_cast<float>(orderEnergy);
  // The bonus is the extra energy the multiplier gives, rounded up and held within the config's
  // limits. An order of 25 with a multiplier of 1.5 gives 12.5, so 13; with limits of 5 and 10 it
  // becomes 10. The minimum must not exceed the maximum.
  const int bonus = std::clamp(static_cast<int>(std::ceil(config->Multiplier() * energy - energy)),
                               config->EnergyBonusMin(), config->EnergyBonusMax());
  if (bonus != _bonus || !_bonusRewards) {
    _bonus = bonus;
    _bonusRewards = std::vector<ConsumableAmount>{{Global::Config::Consumable::GetEnergyConfig(), bonus}};
  }
  if (_counter) _counter->SetText(Format("+{}", _bonus));
  // Set on every call, even when the bonus is unchanged, because Promotion may be a new object
  // that has not received these rewards.
  Promotion->SetRewards(*_bonusRewards);
}

void AdCafeteriaButton::AdElementShowed(uint32_t activationTime) {
  AdUiElement::AdElementShowed(activationTime);
  if (_altContainer) _altContainer->SetActive(false);
  // Comes after the base call so that the bonus is computed from the promotion now shown and the
  // last known order.
  SetRewardBase(_currentOrderEnergy);
}

void AdCafeteriaButton::OnClickShow() {
  // A later check may have brought a promotion without the bonus: the ad pays what the button shows.
  if (Promotion && _bonusRewards) Promotion->SetRewards(*_bonusRewards);
  AdUiElement::OnClickShow();
}

void AdCafeteriaButton::AdElementHide() {
  AdUiElement::AdElementHide();
  if (_altContainer) _altContainer->SetActive(true);
}

// Replaces the base handler: the button hides and publishes the bonus, which hiding leaves
// untouched.
void AdCafeteriaButton::OnAdComplete() {
  AdElementHide();
  Message::Cafeteria::ForceCreate::Publish(_bonus);
}

REGISTER_STORED(AdCafeteriaButton);

// The bank's marker.

Task<> AdBankMarker::OnCreateElement() {
  AdProvider = Session::Provider::Get<IAdProvider>();
  if (AdProvider) AdProvider->InitTriggersForPromotion(_adPlacementType);
  co_await AdUiElement::OnCreateElement();
}

Task<> AdBankMarker::OnDestroyElement() {
  co_await AdUiElement::OnDestroyElement();
  if (AdProvider) AdProvider->DeinitTriggersForPromotion(_adPlacementType);
}

void AdBankMarker::AdElementShowed(uint32_t activationTime) {
  AdUiElement::AdElementShowed(activationTime);
  PlayAnimation();
}

void AdBankMarker::PlayAnimation() {
  const Ref<SceneObject> owner = Owner();
  const Vector3 position = owner->LocalPosition();
  // A stored position of practically zero length means none has been recorded yet. Later plays
  // return the marker to the recorded place first, because hiding can stop the tween anywhere
  // along its path.
  if (_originalPosition.SquaredLength() < 1e-10f) {
    _originalPosition = {position.X, position.Y};
  } else {
    owner->SetLocalPosition({_originalPosition.X, _originalPosition.Y, 0});
    _tweenProgress = 0;
  }
  // Two tweens must not run together, as both would write the same position and progress.
  if (_tween) std::exchange(_tween, nullptr)->Kill();
  const auto tween = Tweens::To<float>(
      Ref<Object>(this), [this] { return _tweenProgress; },
      [this](float progress) {
        _tweenProgress = progress;
        // One progress value drives both effects: at 0.25, with an offset of 40, the marker has
        // moved 10 and the light's alpha is 0.75. The yoyo loops take it back the same way.
        const float shown = std::clamp(progress, 0.f, 1.f);
        Owner()->SetLocalPosition(
            {_originalPosition.X + _tweenOffset.X * shown, _originalPosition.Y + _tweenOffset.Y * shown, 0});
        if (_lightImage) {
          Color color = _lightImage->GetColor();
          color.A = 1 - shown;
          _lightImage->SetColor(color);
        }
      },
      1.f, _tweenDuration);
  tween->SetEase(Easing::InCirc)->SetLoops(_tweenLoops, LoopType::Yoyo);
  _tween = tween;
}

void AdBankMarker::AdElementHide() {
  AdUiElement::AdElementHide();
  if (_tween) std::exchange(_tween, nullptr)->Kill();
}

REGISTER_STORED(AdBankMarker);

// The bank's offers.

Task<> AdBankElement::OnCreateElement() {
  if (_buttonText) _buttonText->SetLocalizationKey(_buttonLocalizationKey);
  // While hidden, the card takes no space in the layout; AdElementShowed gives it a place and
  // AdElementHide takes it away again.
  if (_layout) _layout->SetIgnoreLayout(true);
  co_await AdUiElement::OnCreateElement();
}

void AdBankElement::AdElementShowed(uint32_t activationTime) {
  AdUiElement::AdElementShowed(activationTime);
  if (_layout) _layout->SetIgnoreLayout(false);
  TimerTick = [this](TimeSpan left) {
    if (_timerText) _timerText->SetText(LocalizationUtility::Durations().ToLocalizedTimeString(left, 2, false));
  };
  if (const auto reward = FirstReward(*Promotion->Config())) {
    if (_rewardImage) _rewardImage->SetSprite(reward->GetItemConsumableConfig()->Icon());
    if (_rewardCount) _rewardCount->SetText(CountText(reward->Count()));
  }
  // Must run before Appear, whose delay depends on the sibling index that AfterShowed may change.
  AfterShowed();
  Appear();
}

void AdBankElement::OnAdComplete() {
  // Read before hiding, which takes the card out of the layout, so the text flies from where the
  // player saw the card.
  const Vector3 where = Owner()->Position();
  AdUiElement::OnAdComplete();
  if (!AdProvider) return;
  const uint32_t delay = AdProvider->GetNextPromotionDelay(_adPlacementType);
  // Zero means there is no wait to announce, so no text is shown.
  if (delay == 0) return;
  const std::string time = LocalizationUtility::Durations().ToLocalizedTimeString(FromSeconds(delay), 2, false);
  ShowUiFlyingTextCommand("ads.bank.next", where, ValuePair("time", time), UiElementLayer::PopupText)
      .Execute()
      .Forget();
}

void AdBankElement::AdElementHide() {
  AdUiElement::AdElementHide();
  if (_layout) _layout->SetIgnoreLayout(true);
}

void AdBankElement::Appear() const {
  const Ref<SceneObject> owner = Owner();
  owner->SetLocalScale(Vector3{0, 0, 0});
  // Cards pop up one after another by their order in the row: index 0 waits 0.1 seconds, index 3
  // waits 0.4.
  Tweens::Scale(owner, 1, 0.5f)
      ->SetEase(Easing::OutBack)
      ->SetDelay(static_cast<float>(owner->SiblingIndex() + 1) * 0.1f);
}

void AdBankDiamondElement::OnBankSwitchFullMode(bool isFullMode) {
  if (!isFullMode) return;
  // The row is laid out afresh at the player's asking: an empty place kept for a card that went goes with it.
  if (!Active() && _layout) _layout->SetIgnoreLayout(true);
  Owner()->SetAsLastSibling();
  Appear();
}

void AdBankDiamondElement::AdElementShowed(uint32_t activationTime) {
  // While the place is held, a newly found offer is not displayed in it.
  if (_placeHeld) return;
  AdBankElement::AdElementShowed(activationTime);
  Message::Advertising::BankElementVisibilityChange::Publish();
}

void AdBankDiamondElement::AdElementHide() {
  // Its place in the row, once taken, is kept through every hide that follows (the video's start, its end).
  const bool hadPlace = _layout && !_layout->IgnoresLayout();
  AdBankElement::AdElementHide();
  if (_placeHeld && hadPlace) _layout->SetIgnoreLayout(false);
  Message::Advertising::BankElementVisibilityChange::Publish();
}

std::string AdBankEnergyElement::CountText(int count) const { return Format("+{}", count); }

void AdBankEnergyElement::AfterShowed() { Owner()->SetAsLastSibling(); }

REGISTER_STORED(AdBankElement);
REGISTER_STORED(AdBankDiamondElement);
REGISTER_STORED(AdBankEnergyElement);

// The cafeteria's bubble.

Task<> AdCafeteriaBubble::OnCreateElement() {
  _adProvider = Session::Provider::TryGet<IAdProvider>();
  _disposable += Message::Advertising::UpdateAll::Subscribe(this, [this] { CheckActivation().Forget(); });
  _disposable += Message::Advertising::Update::Subscribe(this, [this](const Message::Advertising::Update& update) {
    if (update.Config && update.Config->PlacementType() == _adPlacementType) CheckActivation().Forget();
  });
  if (_adButton) EngineEvents() += _adButton->OnClick.Subscribe(this, [this] { OnClick(); });
  if (_adContainer) _adContainer->SetActive(false);
  // Runs before the base creation, so the bubble has already chosen between its ad view and its
  // usual view by then.
  co_await CheckActivation();
  co_await IconBubble::OnCreateElement();
}

Task<> AdCafeteriaBubble::OnDestroyElement() {
  _disposable = {};
  if (_endTimer) std::exchange(_endTimer, nullptr)->Release();
  co_await IconBubble::OnDestroyElement();
}

Task<> AdCafeteriaBubble::CheckActivation() {
  if (!_adProvider) co_return;
  const CancellationToken token = Token();
  Ref<AdPromotion> promotion = co_await _adProvider->TryGetAvailablePromotionalByPlacement(_adPlacementType);
  if (token.IsCancelled()) co_return;
  _promotion = std::move(promotion);
  // Published on each check that finds a promotion, even if the ad view is already showing.
  if (_promotion) Message::Advertising::UiElementShown::Publish(_promotion);
  SwitchAdView(_promotion != nullptr);
}

void AdCafeteriaBubble::SwitchAdView(bool isAdView) {
  // A repeated state changes nothing, which also keeps a second end timer from replacing the
  // first. Callers pass true only while _promotion is set, as the code below relies on it.
  if (isAdView == _adViewState) return;
  _adViewState = isAdView;
  if (_container) _container->SetActive(!isAdView);
  if (_adContainer) _adContainer->SetActive(isAdView);
  if (!isAdView) {
    if (_endTimer) std::exchange(_endTimer, nullptr)->Release();
    return;
  }
  const uint32_t duration = _promotion->Interval()->Duration();
  if (duration == 0) return;  // An offer without an end.
  _endTimer = Timer::Create(DateTime::FromUnixSeconds(int64_t{_promotion->StateModel()->LastActivatedTime} + duration),
                            AutoStart::No);
  _endTimer->CompletedEvent.Subscribe(this, [this] { SwitchAdView(false); }).Detach();
  _endTimer->Start();
}

REGISTER_STORED(AdCafeteriaBubble);

// The confirmation.

Task<> AdConfirmPopup::OnCreateElement() {
  const auto reward = Model()->Config ? FirstReward(*Model()->Config) : nullptr;
  const Weak<AdConfirmPopup> self(this);
  // The model may keep this callback longer than the popup lives, so the popup is held weakly.
  Model()->Hide = [self] {
    if (const auto popup = self.Lock()) popup->Hide();
  };
  if (_showButton) EngineEvents() += _showButton->OnClick.Subscribe(this, &AdConfirmPopup::OnClickShow);
  if (reward) {
    const auto& item = reward->GetItemConsumableConfig();
    if (_rewardCount) _rewardCount->SetText(Format("+{}", reward->Count()));
    if (_rewardImage) _rewardImage->SetSprite(item->Icon());
    if (_rewardName)
      _rewardName->SetText(LocalizationUtility::Localize(
          "ads.confirm.reward",
          {{"count", LocalizationUtility::ToGroupedString(reward->Count())},
           {"name", LocalizationUtility::Localize(ConsumableUtility::CountedNameKey(item->Uid(), reward->Count()))}}));
  } else {
    if (_label) _label->SetActive(false);
    if (_rewardName) _rewardName->Owner()->SetActive(false);
  }
  co_await BaseUiElement::OnCreateElement();
}

void AdConfirmPopup::OnClickShow() {
  // The callback runs before the popup hides, while the reward image is still in place to supply a
  // position. Without an image the zero vector is passed.
  if (Model()->OnConfirm)
    Model()->OnConfirm(Model()->Config, _rewardImage ? _rewardImage->Owner()->Position() : Vector3{});
  Hide();
}

REGISTER_STORED(AdConfirmPopup);

}  // namespace Tidewell
