/*
 * Runs a tunnel whose customers bring orders one after another. Entering first moves old order
 * records into the tunnel's model, then starts an orders controller on them, and only then builds
 * the bubbles and the popup and listens for taps and order updates. Taps choose what to show by
 * the state of the current order; updates drive the departures and arrivals and rewrite the legacy
 * parts. Entering awaits several times, and the state may be left meanwhile, so it is checked
 * again before more is built.
 */
#include "base/async/busy_flag.h"
#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "engine/loop/time.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/random_picks.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/timers/timer.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/commands/buy_consumables_commands.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/decorators/player_state_decorator.h"
#include "game/location_items/decorators/state_decorator_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/tunnel/tunnel_view.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/configs/orders_level_config.h"
#include "game/orders/popups/customer_order_popup_model.h"
#include "game/orders/popups/next_order_bubble_model.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/orders/state/i_order_state.h"
#include "game/orders/tunnel/tunnel_orders_controller.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/audio/audio_commands.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/bubbles/speed_up/speed_up_time_bubble.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

// One of the tunnel's parts as the legacy layout keeps it: an item of its own next to the tunnel.
struct TunnelSubStateModel {
  // Builds a new model on each call from configured values alone. The state is not set here:
  // MigrateSubModels chooses it and fills it in before the part is stored.
  Ref<LocationItemModel> GetLocationItemModel() const {
    const auto part = New<LocationItemModel>(ItemId);
    part->col = Column;
    part->row = Row;
    part->uid = Uid;
    part->SetFlashUid(Uid);  // Stored as an item of its own, under its own uid.
    part->IsSubModel = true;
    return part;
  }

  uint32_t ItemId = 0;
  int Row = 0;
  int Column = 0;
  // Serves as the key for finding the part among the tunnel's sub models and, for the bike and the
  // car, is also compared with the customer of the current order.
  std::string Uid;
  // The phone is written with this state; the bike and the car use the active and inactive ones
  // instead.
  std::string StateDefault;
  std::string StateActive;
  std::string StateUnActive;

  STORED_RECORD(ItemId, Row, Column, Uid, StateDefault, StateActive, StateUnActive);
};

class TunnelStateConfig final : public BaseStateConfig {
  friend class TunnelState;

  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override {
    return SetAssets({_clickClip, _phoneActionClip, _phoneRingClip, _bikeArriveClip, _bikeDepartClip, _carArriveClip,
                      _carDepartClip, _sendClip});
  }

public:
  // The tunnel's orders come from its customers, by the player's level, at the cost of their time.
  std::vector<std::string> Validate() const {
    // All missing configs are collected, not just the first. The speed-up bubble relies on the
    // levels and the time costs being there when it asks for the total time and the price.
    std::vector<std::string> problems;
    if (!_customersConfig)
      problems.emplace_back("_customersConfig: a tunnel needs the customers whose orders it takes");
    if (!_ordersLevelConfig) problems.emplace_back("_ordersLevelConfig: a tunnel needs its orders by level");
    if (!_timeCostsConfig) problems.emplace_back("_timeCostsConfig: a tunnel needs the price of its waits");
    return problems;
  }

private:
  Ref<CustomerConfig> _customersConfig;
  Ref<OrdersLevelConfig> _ordersLevelConfig;
  Ref<TimeCostsConfig> _timeCostsConfig;
  int _restoreOrderTime = 0;  // Seconds.
  int _column = 0;
  int _row = 0;
  AssetReferenceAudioClip _clickClip;
  AssetReferenceAudioClip _phoneActionClip;
  AssetReferenceAudioClip _phoneRingClip;
  AssetReferenceAudioClip _bikeArriveClip;
  AssetReferenceAudioClip _bikeDepartClip;
  AssetReferenceAudioClip _carArriveClip;
  AssetReferenceAudioClip _carDepartClip;
  AssetReferenceAudioClip _sendClip;
  float _showPopupDelay = 0;  // Seconds after a delivery in which a tap opens nothing.
  TunnelSubStateModel _flashCarSubStateMode;
  TunnelSubStateModel _flashBikeStateMode;
  TunnelSubStateModel _flashPhoneSubStateMode;

