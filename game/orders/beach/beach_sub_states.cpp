/*
 * Runs a beach customer's visit as eight sub-states sharing one context. In the usual round the
 * customer rides in, is served, eats, is tapped for the reward and sits on the chair for the next
 * order, until the gift counter reaches MaxOrdersQuantity and the chain gift sends it away.
 * Patience running out on the chair leads to a complaint and then away too. The gift counter and
 * the model's end time outlast a sub-state, and they are written before SwitchTo because the next
 * sub-state may read them on entry. Timers last for one entry, presenters until Dispose.
 */
#include "base/async/busy_flag.h"
#include "base/text/format.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/commands/buy_consumables_commands.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/orders/beach/beach_customer_state.h"
#include "game/orders/beach/beach_customer_view.h"
#include "game/orders/beach/beach_event_type.h"
#include "game/orders/beach/beach_order_controller.h"
#include "game/orders/orders_messages.h"
#include "game/orders/popups/beach_order_popup_model.h"
#include "game/orders/popups/next_order_bubble_model.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/audio/audio_commands.h"
#include "game/ui/bubbles/action_bubbles.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/bubbles/speed_up/speed_up_time_bubble.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {
namespace {

void PlayOnce(const AssetReference& clip) {
  if (clip.IsSet()) PlayEffectCommand{AssetReferenceAudioClip(clip.AssetGuid())}.Execute().Forget();
}

// Clamped at zero, so an overdue or missing timer is priced as no time left rather than as a
// negative span.
TimeSpan TimeLeft(const Ref<Timer>& timer) {
  return timer ? std::max(timer->TimeLeft(), TimeSpan::zero()) : TimeSpan::zero();
}

// What the sub-states have in common: short access to the context, the order popup and the paid
// speed-up. Timers, popups and payments can call back after the customer has moved on, so the
// handlers bound to them check IsCurrent before they switch.
class BaseSubState : public ISubState {
public:
  explicit BaseSubState(Ref<BeachCustomerStateContext> context) : Context(std::move(context)) {}

protected:
  const BeachCustomerStateConfig& Config() const { return *Context->Config; }
  BeachOrderController& Controller() const { return *Context->OrderController; }
  const std::string& Uid() const { return Context->Model->Uid(); }
  bool IsCurrent() const { return Context->CurrentSubState() == SubState(); }
  void SwitchTo(BeachCustomerSubState next) const { Context->SwitchState(next); }
  void ResetGiftCounter() const { Context->SetGiftCounter(0); }
  void IncrementGiftCounter() const { Context->SetGiftCounter(Context->GetGiftCounter() + 1); }
  void SetEndTime(DateTime endTime) const {
    UpdateLocationItemEndTimeCommand{.Item = Context->LocationItem, .EndTime = endTime}.Execute().Forget();
  }
  DateTime Now() const { return ITimeService::Now(); }
  DateTime AfterWaiting() const { return Now() + Config().WaitingOrderDuration(); }

  // The order popup of a customer who takes orders, on the bike or on the chair.
  Ref<IUiElementPresenter> NewOrderPopup() {
    const auto popup = New<BeachOrderPopupModel>();
    popup->CustomerId = Uid();
    const Ref<BeachOrderController> controller = Context->OrderController;
    // Read at each call instead of copied, because serving replaces the orders on offer while this
    // popup's model lives on.
    popup->GetOrders = [controller] { return controller->NextOrders; };
    popup->CompleteOrder = Bind(this, &BaseSubState::CompleteOrder);
    popup->GetCustomerGiftProgress = GiftProgress();
    popup->GetExpireTime = [model = Context->Model] { return model->EndTime(); };
    popup->GetSpeechKey = [uid = Uid()] { return Format("order.{0}.speech", uid); };
    return New<SimpleUiElementPresenter<BeachOrderPopupModel>>(popup);
  }

  // The chain's length comes first, then the orders served so far: two servings in a chain of
  // three give {3, 2}.
  std::function<std::pair<int, int>()> GiftProgress() const {
    return [context = Context] { return std::pair{context->Config->MaxOrdersQuantity(), context->GetGiftCounter()}; };
  }

