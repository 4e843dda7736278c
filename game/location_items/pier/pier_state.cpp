#include <algorithm>
#include <optional>

#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "game/core/global/global.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/traits/consumable_traits.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/level_commands.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/pier/pier_state_config.h"
#include "game/location_items/pier/pier_views.h"
#include "game/location_items/states/base_state.h"
#include "game/orders/boat/boat_orders_controller.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/configs/orders_gift_config.h"
#include "game/orders/configs/orders_level_config.h"
#include "game/orders/orders_messages.h"
#include "game/orders/pier/pier_popup_model.h"
#include "game/orders/popups/give_rewards_from_tool_box_popup.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/locations/gift_counter_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/player/add_level_up_rewards_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/ab_tests/ab_test_logic_service.h"
#include "game/services/ab_tests/updated_tutorial_ab_test_module.h"
#include "game/services/audio/audio_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

// The pier where the boat takes the orders' goods away and brings back what they pay. It also keeps the boat's
// record of the legacy layout, where the boat is an item of its own, up to date.
class PierState final : public BaseState<PierStateConfig, PierView> {
  Vector3 RewardsEmitter() const override {
    return _boatView && _boatView->RewardsEmitter() ? _boatView->RewardsEmitter()->Position()
                                                    : BaseState::RewardsEmitter();
  }

  Task<> OnPrepare() override {
    _view = co_await CreateView<PierView>(Config().ViewReference());
    _boatView = co_await _view->CreateBoatView();
    const auto abTests = Session::Service::TryGet<IAbTestLogicService>();
    _getRewardOnCompleteOrder = abTests && abTests->TryGetModule<IUpdatedTutorialAbTestModule>();
  }

  Task<> OnEnter() override {
    _levelConfig = Global::Config::Consumable::GetLevelConfig();
    _ordersManager = co_await Session::Provider::RunAndGet<IOrdersProvider>();
    if (!IsEntered()) co_return;
    GetOrAddSubModels();
    _boatView->OnAway = Bind(this, [this] { MigrateBoat(Config().FlashBoat().StateAway); });
    _boatView->OnCompleted = Bind(this, [this] { MigrateBoat(Config().FlashBoat().StateOrderCompleted); });
    _boatView->OnIdle = Bind(this, [this] { MigrateBoat(Config().FlashBoat().StateIdle); });
    CompositeDisposable += _ordersManager->OrderCreatedEvent.Subscribe(this, &PierState::OnOrderCreated);
    co_await InitializeController();
    if (!IsEntered()) co_return;
    _boatView->Setup(_ordersController, _getRewardOnCompleteOrder);
    _view->Setup(_ordersController);
    CompositeDisposable += _view->ClickEvent().Subscribe(this, &PierState::OnClick);
    CreatePopupModel();
    CompositeDisposable += Message::Other::UpdateConsumables::Subscribe(this, &PierState::OnConsumablesChanged);
    CompositeDisposable += Message::Orders::Boat::ScreenButtonClicked::Subscribe(this, &PierState::ShowPopup);
    CompositeDisposable += Message::Other::Event::Subscribe(this, &PierState::OnBoatEvent);
  }

  // Docked with the pay on board, the boat has the pier say so where the trade's hint rose, once the pier is in
  // sight: the pay waits there until the pier is tapped, and the boat's load alone is small beside the screen's
  // buttons and the bubbles that stand near it.
  void OnBoatEvent(const Message::Other::Event& event) {
    if (event.EventName != "client_arrived_orders_boat" || _getRewardOnCompleteOrder || _payDockedWaits) return;
    SayPayDocked().Forget();
  }

  // The boat docks whenever its trip ends, often while a popup is open (the level its last pay brought, say): over
  // the popup the line would stand on the popup's own words, and beneath it, it would fade unread. So it waits until
  // no popup shows or is due, and is said then if the pay still waits at a pier in sight.
  Task<> SayPayDocked() {
    const Ref<PierState> self(this);
    _payDockedWaits = true;
    while (IsEntered() && IsPopupShownOrDue()) co_await NextFrame(Session::Token());
    _payDockedWaits = false;
    if (!IsEntered() || !PayWaitsInSight()) co_return;
    ShowFlyingTextCommand(View(), "pier.pay_docked", false).Execute().Forget();
  }

  bool PayWaitsInSight() const {
    if (!_boatView->IsStanding() || !_ordersController->HasCompletedOrders()) return false;
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto camera = CameraUtility::WorldCamera();
    const auto board = _view->BoardBounds();
    return !(ui && ui->ElementIsShown<PierPopupModel>()) && camera && board &&
           GetWorldRect(*camera).Contains(board->Center());
  }

