/*
 * Runs a customer that brings orders over the water, from entering the state to leaving it. The
 * order controller is built first, because the view, the popup and the bubble then read the
 * current order from it. Taps go through the condition to the popup, whose callbacks hand
 * completing and skipping to the controller; the order provider's events in turn move the figure
 * and refresh or hide the bubble. Near the end, the stored data of old profiles is migrated and a
 * decorator picks the figure shown in another player's town.
 */
#include "game/orders/paddler/paddler_state.h"

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/traits/trait_interfaces.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location/input/interaction/perform_click_command.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/quests/i_quests_model.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/configs/orders_level_config.h"
#include "game/orders/narrative/order_nodes.h"
#include "game/orders/orders_messages.h"
#include "game/orders/paddler/paddler_order_controller.h"
#include "game/orders/paddler/paddler_view.h"
#include "game/orders/popups/customer_order_popup_model.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/orders/state/i_order_state.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/old_location_item_model.h"
#include "game/profile/migration/items/location_item_migration_data.h"
#include "game/profile/service/i_profile_service.h"
#include "game/ui/bubbles/action_bubbles.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

// Comes with an order, waits on the lagoon until it is filled or skipped, paddles off, and comes back with the next.
class PaddlerState final : public BaseState<PaddlerStateConfig, PaddlerView>, public IOrderState {
public:
  Ref<IOrder> CurrentOrder() const override { return _ordersController ? _ordersController->CurrentOrder : nullptr; }

private:
  Task<> OnEnter() override {
    // Subscribed before the wait below, so a level can rise while there is no controller yet;
    // OnLevelIncreased checks for that.
    CompositeDisposable += Message::UserLevel::Increased::Subscribe(this, &PaddlerState::OnLevelIncreased);
    _ordersProvider = co_await Session::Provider::RunAndGet<IOrdersProvider>();
    // The state may have been left during the wait. Going on would build a controller and
    // presenters after OnExit has already run, and nothing would dispose of them.
    if (!IsEntered()) co_return;
    InitializeController();
    InitializeView();
    CreatePopupPresenter();
    CreateBubblePresenter();
    _providerEvents += _ordersProvider->OrderCreatedEvent.Subscribe(this, &PaddlerState::OnOrderUpdated);
    _providerEvents += _ordersProvider->OrderExchangedEvent.Subscribe(this, &PaddlerState::OnOrderUpdated);
    _providerEvents += _ordersProvider->OrderSkippedEvent.Subscribe(this, &PaddlerState::OnOrderSkipped);
    _providerEvents += _ordersProvider->OrderCompletedEvent.Subscribe(this, &PaddlerState::OnOrderCompleted);
    // The trait belongs to the shared config: the lens finds this paddler only while a customer waits.
    if (const auto lens = Parent()->TryGetTrait<IAvailableForLensTrait>())
      lens->Initialize(Bind(this, [this] { return _view->IsStanding(); }));
  }

  void OnExit() override {
    _arrived = {};
    // The order handlers use _bubblePresenter without a check, so their events end before the
    // presenters are disposed of.
    _providerEvents.Clear();
    if (const auto parent = Parent())
      if (const auto lens = parent->TryGetTrait<IAvailableForLensTrait>()) lens->Release();
    DisposeAll(_popupPresenter, _bubblePresenter);
    // The field is emptied before Dispose runs, so a call to CurrentOrder or OnLevelIncreased
    // during it finds null and not a half-disposed controller.
    if (_ordersController) std::exchange(_ordersController, nullptr)->Dispose();
  }

  void InitializeController() {
    const auto data = New<PaddlerOrderControllerData>();
    data->ConnectServices(_ordersProvider, Model()->Orders());
    data->CustomerConfigs = {Config().CustomerConfig()};
    data->OrdersLevelConfig = Config().OrdersLevelConfig();
    data->SendClip = Config().SendClip();
    data->ProcessAttachments =
        Bind(this, [this](const ConsumableAttachments& attachments, const std::string& source,
                          const ConsumableChangeReason& reason) { ProcessAttachments(attachments, source, reason); });
    data->GetCustomerPosition = Bind(this, [this] { return _view->WorldPosition(); });
    _ordersController = New<PaddlerOrderController>(Parent(), Config().OrderType(), data);
    _ordersController->Start().Forget();
  }