  // The served order counts towards the chain before the popup's own action.
  void CompleteOrder(std::string orderId, Action onComplete, Action onFailed) {
    // The callback holds the context rather than this sub-state, as taking the goods may outlast
    // it. A serving that fails runs only onFailed and leaves the counter alone.
    const Ref<BeachCustomerStateContext> context = Context;
    Controller().CompleteOrder(
        orderId,
        [context, onComplete] {
          context->SetGiftCounter(context->GetGiftCounter() + 1);
          if (onComplete) onComplete();
        },
        std::move(onFailed));
  }

  // A speed-up is charged only while the sub-state that offered it is still current: the wait it was bought for may
  // have ended while the player was buying diamonds.
  Task<bool> Charge(int price, std::string reason, std::string owner) {
    // Held until this coroutine ends, so a second tap during the payment gets false and is not
    // charged again.
    const auto paying = _paying.TryHold();
    if (!paying) co_return false;
    const Ref<BeachCustomerStateContext> context = Context;
    const BeachCustomerSubState offeredBy = SubState();
    try {
      co_await ChargeSpeedUpCommand{
          .CurrencyUid = Global::Config::Consumable::GetDiamondConfig()->Uid(),
          .CurrencyCount = price,
          .BoosterUid = Context->SpeedupBoosterUid,
          .SpendReason = std::move(reason),
          .SpendObjectName = Uid(),
          .StillWanted = [context, offeredBy] { return context->CurrentSubState() == offeredBy; }}
          .Execute();
    } catch (...) {
      // A cancellation is no error and goes unlogged; either way the caller sees false and grants
      // nothing.
      if (!IsCancellation(std::current_exception()))
        Log::Error(Format("{0} OnSpeedUpOrder: {1}", owner, MessageOf(std::current_exception())));
      co_return false;
    }
    co_return IsCurrent();
  }

  Ref<BeachCustomerStateContext> Context;

private:
  BusyFlag _paying;
};

Ref<IUiElementPresenter> NewTailBubble(const Ref<BeachCustomerView>& view, std::function<Ref<Sprite>()> icon,
                                       Action action) {
  const auto bubble = NewBubbleModel<TailBubbleModel>(view, PivotType::Top);
  bubble->GetIcon = std::move(icon);
  bubble->Action = std::move(action);
  return New<SimpleUiElementPresenter<TailBubbleModel>>(bubble);
}

Ref<IUiElementPresenter> NewTailBubble(const Ref<BeachCustomerView>& view, Ref<Sprite> icon, Action action) {
  return NewTailBubble(view, [icon] { return icon; }, std::move(action));
}

// Decides both the order bubble's icon and whether the bubble is up. Null covers orders not loaded
// yet, the time while they are being replaced, and a first order that asks for nothing.
Ref<ItemConsumableConfig> FirstGood(const BeachOrderController& controller) {
  if (controller.NextOrders.empty() || controller.NextOrders.front()->RequiredItems().empty()) return nullptr;
  return controller.NextOrders.front()->RequiredItems().front().ItemConsumableConfig;
}

// A customer who waits with an order shows its first good over himself, as a paddler does, so that the wish is seen
// before the patience runs out; a tap on it is a tap on the customer.
Ref<IUiElementPresenter> NewOrderBubble(const Ref<BeachCustomerStateContext>& context, Action onTap) {
  const Ref<BeachOrderController> controller = context->OrderController;
  const auto icon = [controller]() -> Ref<Sprite> {
    const auto good = FirstGood(*controller);
    return good ? good->Icon() : nullptr;
  };
  return NewTailBubble(context->View, icon, std::move(onTap));
}

// The orders are known only once the controller has read them, which may come after the customer sat down.
void ShowOrderBubble(const Ref<IUiElementPresenter>& bubble, const BeachOrderController& controller) {
  if (!FirstGood(controller)) return bubble->HideTarget();
  bubble->ShowTarget();
  bubble->UpdateTarget();
}

// No order is in hand yet, so the customer is shown riding off, and the first order to be created
// decides where it appears.
class NoOrderSubState final : public BaseSubState {
public:
  using BaseSubState::BaseSubState;
  BeachCustomerSubState SubState() const override { return BeachCustomerSubState::NoOrder; }

