/*
 * Keeps a map item in step with the promotion of its placement. Advertising messages start a look
 * at the provider, whose answer switches the item to its ready or its waiting state; a timer ends
 * the ready state when the promotion's interval runs out. A tap plays the promotion held or tells
 * how long the next one takes. The energy sphere adds a switch of its own that stops these looks
 * while it is dormant, and puts its bubble between the first tap and the video.
 */
#include "game/analytics/advertising/ad_item_view.h"

#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/analytics/advertising/ad_promotion.h"
#include "game/analytics/advertising/ad_provider.h"
#include "game/analytics/advertising/advertising_messages.h"
#include "game/core/session/session.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/bubbles/simple_bubbles.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

// No look is made here: the item keeps its art until a message asks for one. The subscriptions
// come before the triggers, so that an update raised while those are set up is heard.
void AdItemView::OnInitialize() {
  ClickableView::OnInitialize();
  InitEvents();
  AdProvider = Session::Provider::Get<IAdProvider>();
  _disposable += Message::Advertising::UpdateAll::Subscribe(this, [this] { CheckPromotional().Forget(); });
  _disposable += Message::Advertising::Update::Subscribe(this, [this](const Message::Advertising::Update& update) {
    if (update.Config && update.Config->PlacementType() == _adPlacementType) CheckPromotional().Forget();
  });
  if (AdProvider) AdProvider->InitTriggersForPromotion(_adPlacementType);
}

void AdItemView::OnRelease() {
  if (AdProvider) AdProvider->DeinitTriggersForPromotion(_adPlacementType);
  _disposable = {};
  ReleaseEndTimer();
  DeinitEvents();
  // The field is emptied first, so whatever the hiding sets off finds no presenter here. The
  // callbacks lead back into this view and go before the presenter is disposed of.
  if (const auto presenter = std::exchange(BubblePresenter, nullptr)) {
    presenter->HideTarget();
    presenter->HideOnUiTargetClick = nullptr;
    presenter->HideOnWorldTargetClick = nullptr;
    presenter->HideOnGameObjectTargetClick = nullptr;
    presenter->Dispose();
  }
  _bubbleModel = nullptr;
  ClickableView::OnRelease();
}

void AdItemView::InitEvents() {
  _click = ClickEvent().Subscribe(this, [this] { OnClick(); });
}

void AdItemView::DeinitEvents() { _click = {}; }

Task<> AdItemView::CheckPromotional() {
  if (Alive(_skeletonAnimation)) _skeletonAnimation->State();
  if (!AdProvider) co_return;
  // Taken before the wait, so that it tells of the life in which the look began.
  const CancellationToken token = Lifetime();
  Ref<AdPromotion> promotion = co_await AdProvider->TryGetAvailablePromotionalByPlacement(_adPlacementType);
  // The view may have gone while the provider looked.
  if (token.IsCancelled() || !Alive(Owner())) co_return;
  Promotion = std::move(promotion);
  if (Promotion)
    SwitchToAdReadyState(Promotion).Forget();
  else
    SwitchToWaitingAdState();
}

void AdItemView::SwitchToWaitingAdState() {
  const bool disabled = AdProvider && AdProvider->CheckDisabledByLevelOrCohort(_adPlacementType);
  StartAnimation(disabled ? _adDisabledAnimation : _adWaitAnimation);
  ReleaseEndTimer();
  Promotion = nullptr;
}

Task<> AdItemView::SwitchToAdReadyState(Ref<AdPromotion> promotion) {
  StartAnimation(_adReadyAnimation);
  ReleaseEndTimer();
  // An interval without a duration never ends: it offers its video until watched.
  if (promotion && promotion->ActivationTime() != 0 && promotion->Interval() &&
      promotion->Interval()->Duration() != 0) {
    // In Unix seconds: activated at 1000 with a duration of 600, it ends at 1600. The sum is made
    // in 64 bits so that it cannot overflow.
    const int64_t end = int64_t{promotion->ActivationTime()} + promotion->Interval()->Duration();
    // Started by hand only after the subscription, so that an end already past is not missed.
    _endTimer = Timer::Create(DateTime::FromUnixSeconds(end), AutoStart::No);
    _endTimer->CompletedEvent.Subscribe(this, [this](const Ref<Timer>&) { OnEndTimerCompleted(); }).Detach();
    _endTimer->Start();
  }
  // Goes out on each look that finds a promotion, not only on the change from waiting to ready.
  Message::Advertising::UiElementShown::Publish(promotion);
  co_return;
}

// The provider is not asked for a successor here; the next look finds it.
void AdItemView::OnEndTimerCompleted() { SwitchToWaitingAdState(); }

void AdItemView::ReleaseEndTimer() {
  if (_endTimer) std::exchange(_endTimer, nullptr)->Release();
}

void AdItemView::StartAnimation(const std::string& name) {
  if (!Alive(_skeletonAnimation) || !Alive(_skeletonAnimation->Owner())) return;
  if (name.empty()) {
    _skeletonAnimation->Owner()->SetActive(false);
    HideBubble();
    return;
  }
  _skeletonAnimation->Owner()->SetActive(true);
  _skeletonAnimation->State()->SetAnimation(0, name, true);
}

bool AdItemView::IsBubbleVisible() const { return BubblePresenter && BubblePresenter->IsVisible(); }