  // An order added since the entry (at a level-up, say) goes into the legacy record too, or the next entry, which
  // takes the orders from there, would replace it. The records are shared, so the order's later changes follow; the
  // command that creates it stores the whole record.
  void OnOrderCreated(Ref<IOrder> order) {
    if (_boat && order->GetOrderType() == OrderType::Boat) _boat->orders = Model()->Orders();
  }

  // The controller holds the item, which holds this state: both references go here.
  void OnDispose() override {
    if (_boatView) _boatView->Owner()->Destroy();
    _boatView = nullptr;
    if (const auto controller = std::exchange(_ordersController, nullptr)) controller->Dispose();
    _popupModel = nullptr;
  }

  Task<> InitializeController() {
    auto data = New<BoatOrdersControllerData>();
    data->ConnectServices(_ordersManager, Model()->Orders());
    data->GetGiftCounter = [](const std::string&) {
      const auto counter = ProfileServiceUtility::GetModel<IGiftCounterModel>();
      return counter ? counter->GetGiftCount() : 0;
    };
    data->SetGiftCounter = [](const std::string&, int value) {
      UpdateModelCommand<IGiftCounterModel>(
          [value](const Ref<IGiftCounterModel>& counter) { counter->SetGiftCount(value); })
          .Execute()
          .Forget();
    };
    data->CustomerConfigs = Config().CustomersConfig();
    data->OrdersLevelConfig = Config().OrdersLevelConfig();
    data->TimeCostsConfig = Config().TimeCostsConfig();
    data->OrdersGiftConfig = Config().OrdersGiftConfig();
    data->GiftClip = Config().GiftClip();
    data->ArriveAwayClip = Config().ArriveAwayClip();
    data->BenefitBoosterKind = Config().BenefitBoosterKind();
    data->ProcessAttachments =
        Bind(this, [this](const ConsumableAttachments& attachments, const std::string& source,
                          const ConsumableChangeReason& reason) { ProcessAttachments(attachments, source, reason); });
    data->GetCustomerPosition = Bind(this, [this] { return RewardsEmitter(); });
    _ordersController = New<BoatOrdersController>(Parent(), data);
    co_await _ordersController->Start();
  }

  void CreatePopupModel() {
    const auto popup = _popupModel = New<PierPopupModel>();
    const Ref<BoatOrdersController> controller = _ordersController;
    // A popup that outlives this state (a new look of the pier or its boat makes the state again) finds no boat.
    popup->CanTrade = Bind(this, [this] { return _boatView && _boatView->IsStanding(); });
    popup->GetOrders = [controller] { return controller->GetOrders(); };
    popup->CompleteOrder = Bind(this, &PierState::CompleteOrder);
    popup->CompleteOrderWithFreeBooster = Bind(this, [this, uid = Config().CompleteOrderBoosterUid()](
                                                         std::string orderId, Action onComplete, Action onFailure) {
      _ordersController->CompleteOrderWithBooster(uid, orderId, TellPayComesWithBoat(std::move(onComplete)),
                                                  std::move(onFailure));
    });
    popup->SkipOder = [controller](std::string orderId) { controller->SkipOrder(orderId); };
    popup->SpeedUp = [controller](std::string orderId) { controller->SpeedUpOrder(orderId); };
    popup->SpeedUpBooster = [controller](std::string orderId, std::string boosterUid) {
      controller->SpeedUpOrderByBooster(orderId, boosterUid);
    };
    popup->GetTimeToArrival = Bind(this, &PierState::GetTimeToInterval);
    popup->GetSpeedUpCost = [costs = Config().TimeCostsConfig()](TimeSpan left) {
      return costs ? costs->GetCost(left) : 0;
    };
    popup->GetCustomerGiftsProgress = [controller](std::string customer) {
      const auto progress = controller->GetCustomerGiftProgress(customer);
      return std::pair{progress.OrdersToGetGift, progress.Counter};
    };
    popup->ClickClip = Config().ClickClip();
    popup->TradeClip = Config().TradeClip();
    popup->CompleteOrderBoosterUid = Config().CompleteOrderBoosterUid();
    popup->BenefitBoosterKind = Config().BenefitBoosterKind();
    popup->SpeedUpBoosterId = Config().SpeedUpBoosterUid();
    popup->LocationItemUid = Model()->Uid();
    popup->GiftToolsConsumables = GetGiftToolsConsumables();
  }

  // Until the boat is back at the pier.
  TimeSpan GetTimeToInterval() const { return _boatView ? _boatView->GetTimeToBoatArrival() : TimeSpan(); }

  std::vector<Ref<ItemConsumableConfig>> GetGiftToolsConsumables() const {
    std::vector<Ref<ItemConsumableConfig>> tools;
    if (const auto trait = Parent()->TryGetTrait<IConsumablesAttachmentTrait>())
      for (const auto& attachment : trait->Attachments()) tools.push_back(attachment->GetItemConsumableConfig());
    return tools;
  }