  Task<> OnEnter() override {
    PlayOnce(Config().DepartClip());
    Context->View->TriggerDepart();
    co_return;
  }

  void OnOrderCreated(Ref<IOrder>) override {
    // A counter of 0 means a new chain, so the customer rides in with no deadline. From 1 on the
    // chain is already under way, so it goes straight to the chair with a fresh deadline: with a
    // waiting time of 600 seconds, an order created at 12:00 gives 12:10.
    if (Context->GetGiftCounter() < 1) {
      SetEndTime(DateTime::Min());
      SwitchTo(BeachCustomerSubState::ReadyOnBike);
    } else {
      SetEndTime(AfterWaiting());
      SwitchTo(BeachCustomerSubState::ReadyOnChair);
    }
  }
  void OnStartEating() override { SwitchTo(BeachCustomerSubState::Eating); }
  void OnEatingCompleted(Ref<IOrder>) override { SwitchTo(BeachCustomerSubState::ReadyOnChair); }
  void Dispose() override {}
};

// The customer is away until the model's end time. Arrival is reached from a deadline already past
// on entry, from the timer or from a paid speed-up, and its IsCurrent check lets just one of them
// count.
class WaitingForCustomerSubState final : public BaseSubState {
public:
  using BaseSubState::BaseSubState;
  BeachCustomerSubState SubState() const override { return BeachCustomerSubState::WaitingForCustomer; }

  Task<> OnEnter() override {
    if (!_speedUpBubblePresenter) CreateBubble();
    if (Context->Model->EndTime() > Now()) {
      _timer = Timer::Create(Context->Model->EndTime(), AutoStart::No);
      // Subscribed before the start, hence AutoStart::No, so that a timer which completes at once
      // is still heard.
      _timer->CompletedEvent.Subscribe(this, &WaitingForCustomerSubState::Arrival).Detach();
      _timer->Start();
    } else {
      // Works only if the context already names this sub-state as current when OnEnter runs, since
      // Arrival returns otherwise.
      Arrival();
    }
    co_return;
  }

  void OnClick() override { _speedUpBubblePresenter->ShowTarget(); }

  void OnExit() override {
    HideAll(_speedUpBubblePresenter);
    ReleaseTimer();
  }

  void Dispose() override {
    ReleaseTimer();
    DisposeAll(_speedUpBubblePresenter);
  }

private:
  void CreateBubble() {
    const auto bubble = NewBubbleModel<SpeedUpTimeBubbleModel>(Context->View, PivotType::Bottom);
    bubble->GetTitleLocalizationKey = [] { return std::string("tunnel.waiting_for_customer"); };
    // Goes through the sub-state instead of holding one timer, because the bubble is built once
    // while each entry that has to wait makes a new timer.
    bubble->TimeToFinish = Bind(this, [this] { return TimeLeft(_timer); });
    bubble->TotalTime = [config = Context->Config] { return config->WaitingOrderDuration(); };
    bubble->SpeedUpCost = Bind(this, [this] { return Config().TimeCostsConfig()->GetCost(TimeLeft(_timer)); });
    bubble->SpeedUpAction = Bind(this, &WaitingForCustomerSubState::SpeedUp);
    bubble->Timer = Bind(this, [this] { return _timer; });
    bubble->BoosterUid = Context->SpeedupBoosterUid;
    _speedUpBubblePresenter = New<BaseBubblePresenter>(bubble);
  }

  // Charged even when it costs nothing, so that a booster is used first.
  Task<> SpeedUp() {
    const int price = Config().TimeCostsConfig()->GetCost(TimeLeft(_timer));
    if (co_await Charge(price, "speedupReturn", "WaitingForCustomerSubState")) Arrival();
  }