  STORED(TunnelStateConfig, BaseStateConfig, _customersConfig, _ordersLevelConfig, _timeCostsConfig, _restoreOrderTime,
         _column, _row, _clickClip, _phoneActionClip, _phoneRingClip, _bikeArriveClip, _bikeDepartClip, _carArriveClip,
         _carDepartClip, _sendClip, _showPopupDelay, _flashCarSubStateMode, _flashBikeStateMode,
         _flashPhoneSubStateMode);
};

// The tunnel, out of which customers come one at a time by bike or by car. The phone announces the next one.
class TunnelState final : public BaseState<TunnelStateConfig, TunnelView>, public IOrderState {
public:
  // The customer standing at the tunnel, or the one on the way.
  Ref<IOrder> CurrentOrder() const override { return _ordersController ? _ordersController->CurrentOrder : nullptr; }

private:
  Task<> OnEnter() override {
    // Must come before the controller is created, which is given the model's orders in
    // InitializeController and would otherwise start without the ones still kept by the bike and
    // the car.
    MigrateFrom();
    _diamondConfig = Global::Config::Consumable::GetDiamondConfig();
    _levelProvider = Session::Provider::Get<IUserLevelProvider>();
    _ordersManager = co_await Session::Provider::RunAndGet<IOrdersProvider>();
    // OnExit has already run if the state was left during the load, so anything created from here
    // on would not be disposed of by it.
    if (!IsEntered()) co_return;
    co_await InitializeOrders();
  }

  void OnExit() override {
    // Updates are cut off first, because OnOrderUpdated uses the controller and the presenters
    // that are taken down below.
    _providerEvents.Clear();
    // Any of these may be null, when the state was left before they were created. Each field is
    // emptied before its presenter is disposed of.
    for (auto* const held : {&_popupPresenter, &_nextOrderBubblePresenter, &_speedUpBubblePresenter})
      if (const auto presenter = std::exchange(*held, nullptr)) presenter->Dispose();
    // The controller holds the item, which holds this state.
    if (const auto controller = std::exchange(_ordersController, nullptr)) controller->Dispose();
  }

  Task<> InitializeOrders() {
    // The presenters capture the controller, so it has to exist before them.
    co_await InitializeController();
    if (!IsEntered()) co_return;
    CreateBubblePresenter();
    CreatePopupPresenter();
    InitializeView();
    // Subscribed only now, since the handler hides the bubbles and the popup and needs all three
    // presenters.
    _providerEvents += _ordersManager->OrderUpdatedEvent.Subscribe(this, &TunnelState::OnOrderUpdated);
    // Brings the legacy parts in line with the order the controller has just settled on.
    MigrateSubModels();
  }

  Task<> InitializeController() {
    const auto data = New<TunnelOrdersControllerData>();
    data->ConnectServices(_ordersManager, Model()->Orders());
    data->CustomerConfigs = {Config()._customersConfig};
    data->OrdersLevelConfig = Config()._ordersLevelConfig;
    data->TimeCostsConfig = Config()._timeCostsConfig;
    data->SendClip = Config()._sendClip;
    data->ProcessAttachments =
        Bind(this, [this](const ConsumableAttachments& attachments, const std::string& source,
                          const ConsumableChangeReason& reason) { ProcessAttachments(attachments, source, reason); });
    data->GetCustomerPosition = Bind(this, [this] { return _view->WorldPosition(); });
    data->RestoreOrderTime = Config()._restoreOrderTime;
    _ordersController = New<TunnelOrdersController>(Parent(), data);
    co_await _ordersController->Start();
    if (!IsEntered()) co_return;
    if (const auto current = _ordersController->CurrentOrder) {
      _view->SetupCustomer(current->Customer());
      // Only an idle order has its customer arrive at once. For any other state the view knows the
      // customer but plays no arrival.
      if (current->State() == OrderState::Idle) {
        PlayArriveDepartSound(_view->CurrentCustomerType(), true);
        _view->Arrive();
      }
    }
  }