  void InitializeView() {
    // Setup has to come before Arrive: it picks the animations Arrive plays, and it hides the
    // figure that Arrive shows.
    _view->Setup(Config().OrderType());
    CompositeDisposable += _view->ClickEvent().Subscribe(this, &PaddlerState::OnClick);
    _arrived = _view->OnArrivedEvent.Subscribe(this, &PaddlerState::OnArrived);
    CompositeDisposable += _view->OnDepartedEvent.Subscribe(this, &PaddlerState::Deselect);
    if (const auto order = CurrentOrder(); order && order->State() == OrderState::Idle) {
      _view->Arrive();
      PlaySound(Config().ArriveAwayClip());
    }
  }

  void CreatePopupPresenter() {
    const auto popup = New<CustomerOrderPopupModel>();
    const Ref<PaddlerOrderController> controller = _ordersController;
    popup->GetOrder = [controller] { return controller->CurrentOrder; };
    popup->CompleteOrder = [controller](std::string orderId, Action onComplete, Action onFailure) {
      controller->CompleteOrder(orderId, std::move(onComplete), std::move(onFailure));
    };
    popup->SkipOder = [controller](std::string orderId) { controller->SkipOrder(orderId); };
    _popupPresenter = New<SimpleUiElementPresenter<CustomerOrderPopupModel>>(popup);
  }

  void CreateBubblePresenter() {
    const auto bubble = NewBubbleModel<TailBubbleModel>(_view, PivotType::Top);
    // Looked up at each call, so one bubble model serves order after order. Just the first
    // required item counts: an order for three kinds of goods shows the icon of the first. No
    // order, no items or no config gives no icon.
    bubble->GetIcon = Bind(this, [this]() -> Ref<Sprite> {
      const auto order = CurrentOrder();
      if (!order || order->RequiredItems().empty()) return nullptr;
      const auto& config = order->RequiredItems().front().ItemConsumableConfig;
      return config ? config->Icon() : nullptr;
    });
    bubble->Action = Bind(this, &PaddlerState::OnBubbleClicked);
    _bubblePresenter = New<SimpleUiElementPresenter<TailBubbleModel>>(bubble);
  }

  void OnArrived() {
    _bubblePresenter->ShowTarget();
    Message::Other::PaddlerArrive::Publish(Model());
  }

  void OnBubbleClicked() { PerformClickCommand{.View = _view}.Execute().Forget(); }

  // A tap while the paddler comes or goes selects nothing: its outline would stay on the empty water.
  void OnClick() {
    if (!_view->IsStanding()) return Deselect();
    ServeTap().Forget();
  }

  void Deselect() {
    if (const auto interaction = Session::Provider::TryGet<IInteractionProvider>())
      interaction->Deselect(Model()->ItemId());
  }

  Task<> ServeTap() {
    if (const auto& condition = Config().Condition()) {
      // The check may take time. If the state was left meanwhile, the popup presenter is already
      // disposed of, so the tap is dropped.
      const auto result = co_await condition->Check(true, false);
      if (!IsEntered() || !result.Result) co_return;
    }
    PlaySound(Config().ClickClip());
    // Read after the check, so the popup opens for the order that is current now, not the one at
    // the time of the tap.
    if (const auto order = CurrentOrder(); order && order->State() == OrderState::Idle)
      _popupPresenter->ShowTarget();
    else
      Log::Error(Format("[Orders|{0}] {1} OnClick no orders", EnumName(Config().OrderType()), "PaddlerState"));
  }

  // The provider reports orders of other types too, so each order handler asks this first. A null
  // order counts as not its own.
  bool IsOwn(const Ref<IOrder>& order) const { return order && order->GetOrderType() == Config().OrderType(); }

  void OnOrderUpdated(Ref<IOrder> order) {
    if (!IsOwn(order)) return;
    _bubblePresenter->UpdateTarget();
    // An order exchanged while the paddler stands changes the bubble and leaves the figure where
    // it is; the arrival plays for an idle order that finds it not standing.
    if (order->State() == OrderState::Idle && !_view->IsStanding()) {
      _view->Arrive();
      PlaySound(Config().ArriveAwayClip());
    }
  }