  void Arrival() {
    if (!IsCurrent()) return;
    Message::Other::BeachEvent::Publish(BeachEventType::Arrival, Uid(), std::nullopt);
    // The return time is used up. DateTime::Min() stands for no deadline, as the customer on the
    // bike waits without limit.
    SetEndTime(DateTime::Min());
    SwitchTo(BeachCustomerSubState::ReadyOnBike);
  }

  void ReleaseTimer() {
    // Emptied before the release, so a second call, such as Dispose after OnExit, finds nothing
    // left to release.
    if (_timer) std::exchange(_timer, nullptr)->Release();
  }

  Ref<IUiElementPresenter> _speedUpBubblePresenter;
  Ref<Timer> _timer;
};

// The customer rides in and waits for the first order of a chain. No timer is made here, so only
// being served leads on. TriggerArrive just starts the ride; the view changes to standing by
// itself when the ride ends.
class ReadyOnBikeSubState final : public BaseSubState {
public:
  using BaseSubState::BaseSubState;
  void OnConstructed() override {
    _popupPresenter = NewOrderPopup();
    _orderBubblePresenter = NewOrderBubble(Context, Bind(this, &ReadyOnBikeSubState::OnClick));
  }
  BeachCustomerSubState SubState() const override { return BeachCustomerSubState::ReadyOnBike; }

  Task<> OnEnter() override {
    PlayOnce(Config().ArriveClip());
    Context->View->TriggerArrive();
    ShowOrderBubble(_orderBubblePresenter, Controller());
    co_return;
  }
  void OnOrdersChanged() override { ShowOrderBubble(_orderBubblePresenter, Controller()); }
  void OnClick() override { _popupPresenter->ShowTarget(); }
  void OnStartEating() override { SwitchTo(BeachCustomerSubState::Eating); }
  void OnExit() override { HideAll(_popupPresenter, _orderBubblePresenter); }
  void Dispose() override { DisposeAll(_popupPresenter, _orderBubblePresenter); }

private:
  Ref<IUiElementPresenter> _popupPresenter;
  Ref<IUiElementPresenter> _orderBubblePresenter;
};

// Waits on the chair for the next order of a chain, against the clock. Being served in time leads
// to Eating, and the timer running out leads to Failed.
class ReadyOnChairSubState final : public BaseSubState {
public:
  using BaseSubState::BaseSubState;
  void OnConstructed() override {
    _popupPresenter = NewOrderPopup();
    _orderBubblePresenter = NewOrderBubble(Context, Bind(this, &ReadyOnChairSubState::OnClick));
  }
  BeachCustomerSubState SubState() const override { return BeachCustomerSubState::ReadyOnChair; }

  Task<> OnEnter() override {
    Context->View->TriggerSit();
    // DateTime::Min() cannot lie after the epoch, so a model without a deadline gets no timer and
    // the customer simply waits on.
    if (Context->Model->EndTime() > DateTime::UnixEpoch()) {
      _timer = Timer::Create(Context->Model->EndTime(), AutoStart::No);
      _timer->CompletedEvent.Subscribe(this, &ReadyOnChairSubState::OnPatienceOver).Detach();
      _timer->Start();
    }
    ShowOrderBubble(_orderBubblePresenter, Controller());
    co_return;
  }
  void OnOrdersChanged() override { ShowOrderBubble(_orderBubblePresenter, Controller()); }
  void OnClick() override { _popupPresenter->ShowTarget(); }
  void OnStartEating() override { SwitchTo(BeachCustomerSubState::Eating); }
  void OnExit() override {
    HideAll(_popupPresenter, _orderBubblePresenter);
    ReleaseTimer();
  }
  void Dispose() override {
    ReleaseTimer();
    DisposeAll(_popupPresenter, _orderBubblePresenter);
  }

private:
  void OnPatienceOver() {
    if (!IsCurrent()) return;
    // The whole chain is lost: 2 of 3 drops to 0. A serving still under way then raises it to 1 in
    // its callback, so that order counts as the first of a new chain.
    ResetGiftCounter();
    SwitchTo(BeachCustomerSubState::Failed);
  }
  void ReleaseTimer() {
    if (_timer) std::exchange(_timer, nullptr)->Release();
  }