  void CreatePopupPresenter() {
    const auto popup = New<CustomerOrderPopupModel>();
    // The callbacks hold the controller themselves, so they still have an object to ask after
    // OnExit has emptied the field. They read its current order on each call and so follow a
    // change of order.
    const Ref<TunnelOrdersController> controller = _ordersController;
    popup->GetOrder = [controller] { return controller->CurrentOrder; };
    popup->SkipOder = [controller](std::string orderId) { controller->SkipOrder(orderId); };
    popup->CompleteOrder = Bind(this, &TunnelState::CompleteOrder);
    _popupPresenter = New<SimpleUiElementPresenter<CustomerOrderPopupModel>>(popup);
  }

  void CompleteOrder(std::string orderId, Action onComplete, Action onFailure) {
    const auto current = _ordersController->CurrentOrder;
    // Copied before the delivery, because the controller may have moved on to the next order by
    // the time the callback runs, and the animation must show the items of this one.
    const std::vector<ConsumableInfo> required = current ? current->RequiredItems() : std::vector<ConsumableInfo>{};
    Action delivered = Bind(this, [this, required, onComplete] {
      if (onComplete) onComplete();
      ShowDropDownAnimation(required);
      // Starts the pause in which OnClick ignores taps.
      _openPopupDelay = Time::GameTime();
    });
    _ordersController->CompleteOrder(orderId, std::move(delivered), std::move(onFailure));
  }

  void CreateBubblePresenter() {
    const Ref<TunnelOrdersController> controller = _ordersController;
    const auto next = New<NextOrderBubbleModel>();
    // The pivot is looked up once, here, and the same one is handed out on every call. The
    // speed-up bubble does likewise.
    next->GetPivot = [pivot = _view->PhoneView->GetPivot(PivotType::Top)] { return pivot; };
    // Gives a list of one order, or an empty list while the next order is not known.
    next->GetOrders = [controller] {
      std::vector<Ref<IOrder>> orders;
      if (controller->NextOrder) orders.push_back(controller->NextOrder);
      return orders;
    };
    next->Text1Key = "tunnel.next_order";

    const auto speedUp = New<SpeedUpTimeBubbleModel>();
    speedUp->GetPivot = [pivot = _view->GetPivot(PivotType::Bottom)] { return pivot; };
    speedUp->GetTitleLocalizationKey = [] { return std::string("tunnel.waiting_for_customer"); };
    speedUp->TimeToFinish = Bind(this, &TunnelState::GetTimeToFinish);
    speedUp->TotalTime = Bind(this, [this] {
      // The row is looked up by the player's level at the time of the call. A level without a row
      // gives a total of zero.
      const auto row = Config()._ordersLevelConfig->GetOrdersByLevel(_levelProvider->LevelCount());
      return row ? row->RecreateSkipedTime() : TimeSpan::zero();
    });
    speedUp->SpeedUpCost = Bind(this, &TunnelState::GetSpeedUpCost);
    speedUp->SpeedUpAction = Bind(this, &TunnelState::OnSpeedUpOrder);
    speedUp->Timer = [controller] {
      return controller->CurrentOrder ? controller->CurrentOrder->EndOrderTimer() : nullptr;
    };
    speedUp->BoosterUid = BoosterUtility::GetConsumableBoosterUid(*Parent());

    const std::vector<Ref<SceneObject>> ignored{_view->PhoneView->RootGameObject(), _view->RootGameObject()};
    _nextOrderBubblePresenter = New<ComplexBubblePresenter>(ignored, next);
    _speedUpBubblePresenter = New<ComplexBubblePresenter>(ignored, speedUp);
  }