  void OnOrderCompleted(Ref<IOrder> order) {
    if (!IsOwn(order)) return;
    PlaySound(Config().ArriveAwayClip());
    ShowDropDownAnimation(order->RequiredItems());
    _view->Depart();
    _bubblePresenter->HideTarget();
    Model()->SetFlashState(Config().FlashStates().No);
    SaveModel();
    Message::Ui::Pointer::Simple::Hide::Publish(Config().HidePointerAlias());
  }

  // Unlike a completed order, a skipped one drops no goods, leaves the flash state alone, doesn't
  // save the model here and doesn't hide the pointer.
  void OnOrderSkipped(Ref<IOrder> order) {
    if (!IsOwn(order)) return;
    PlaySound(Config().ArriveAwayClip());
    _view->Depart();
    _bubblePresenter->HideTarget();
  }

  void OnLevelIncreased() {
    if (_ordersController) _ordersController->TryAddOrders().Forget();
  }

  Ref<PaddlerOrderController> _ordersController;
  Ref<IOrdersProvider> _ordersProvider;
  Ref<IUiElementPresenter> _popupPresenter;
  Ref<IUiElementPresenter> _bubblePresenter;
  Subscriptions _providerEvents;
  Subscription _arrived;
};

std::vector<std::string> PaddlerStateConfig::Validate() const {
  if (!_customersConfig) return {"_customersConfig: a paddler needs the customers whose orders it brings"};
  return {};
}

Ref<IState> PaddlerStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<PaddlerState>(model, item);
}

namespace {

// A paddler's orders travel with its record. While the quest that introduces the paddlers runs, they cannot be
// skipped.
class PaddlerLocationItemMigrationData final : public OrdersMigrationData {
public:
  Ref<LocationItemModel> MigrateFrom(uint32_t itemId, const Ref<OldLocationItemModel>& legacy,
                                     const Ref<IPipe>& pipe) override {
    const auto model = OrdersMigrationData::MigrateFrom(itemId, legacy, pipe);
    if (!model) return model;
    const bool canSkip = !IsPaddlerQuestStarted();
    // The flag is overwritten both ways: with the quest started each order gets false, otherwise
    // true, whatever the base migration set. Null entries are passed over.
    for (const Ref<Order>& order : model->orders)
      if (order) order->CanSkip = canSkip;
    return model;
  }

private:
  // A missing quests model or quest entry counts as not started, which leaves the orders open to
  // skipping. The quests therefore have to be in the profile before the paddler's item is
  // migrated. For example, the state "started" gives true, and any other text gives false.
  static bool IsPaddlerQuestStarted() {
    const auto quests = ProfileServiceUtility::GetModel<IQuestsModel>();
    if (!quests) return false;
    for (const auto& [uid, quest] : quests->Entries())
      if (uid == "main:10_paddler") return quest.IsObject() && quest.Get<std::string>("state") == "started";
    return false;
  }
};

}  // namespace

Ref<BaseLocationItemMigrationData> PaddlerLocationItemConfig::CreateMigrationData() const {
  return New<PaddlerLocationItemMigrationData>();
}

Task<> PlayerPaddlerStateDecorator::Enter() {
  co_await BasePlayerStateDecorator::Enter();
  const auto view = As<PaddlerView>(View());
  if (!view) co_return;
  const auto types = view->CustomerTypes();
  if (types.empty()) co_return;
  // The counter is shared by all these decorators and moves on before it is used: with three
  // customers the picks run 1, 2, 0, 1. The check for an empty list above also keeps the modulo
  // from dividing by zero.
  ++_previousSelectedCustomer;
  view->Setup(types.at(_previousSelectedCustomer % types.size()));
  // Setup hides the figure, so Stand has to follow to show it; no arrival is played here.
  view->Stand();
}

REGISTER_CHECKED_STORED(PaddlerStateConfig);
REGISTER_CHECKED_STORED(PaddlerLocationItemConfig);
REGISTER_STORED(PlayerPaddlerStateDecoratorConfig);

}  // namespace Tidewell