  // In the cohort that is paid at once, the boat pays an order as soon as it has left with the goods. Elsewhere the
  // pay stays on board until the pier or the boat is tapped once it is back, which the player is told as it sails.
  void CompleteOrder(std::string orderId, Action onComplete, Action onFailure) {
    if (!_getRewardOnCompleteOrder)
      return _ordersController->CompleteOrder(orderId, TellPayComesWithBoat(std::move(onComplete)),
                                              std::move(onFailure));
    Action payLater = Bind(this, [this, orderId, onComplete] {
      if (onComplete) onComplete();
      PayAfterDeparture(orderId).Forget();
    });
    _ordersController->CompleteOrder(orderId, std::move(payLater), std::move(onFailure));
  }

  // The hint rises from the pier, where the boat docks with the pay, which is taken with a tap on the pier once the
  // boat is back. The camera brings the board and the boat's berth clear of the screen's buttons only where they do
  // not stand so already: with both in view the map stays still, so that the next tap where the board was finds the
  // board there. The whole pier is too long to stand clear at every zoom, and what it would leave under the buttons
  // is its far end, where the boat leaves with the goods and comes back with the pay.
  Action TellPayComesWithBoat(Action onComplete) {
    return Bind(this, [this, onComplete = std::move(onComplete)] {
      if (onComplete) onComplete();
      if (const auto area = TapArea()) {
        std::vector<Rect> parts;
        if (const auto board = _view->BoardBounds()) parts.push_back(*board);
        if (const auto berth = _boatView->Bounds()) parts.push_back(*berth);
        Message::Camera::Position::FocusToRect::Publish(*area, false, false, std::move(parts));
      }
      SayPayComesWithBoat().Forget();
    });
  }

  // Said once the camera has brought the pier in: a line kept on the screen from a pier still out of sight would
  // ride away with the map as it moves, and rise from nowhere near the pier or off the screen.
  Task<> SayPayComesWithBoat() {
    const Ref<PierState> self(this);
    if (!co_await FocusCameraCommand::UntilCameraRests(Session::Token()) || !IsEntered()) co_return;
    ShowFlyingTextCommand(View(), "pier.pay_with_boat", false).Execute().Forget();
  }

  // Where the pier takes its taps, the moored boat with it.
  std::optional<Rect> TapArea() const {
    std::optional<Rect> area;
    if (const Ref<IView> view = View(); Alive(view))
      for (const auto& collider : view->Colliders())
        if (collider) area = area ? area->Union(collider->Bounds()) : collider->Bounds();
    return area;
  }

  Task<> PayAfterDeparture(std::string orderId) {
    co_await Delay(FromSeconds(_boatView->DepartDelay()));
    if (IsEntered()) _ordersController->OrderExpired(orderId).Forget();
  }

  void OnConsumablesChanged(const Message::Other::UpdateConsumables& message) {
    std::vector<int> levels;
    for (const auto& change : message.Consumables)
      if (change.Config && _levelConfig && change.Config->Uid() == _levelConfig->Uid())
        levels.push_back(change.CurrentCount);
    if (!levels.empty()) AddOrdersForLevels(levels.size()).Forget();
  }

  Task<> AddOrdersForLevels(size_t times) {
    for (size_t i = 0; i < times && IsEntered(); ++i) co_await _ordersController->TryAddOrders();
  }

  void OnClick() {
    PlayEffectCommand{Config().ClickClip()}.Execute().Forget();
    if (_boatView->IsStanding() && _ordersController->HasCompletedOrders())
      return _ordersController->ExpireCompletedOrders();
    ShowPopup();
  }

  void ShowPopup() const {
    if (_popupModel) ShowElementCommand(_popupModel, true).Execute().Forget();
  }

  void ProcessAttachments(const ConsumableAttachments& attachments, const std::string& sourceActionName,
                          const ConsumableChangeReason& reason) override {
    if (reason.ReasonType == ConsumableChangeReasonType::BoatGiftReceived)
      return GiveFromToolBox(attachments, sourceActionName, reason).Forget();
    ShowPay(attachments);
    Adding(attachments, sourceActionName, reason).Execute().Forget();
  }

  AddConsumablesCommand Adding(const ConsumableAttachments& attachments, const std::string& sourceActionName,
                               const ConsumableChangeReason& reason) const {
    AddConsumablesCommand add{
        .ChangeReason = reason, .SourceActionName = sourceActionName, .SourceObjectName = Model()->Uid()};
    for (const auto& attachment : attachments)
      add.Consumables.push_back({attachment->GetItemConsumableConfig(), attachment->Count()});
    return add;
  }