  Ref<Timer> _timer;
  Ref<IUiElementPresenter> _popupPresenter;
  Ref<IUiElementPresenter> _orderBubblePresenter;
};

// Keeps no timer of its own: the time left is that of CurrentOrder, and its end arrives as
// OnEatingCompleted. Meanwhile a tap shows what comes next above the customer and the speed-up
// below.
class EatingSubState final : public BaseSubState {
public:
  using BaseSubState::BaseSubState;
  // Once the sub-state is held, so that its presenters' models can name it.
  void OnConstructed() override {
    const auto& view = Context->View;
    const std::vector<Ref<SceneObject>> ignored{view->GetPivot(PivotType::Top)->RootGameObject(),
                                                view->GetPivot(PivotType::Bottom)->RootGameObject()};
    const Ref<BeachOrderController> controller = Context->OrderController;

    const auto next = NewBubbleModel<NextOrderBubbleModel>(view, PivotType::Top);
    next->GetOrders = [controller] { return controller->NextOrders; };
    next->Text1Key = "beach.tasty";
    next->Text2Key = "beach.next";
    _nextOrdersBubblePresenter =
        New<ComplexBubblePresenter>(ignored, next, AssetReference::FromAddress("Beach/NextOrderBubble"));

    const auto last = NewBubbleModel<NextOrderBubbleModel>(view, PivotType::Top);
    last->GetOrders = [] { return std::vector<Ref<IOrder>>{}; };
    last->Text1Key = "beach.tasty";
    last->Text2Key = "beach.last_order";
    _lastOrderBubblePresenter =
        New<ComplexBubblePresenter>(ignored, last, AssetReference::FromAddress("Beach/NextOrderBubble"));

    const auto speedUp = NewBubbleModel<SpeedUpTimeBubbleModel>(view, PivotType::Bottom);
    speedUp->GetTitleLocalizationKey = [] { return std::string("beach.eating"); };
    speedUp->TimeToFinish = Bind(this, &EatingSubState::TimeToFinish);
    speedUp->TotalTime = [config = Context->Config] { return config->EatingDuration(); };
    speedUp->SpeedUpCost = Bind(this, [this] { return Config().TimeCostsConfig()->GetCost(TimeToFinish()); });
    speedUp->SpeedUpAction = Bind(this, &EatingSubState::SpeedUp);
    speedUp->Timer = [controller] {
      // Looked up anew at each call, as CurrentOrder changes with every serving while this bubble
      // is kept; without an order the bubble gets an empty timer.
      return controller->CurrentOrder ? controller->CurrentOrder->EndOrderTimer() : Ref<Timer>();
    };
    speedUp->BoosterUid = Context->SpeedupBoosterUid;
    _speedUpBubblePresenter = New<ComplexBubblePresenter>(ignored, speedUp);
  }
  BeachCustomerSubState SubState() const override { return BeachCustomerSubState::Eating; }

  Task<> OnEnter() override {
    Context->View->TriggerRelax();
    co_return;
  }

  void OnClick() override {
    // The counter was raised when this order was served, so it includes the one being eaten: with
    // a maximum of 3, a counter of 3 means the last order, while 2 still has one to come.
    if (Context->GetGiftCounter() >= Config().MaxOrdersQuantity())
      _lastOrderBubblePresenter->ShowTarget();
    else
      _nextOrdersBubblePresenter->ShowTarget();
    _speedUpBubblePresenter->ShowTarget();
  }

  void OnEatingCompleted(Ref<IOrder>) override { SwitchTo(BeachCustomerSubState::EatingDone); }
  void OnExit() override { HideAll(_nextOrdersBubblePresenter, _speedUpBubblePresenter, _lastOrderBubblePresenter); }
  void Dispose() override {
    DisposeAll(_nextOrdersBubblePresenter, _speedUpBubblePresenter, _lastOrderBubblePresenter);
  }

private:
  TimeSpan TimeToFinish() const {
    const auto& current = Controller().CurrentOrder;
    if (!current) {
      Log::Error("[Orders] invalid order", LogTag::Common);
      return TimeSpan::zero();
    }
    return TimeLeft(current->EndOrderTimer());
  }