  void InitializeView() {
    if (const auto current = _ordersController->CurrentOrder) _view->SetupCustomer(current->Customer());
    // Taps are connected after the controller and the presenters exist, as both handlers use them
    // directly.
    CompositeDisposable += _view->ClickEvent().Subscribe(this, &TunnelState::OnClick);
    CompositeDisposable += _view->PhoneView->ClickEvent().Subscribe(this, &TunnelState::OnPhoneClick);
  }

  // Both taps need the pair: with just one of the two orders present they play their sound, write
  // a log line and open nothing.
  bool HasBothOrders() const { return _ordersController->CurrentOrder && _ordersController->NextOrder; }

  void OnClick() {
    // With a delay of 2 seconds and a delivery at game time 100, a tap at 101.5 is dropped without
    // even a sound, while one at 102 goes through.
    if (Time::GameTime() - _openPopupDelay < FromSeconds(Config()._showPopupDelay)) return;
    PlaySound(Config()._clickClip);
    if (!HasBothOrders()) return LogNoOrders("OnClick");
    // An idle order can be served, so its popup opens. A skipped one is waiting for a replacement,
    // so the bubbles with the wait and the next order appear. A completed one shows nothing.
    switch (_ordersController->CurrentOrder->State()) {
      case OrderState::Idle:
        return _popupPresenter->ShowTarget();
      case OrderState::Skipped:
        return ShowBubbles();
      case OrderState::Completed:
        return;
    }
  }

  void OnPhoneClick() {
    PlaySound(Config()._phoneActionClip);
    if (!HasBothOrders()) return LogNoOrders("OnPhoneClick");
    switch (_ordersController->CurrentOrder->State()) {
      case OrderState::Idle:
        // The one difference from a tap on the tunnel: while a customer stands there, the phone
        // tells who comes next and leaves the order popup alone.
        return _nextOrderBubblePresenter->ShowTarget();
      case OrderState::Skipped:
        return ShowBubbles();
      case OrderState::Completed:
        return;
    }
  }

  void ShowBubbles() const {
    _speedUpBubblePresenter->ShowTarget();
    _nextOrderBubblePresenter->ShowTarget();
  }

  void LogNoOrders(const std::string& what) const {
    Log::Info(Format("[Orders|{0}] TunnelState {1} no orders", EnumName(_ordersController->Id()), what));
  }

  void OnOrderUpdated(Ref<IOrder> order) {
    const auto current = _ordersController->CurrentOrder;
    // The provider's event is not limited to this tunnel, so updates of other order types, and of
    // orders other than the current one, are ignored.
    if (order->GetOrderType() != _ordersController->Id() || !current || order->Id() != current->Id()) return;
    const bool hasCustomer = _view->HasCurrentCustomer();
    // Played before Depart, while the view still holds the type of the leaving customer.
    if (hasCustomer) PlayArriveDepartSound(_view->CurrentCustomerType(), false);
    // After a skip the tunnel stays empty until the wait is over, so only the phone rings. In the
    // other states the next customer arrives as soon as the last has left.
    if (current->State() == OrderState::Skipped) {
      _view->Depart(Bind(this, [this] { RingThePhone(); }));
    } else {
      _view->Depart(Bind(this, [this] {
        // The order is read again once the departure has finished, as it may have changed
        // meanwhile. Setting up the new customer earlier would replace the one still leaving.
        if (const auto now = _ordersController->CurrentOrder) _view->SetupCustomer(now->Customer());
        PlayArriveDepartSound(_view->CurrentCustomerType(), true);
        _view->Arrive();
        RingThePhone();
      }));
    }
    // Neither the stored parts nor the open windows wait for the animation: the parts are saved
    // and the windows, which show the former state, are hidden right away.
    MigrateSubModels();
    HideBubbles();
    _popupPresenter->HideTarget();
  }

  void RingThePhone() const {
    _view->Ring();
    PlaySound(Config()._phoneRingClip);
  }

  void HideBubbles() const {
    _nextOrderBubblePresenter->HideTarget();
    _speedUpBubblePresenter->HideTarget();
  }