  // The boat's gift opens in its tool box, whose goods the counters hear of only as they fly out of it, as a bought
  // pack's do. From the box's showing until it is picked up they are owed: a session that ends on the box leaves them
  // to the next start's list of what is still the player's, rather than paid with nothing shown.
  Task<> GiveFromToolBox(ConsumableAttachments attachments, std::string sourceActionName,
                         ConsumableChangeReason reason) {
    const CancellationToken session = Session::Token();
    AddConsumablesCommand add = Adding(attachments, sourceActionName, reason);
    ConsumableCounts owed;
    for (const auto& [config, count] : add.Consumables)
      if (config && count > 0) owed.push_back({config->Uid(), count});
    co_await AddLevelUpRewardsCommand(std::move(owed), ToolBoxSource).Execute();
    if (session.IsCancelled()) co_return;

    const TaskSource<> pickedUp;
    const auto box = New<GiveRewardsFromToolBoxPopupModel>();
    box->PurchaseAttachments = AttachmentExtension::ToItemAttachments(attachments);
    box->TitleLocalizationKey = "competition_win_tile";
    box->PickUpPurchaseSource = pickedUp;
    // The goods are granted even when no box could be made to show them.
    if (co_await ShowElementCommand(box, true).Execute() && !co_await SafeAwait(pickedUp.GetTask(), session)) co_return;
    add.Silent = true;
    const ConsumableChanges changes = co_await PayOwedRewards(std::move(add), ToolBoxSource);
    if (!changes.empty()) Message::Other::UpdateConsumables::Publish(changes, reason);
  }

  inline static const RewardSource ToolBoxSource{"reward.from.tool_box"};

  // The pay flies from the boat. When the boat is off the screen, or the pier's popup covers it (an order filled
  // earlier is paid at the next trade), it flies over the interface from the spot of the screen nearest the boat.
  void ShowPay(const ConsumableAttachments& attachments) const {
    const Vector3 boat = RewardsEmitter();
    const auto camera = CameraUtility::WorldCamera();
    const auto ui = Session::Service::TryGet<IUiService>();
    const bool covered = ui && ui->ElementIsShown<PierPopupModel>();
    const Rect view = camera ? GetWorldRect(*camera) : Rect{};
    if (!camera || (!covered && view.Contains(boat.XY())))
      return EffectUtility::CreateDefaultConsumableEffects(boat, attachments, 0, 0.15f);
    const Vector2 margin = view.Size() * PayMargin;
    const Vector2 low = view.Min() + margin;
    const Vector2 high = view.Max() - margin;
    const Vector3 from{std::clamp(boat.X, low.X, high.X), std::clamp(boat.Y, low.Y, high.Y), boat.Z};
    EffectUtility::CreateDefaultConsumableEffectsOverlay(CameraUtility::GetWorldPositionFromWorldToUi(from),
                                                         attachments, 0, 0.15f);
  }

  // The share of the screen's width and height kept clear at its edges where the pay starts.
  static constexpr float PayMargin = 0.1f;

  // The legacy layout keeps the boat as an item of its own, with the orders in its record.
  void GetOrAddSubModels() {
    const auto& flash = Config().FlashBoat();
    if (!flash.IsValid()) return;
    const auto& parts = Model()->SubModels();
    const auto found =
        std::ranges::find_if(parts, [&](const Ref<LocationItemModel>& part) { return part->uid == flash.Uid; });
    if (found != parts.end()) {
      _boat = *found;
      _boat->col = flash.Column;
      _boat->row = flash.Row;
      Model()->SetOrders(_boat->orders);
      MigrateBoat(_boat->state);
      return;
    }
    _boat = New<LocationItemModel>(flash.ItemId);
    _boat->uid = flash.Uid;
    _boat->SetFlashUid(flash.Uid);  // Stored as an item of its own, under its own uid.
    _boat->IsSubModel = true;
    _boat->col = flash.Column;
    _boat->row = flash.Row;
    Model()->UpdateSubModel(_boat);
    MigrateBoat(flash.StateDefault);
  }

  void MigrateBoat(std::string state) {
    if (!_boat) return;
    _boat->state = std::move(state);
    _boat->orders = Model()->Orders();
    Model()->UpdateSubModel(_boat);
    SaveModel();
  }

  Ref<BoatView> _boatView;
  Ref<IOrdersProvider> _ordersManager;
  Ref<BoatOrdersController> _ordersController;
  Ref<PierPopupModel> _popupModel;
  Ref<IConsumableConfig> _levelConfig;
  Ref<LocationItemModel> _boat;
  bool _getRewardOnCompleteOrder = false;
  bool _payDockedWaits = false;
};

Ref<IState> PierStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<PierState>(model, item);
}

REGISTER_STORED(PierStateConfig);

}  // namespace Tidewell