void AdItemView::ShowBubble() {
  if (IsBubbleVisible() || !Promotion || Promotion->Config()->Rewards().empty()) return;
  // The bubble has room for one reward, so only the first is shown, its icon and count filled in
  // anew at each showing.
  const auto& reward = Promotion->Config()->Rewards().front();
  if (!_bubbleModel) {
    _bubbleModel = New<CustomCounterBubbleModel>();
    _bubbleModel->GetPivot = Bind(this, [this] { return GetPivot(PivotType::Top); });
    // Goes through the virtual OnClick: the sphere, whose bubble is up by then, passes the tap on
    // to the video.
    _bubbleModel->OnClick = Bind(this, [this] { OnClick(); });
    // Reads _bubbleModel, which therefore has to exist by now.
    BubblePresenter = CreateBubblePresenter();
  }
  const auto consumable = reward->GetItemConsumableConfig();
  _bubbleModel->CounterIcon = consumable ? consumable->Icon() : nullptr;
  _bubbleModel->Count = reward->Count();
  BubblePresenter->ShowTarget();
}

void AdItemView::HideBubble() {
  if (BubblePresenter) BubblePresenter->HideTarget();
}

Ref<BaseCustomizableBubblePresenter> AdItemView::CreateBubblePresenter() {
  return New<BaseCustomizableBubblePresenter>(_bubbleModel, _bubbleReference);
}

void AdItemView::OnClick() {
  if (!AdProvider || !AdProvider->IsEnabled() || AdProvider->CheckDisabledByLevelOrCohort(_adPlacementType)) return;
  if (Promotion) {
    AdProvider->TryShowPromotion(Promotion, Bind(this, [this] { OnPromotionShowComplete(); }), WorldPosition(), true);
    return;
  }
  std::string text = LocalizationUtility::Localize(_noAdNotification) + ' ';
  if (const uint32_t delay = AdProvider->GetNextPromotionDelay(_adPlacementType); delay != 0)
    text += LocalizationUtility::Durations().ToLocalizedTimeString(FromSeconds(delay), 2, false);
  // A text that is no key shows as it stands.
  ShowFlyingTextCommand(Ref<IView>(this), text, true).Execute().Forget();
}

// The bubble goes down before the event, so that those who hear it find the item without one.
void AdItemView::OnPromotionShowComplete() {
  HideBubble();
  AfterAdShow.Invoke();
}

REGISTER_STORED(AdItemView);

// The energy sphere.

void AdLocationEnergySphereView::OnInitialize() {
  // The sphere starts without its art; since looks are refused while it is inactive, they cannot
  // bring it back before SetIsActive(true).
  StartAnimation({});
  AdItemView::OnInitialize();
}

void AdLocationEnergySphereView::SetColliderEnabled(bool isEnabled) { SetEnableColliders(isEnabled); }

void AdLocationEnergySphereView::SetIsActive(bool isActive) {
  // Set before the look below, which returns at once for an inactive sphere.
  _isActive = isActive;
  if (isActive) {
    SetColliderEnabled(true);
    CheckPromotional().Forget();
  } else {
    StartAnimation({});
    Promotion = nullptr;
  }
}

// The advertising messages come here too, through the virtual call, and a dormant sphere ignores
// them. A bubble asked for while there was no promotion is shown once the look has found one.
Task<> AdLocationEnergySphereView::CheckPromotional() {
  if (!_isActive) co_return;
  const CancellationToken token = Lifetime();
  co_await AdItemView::CheckPromotional();
  if (token.IsCancelled()) co_return;
  if (Promotion && _bubbleVisible) ShowBubble();
}

// The collider goes off first, so that no tap lands during the opening; SetIsActive(true) turns it
// on again. The callback comes after _openDuration seconds, however long the animation is.
void AdLocationEnergySphereView::TriggerOpen(std::function<void()> onCompleted) {
  SetColliderEnabled(false);
  StartAnimation(_openAnimationName);
  CompleteOpen(std::move(onCompleted)).Forget();
}

Task<> AdLocationEnergySphereView::CompleteOpen(std::function<void()> onCompleted) {
  const Ref<AdLocationEnergySphereView> self = this;
  co_await Delay(FromSeconds(_openDuration), Lifetime());
  if (onCompleted) onCompleted();
}

// The flag holds what was asked for, not what is shown: it outlasts HideBubble, and false only
// withdraws the request without hiding anything.
void AdLocationEnergySphereView::UpdateBubbleVisible(bool isVisible) {
  _bubbleVisible = isVisible;
  if (_bubbleVisible && Promotion) ShowBubble();
}

Ref<BaseCustomizableBubblePresenter> AdLocationEnergySphereView::CreateBubblePresenter() {
  const auto presenter = AdItemView::CreateBubblePresenter();
  // Without the withdrawal, the next look to find a promotion would bring back a bubble that the
  // player has put away.
  const auto dismiss = Bind(this, [this] {
    UpdateBubbleVisible(false);
    return true;
  });
  presenter->HideOnUiTargetClick = dismiss;
  presenter->HideOnWorldTargetClick = dismiss;
  presenter->HideOnGameObjectTargetClick = dismiss;
  return presenter;
}

// Without a promotion the first tap only records the request.
void AdLocationEnergySphereView::OnClick() {
  if (IsBubbleVisible())
    AdItemView::OnClick();
  else
    UpdateBubbleVisible(true);
}

REGISTER_STORED(AdLocationEnergySphereView);

}  // namespace Tidewell