  // Without an order or a timer nothing is left to wait for, and the price is then asked for a
  // time of zero.
  TimeSpan GetTimeToFinish() const {
    const auto current = _ordersController->CurrentOrder;
    const auto timer = current ? current->EndOrderTimer() : nullptr;
    return timer ? timer->TimeLeft() : TimeSpan::zero();
  }

  int GetSpeedUpCost() const { return Config()._timeCostsConfig->GetCost(GetTimeToFinish()); }

  // The charge is taken only while the same order still waits out its skip at this tunnel: a purchase of missing
  // diamonds may take longer than the wait.
  Task<> OnSpeedUpOrder() {
    // Held until the coroutine ends, so a second tap during a payment returns here and cannot
    // charge twice.
    const auto paying = _paying.TryHold();
    if (!paying) co_return;
    const auto current = _ordersController->CurrentOrder;
    if (!current) co_return;
    // Kept as a copy, since the current order may be another one when the payment returns.
    const std::string orderId = current->Id();
    const auto isWanted = _ordersController->SpeedUpStillWanted(orderId);
    // Joins two conditions: the state has not been left, and the controller still wants this very
    // order sped up. The command gets the same check as the code after it.
    const auto stillWanted = [isWanted, entered = WhileEntered()] { return entered() && isWanted(); };
    try {
      co_await ChargeSpeedUpCommand{.CurrencyUid = _diamondConfig->Uid(),
                                    .CurrencyCount = GetSpeedUpCost(),
                                    .BoosterUid = BoosterUtility::GetConsumableBoosterUid(*Parent()),
                                    .SpendReason = "speedup",
                                    .SpendObjectName = Model()->Uid(),
                                    .StillWanted = stillWanted}
          .Execute();
    } catch (...) {
      // A cancelled payment is a normal outcome and stays silent; other errors are logged. Either
      // way the order goes on waiting.
      if (!IsCancellation(std::current_exception()))
        Log::Error(Format("TunnelState OnSpeedUpOrder: {0}", MessageOf(std::current_exception())));
      co_return;
    }
    // Asked once more after the wait, because leaving the state empties the controller field that
    // the next line uses.
    if (!stillWanted()) co_return;
    _ordersController->SpeedUpOrder(orderId);
    _speedUpBubblePresenter->HideTarget();
  }

  void PlayArriveDepartSound(std::optional<TunnelCustomerType> type, bool arriving) const {
    // No type means no customer in the view, which is not an error.
    if (!type) return;
    switch (*type) {
      case TunnelCustomerType::Bike:
        return PlaySound(arriving ? Config()._bikeArriveClip : Config()._bikeDepartClip);
      case TunnelCustomerType::Car:
        return PlaySound(arriving ? Config()._carArriveClip : Config()._carDepartClip);
    }
    // Reached only with a value outside the two known types, since both cases return.
    Log::Error(Format("Tunnel customer type is unknown: {0}", static_cast<int>(*type)));
  }

  Ref<LocationItemModel> FindSubModel(const std::string& uid) const {
    for (const auto& part : Model()->SubModels())
      if (part->uid == uid) return part;
    return nullptr;
  }

  // Older farms kept the orders of the tunnel in the records of the bike and the car.
  void MigrateFrom() {
    const auto bike = FindSubModel(Config()._flashBikeStateMode.Uid);
    const auto car = FindSubModel(Config()._flashCarSubStateMode.Uid);
    bool joined = false;
    // Only idle parts that still hold orders are joined, the bike's before the car's.
    for (const auto& part : {bike, car})
      if (part && part->state == "idle" && !part->orders.empty()) {
        Join(part);
        joined = true;
      }
    // This keeps the rewrite below from running on every entry. Join empties the parts, so the
    // next entry finds nothing to join and does not swap the customers back.
    if (!joined) return;
    auto orders = Model()->Orders();
    if (orders.empty()) return;
    int64_t latest = 0;
    // All joined orders get the latest end time: ends of 100 and 250 both become 250.
    for (const auto& order : orders) latest = std::max(latest, order->EndTime);
    for (const auto& order : orders) {
      order->EndTime = latest;
      // The two customers change places: "tunnel_bike" becomes "tunnel_car", and any other value
      // becomes "tunnel_bike".
      order->Customer = order->Customer == "tunnel_bike" ? "tunnel_car" : "tunnel_bike";
    }
    Model()->SetOrders(orders);
  }