  Task<> SpeedUp() {
    const int price = Config().TimeCostsConfig()->GetCost(TimeToFinish());
    // A price below 1 skips the payment altogether, unlike the speed-up of the customer's return,
    // which goes through Charge even at 0.
    if (price >= 1 && !co_await Charge(price, "speedupEating", "EatingSubState")) co_return;
    if (!IsCurrent()) co_return;
    // There is no switch here: the order's end time moves to now, and the sub-state changes when
    // OnEatingCompleted is called, as after a full meal.
    if (const auto current = Controller().CurrentOrder) Controller().SpeedUpOrder(current->Id());
    HideAll(_speedUpBubblePresenter);
  }

  Ref<IUiElementPresenter> _nextOrdersBubblePresenter;
  Ref<IUiElementPresenter> _speedUpBubblePresenter;
  Ref<IUiElementPresenter> _lastOrderBubblePresenter;
};

// The meal is over and its reward waits for a tap, with no time limit. The tap pays it and then
// either seats the customer for another order or leads to the chain gift.
class EatingDoneSubState final : public BaseSubState {
public:
  using BaseSubState::BaseSubState;
  // Once the sub-state is held, so that its presenters' models can name it.
  void OnConstructed() override {
    _bubblePresenter =
        NewTailBubble(Context->View, Config().GreenSmileIcon(), Bind(this, &EatingDoneSubState::OnClick));
  }
  BeachCustomerSubState SubState() const override { return BeachCustomerSubState::EatingDone; }

  Task<> OnEnter() override {
    _bubblePresenter->ShowTarget();
    Context->View->TriggerSit();
    co_return;
  }

  // The switch comes at once, so a second tap finds the next sub-state and pays nothing more.
  void OnClick() override {
    if (!IsCurrent()) return;
    const int counter = Context->GetGiftCounter();
    Controller().GiveReward(counter);
    // With a maximum of 3, counters 1 and 2 go back to the chair with a new deadline, and 3 goes
    // on to the gift. The counter is only read here: serving raises it, and the gift or lost
    // patience resets it.
    if (counter < Config().MaxOrdersQuantity()) {
      SetEndTime(AfterWaiting());
      SwitchTo(BeachCustomerSubState::ReadyOnChair);
    } else {
      SwitchTo(BeachCustomerSubState::Gift);
    }
  }

  void OnExit() override { HideAll(_bubblePresenter); }
  void Dispose() override { DisposeAll(_bubblePresenter); }

private:
  Ref<IUiElementPresenter> _bubblePresenter;
};

// Patience has run out. The customer stays under a red smile until the player has opened and
// closed the complaint, unless a serving already under way comes through and it eats after all.
class FailedSubState final : public BaseSubState {
public:
  using BaseSubState::BaseSubState;
  // Once the sub-state is held, so that its presenters' models can name it.
  void OnConstructed() override {
    // The red smile is what the player sees and taps: it opens the complaint, as a tap on the customer does.
    _bubblePresenter = NewTailBubble(Context->View, Config().RedSmileIcon(), Bind(this, &FailedSubState::OnClick));
    const auto popup = New<BeachOrderPopupModel>();
    popup->CustomerId = Uid();
    popup->GetSpeechKey = [uid = Uid()] { return Format("{0}.failed_order.text", uid); };
    popup->Closed = Bind(this, &FailedSubState::Depart);
    _popupPresenter = New<SimpleUiElementPresenter<BeachOrderPopupModel>>(popup);
  }
  BeachCustomerSubState SubState() const override { return BeachCustomerSubState::Failed; }

  Task<> OnEnter() override {
    Context->View->TriggerSit();
    _bubblePresenter->ShowTarget();
    co_return;
  }

  void OnClick() override { _popupPresenter->ShowTarget(); }
  // The goods of a serving that was under way when the time ran out are spent: the customer eats them.
  void OnStartEating() override { SwitchTo(BeachCustomerSubState::Eating); }
  void OnExit() override { HideAll(_bubblePresenter, _popupPresenter); }
  void Dispose() override { DisposeAll(_bubblePresenter, _popupPresenter); }