  void Join(const Ref<LocationItemModel>& part) {
    // The tunnel's own orders stay in front, and an order already in the list is not added again.
    auto orders = Model()->Orders();
    for (const auto& order : part->orders)
      if (std::ranges::find(orders, order) == orders.end()) orders.push_back(order);
    Model()->SetOrders(std::move(orders));
    // Emptied and stored back, so that the orders have one owner and are not joined a second time.
    part->orders.clear();
    Model()->UpdateSubModel(part);
  }

  void MigrateSubModels() {
    const auto current = _ordersController ? _ordersController->CurrentOrder : nullptr;
    const std::string customer = current ? current->Customer() : std::string{};
    // Replaces the stored part with one built from the config, which carries a state but none of
    // the orders an older record may have had.
    const auto write = [&](const TunnelSubStateModel& flash, const std::string& state) {
      const auto part = flash.GetLocationItemModel();
      part->state = state;
      Model()->UpdateSubModel(part);
    };
    const auto& bike = Config()._flashBikeStateMode;
    const auto& car = Config()._flashCarSubStateMode;
    // If the current customer matches the car's uid, the car is written as active and the bike as
    // inactive. The phone does not depend on the customer.
    write(bike, bike.Uid == customer ? bike.StateActive : bike.StateUnActive);
    write(car, car.Uid == customer ? car.StateActive : car.StateUnActive);
    write(Config()._flashPhoneSubStateMode, Config()._flashPhoneSubStateMode.StateDefault);
    // One save covers all three parts.
    SaveModel();
  }

  // Null before the first entry and again after OnExit, which is why CurrentOrder and
  // MigrateSubModels test it.
  Ref<TunnelOrdersController> _ordersController;
  Ref<IOrdersProvider> _ordersManager;
  Ref<IUserLevelProvider> _levelProvider;
  Ref<ItemConsumableConfig> _diamondConfig;
  Ref<IUiElementPresenter> _nextOrderBubblePresenter;
  Ref<IUiElementPresenter> _speedUpBubblePresenter;
  Ref<IUiElementPresenter> _popupPresenter;
  // Cleared explicitly at the start of OnExit, ahead of the presenters and the controller.
  Subscriptions _providerEvents;
  // Holds the game time of the last delivery, not a length of time; the length is the config's
  // _showPopupDelay.
  TimeSpan _openPopupDelay{};
  BusyFlag _paying;
};

Ref<IState> TunnelStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<TunnelState>(model, item);
}

// In another player's town the tunnel only shows a customer arriving.
class PlayerTunnelStateDecorator final : public BasePlayerStateDecorator {
  Task<> Enter() override {
    co_await BasePlayerStateDecorator::Enter();  // Another player's tunnel cannot be dragged.
    const auto view = As<TunnelView>(View());
    // A view of another kind, or one without customers, is left as the base decorator entered it.
    // This also keeps the random pick from an empty list.
    if (!view || view->TunnelCustomerIds().empty()) co_return;
    const auto& ids = view->TunnelCustomerIds();
    // The customer is picked at random on each entry and has nothing to do with the other player's
    // real orders.
    view->SetupCustomer(ids.at(RandomIndex(ids.size())));
    view->Arrive();
  }
};

class PlayerTunnelStateDecoratorConfig final : public BaseStateDecoratorCreatorConfig<PlayerTunnelStateDecorator> {
  STORED(PlayerTunnelStateDecoratorConfig, Object);
};

REGISTER_CHECKED_STORED(TunnelStateConfig);
REGISTER_STORED(PlayerTunnelStateDecoratorConfig);

}  // namespace Tidewell