  // However the complaint is closed, the customer leaves; a popup hidden because the customer left already does not.
  void Depart() {
    if (!IsCurrent()) return;
    Message::Other::BeachEvent::Publish(BeachEventType::Away, Uid(), false);
    // Has to precede the switch: the patience deadline is already past, and WaitingForCustomer
    // would take it on entry for a return that is due now.
    SetEndTime(AfterWaiting());
    SwitchTo(BeachCustomerSubState::WaitingForCustomer);
    PlayOnce(Config().DepartClip());
    Context->View->TriggerDepart();
  }

private:
  Ref<IUiElementPresenter> _bubblePresenter;
  Ref<IUiElementPresenter> _popupPresenter;
};

// The chain is complete. A tap opens a popup with the chain's progress, and taking the reward
// there pays the gift and sends the customer away; merely closing the popup leaves the gift
// waiting.
class GiftSubState final : public BaseSubState {
public:
  using BaseSubState::BaseSubState;
  // Once the sub-state is held, so that its presenters' models can name it.
  void OnConstructed() override {
    // The chain's gift waits under the green smile, as each serving's reward did.
    _bubblePresenter = NewTailBubble(Context->View, Config().GreenSmileIcon(), Bind(this, &GiftSubState::OnClick));
    const auto popup = New<BeachOrderPopupModel>();
    popup->CustomerId = Uid();
    popup->GetSpeechKey = [uid = Uid()] { return Format("{0}.last_order.text", uid); };
    popup->TakeRewardClicked = Bind(this, &GiftSubState::GiveChainReward);
    popup->GetCustomerGiftProgress = GiftProgress();
    _popupPresenter = New<SimpleUiElementPresenter<BeachOrderPopupModel>>(popup, Config().OrderDonePopup());
  }
  BeachCustomerSubState SubState() const override { return BeachCustomerSubState::Gift; }

  Task<> OnEnter() override {
    Context->View->TriggerSit();
    _bubblePresenter->ShowTarget();
    co_return;
  }
  void OnClick() override { _popupPresenter->ShowTarget(); }
  void OnExit() override { HideAll(_bubblePresenter, _popupPresenter); }
  void Dispose() override { DisposeAll(_bubblePresenter, _popupPresenter); }

  void GiveChainReward() {
    // The switch below makes this check fail from then on, so pressing the button again pays
    // nothing more.
    if (!IsCurrent()) return;
    Message::Other::BeachEvent::Publish(BeachEventType::DropReward, Uid(), std::nullopt);
    Message::Other::BeachEvent::Publish(BeachEventType::Away, Uid(), true);
    Controller().GiveChainReward();
    SetEndTime(AfterWaiting());
    // The next visit starts a chain from 0, so its first meal leads back to the chair and not
    // straight to another gift when the maximum is above 1.
    ResetGiftCounter();
    SwitchTo(BeachCustomerSubState::WaitingForCustomer);
    PlayOnce(Config().DepartClip());
    // WaitingForCustomer does not touch the view on entry, so without this call the customer would
    // be left sitting on the chair while it counts as away.
    Context->View->TriggerDepart();
    Message::Other::Event::Publish("collect_final_reward_deck_chair_" + Uid());
  }

private:
  Ref<IUiElementPresenter> _bubblePresenter;
  Ref<IUiElementPresenter> _popupPresenter;
};

}  // namespace

// They stand in the order of the enum's values. All hold the same context, so a gift counter set
// by one is what the others read.
std::vector<Ref<ISubState>> CreateBeachSubStates(const Ref<BeachCustomerStateContext>& context) {
  return {New<NoOrderSubState>(context),     New<WaitingForCustomerSubState>(context),
          New<ReadyOnBikeSubState>(context), New<ReadyOnChairSubState>(context),
          New<EatingSubState>(context),      New<EatingDoneSubState>(context),
          New<FailedSubState>(context),      New<GiftSubState>(context)};
}

}  // namespace Tidewell
