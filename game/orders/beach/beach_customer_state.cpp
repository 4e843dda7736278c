#include "game/orders/beach/beach_customer_state.h"

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/render/sprite.h"
#include "game/core/collections/random_picks.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/states/base_state.h"
#include "game/orders/beach/beach_customer_view.h"
#include "game/orders/beach/beach_order_controller.h"
#include "game/orders/beach/beach_order_meta.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/configs/orders_gift_config.h"
#include "game/orders/configs/orders_level_config.h"
#include "game/orders/model/used_predefined_orders_model.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/old_location_item_model.h"
#include "game/profile/migration/items/location_item_migration_data.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/ui/framework/queue/player_work.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {
namespace {

std::optional<BeachCustomerSubState> ParseSubState(std::string_view text) {
  for (const BeachCustomerSubState value : EnumValues<BeachCustomerSubState>())
    if (EqualsIgnoreCase(EnumName(value), text)) return value;
  return std::nullopt;
}

Ref<BeachOrderMeta> LegacyMetadata(const std::string& uid) {
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  if (!state) return nullptr;
  if (uid == BeachOrderController::BEACH_GUY) return state->BeachGuyMetadata<BeachOrderMeta>();
  if (uid == BeachOrderController::BEACH_GIRL) return state->BeachGirlMetadata<BeachOrderMeta>();
  return nullptr;
}

}  // namespace

// A customer's visit: the state owns its view, its orders and the eight sub-states, and stores which one is current.
class BeachCustomerState final : public BaseState<BeachCustomerStateConfig, BeachCustomerView> {
  Task<> OnEnter() override {
    // The record was converted from the legacy metadata and written back: now the metadata can go.
    if (const auto legacy = LegacyMetadata(Model()->Uid())) legacy->Clear();
    _ordersManager = co_await Session::Provider::RunAndGet<IOrdersProvider>();
    if (!IsEntered()) co_return;
    _view->InitializeCustomer();
    CompositeDisposable += _view->ClickEvent().Subscribe(this, &BeachCustomerState::OnViewClick);
    CreateController();
    InitializeSubStates();
    StartController().Forget();
  }

  void OnExit() override {
    _controllerEvents.Clear();
    for (const auto& subState : std::exchange(_subStates, {})) subState->Dispose();
    _currentSubState = nullptr;
    if (_ordersController) std::exchange(_ordersController, nullptr)->Dispose();
  }

  std::string LogPrefix() const { return Format("[Orders|{0}]", EnumName(Config().OrderType())); }

  void CreateController() {
    const auto data = New<BeachOrderControllerData>();
    data->ConnectServices(_ordersManager, Model()->Orders());
    data->GetGiftCounter = Bind(this, [this](const std::string&) { return GetGiftCounter(); });
    data->SetGiftCounter = Bind(this, [this](const std::string&, int count) { SetGiftCounter(count); });
    data->CustomerConfigs = Config().CustomerConfigs();
    data->OrdersLevelConfig = Config().OrdersLevelConfig();
    data->OrdersGiftConfig = Config().OrdersGiftConfig();
    data->TimeCostsConfig = Config().TimeCostsConfig();
    data->EatingDuration = Config().EatingDuration();
    data->SendClip = Config().SendClip();
    data->ProcessAttachments = Bind(this, [this](const ConsumableAttachments& attachments, const std::string& source,
                                                 const ConsumableChangeReason& reason) {
      if (source != BeachOrderController::CHAIN_GIFT_SOURCE) return ProcessAttachments(attachments, source, reason);
      SayWhatTheGiftHeld(attachments);
      ProcessNamedAttachments(attachments, source, reason);
    });
    data->GetCustomerPosition = Bind(this, [this] { return _view->WorldPosition(); });
    _ordersController = New<BeachOrderController>(Parent(), Config().OrderType(), data);
    _controllerEvents += _ordersController->OrderCreatedEvent.Subscribe(this, &BeachCustomerState::OnOrderCreated);
    _controllerEvents +=
        _ordersController->CompletedOrderExpiredEvent.Subscribe(this, &BeachCustomerState::OnEatingCompleted);
    _controllerEvents += _ordersController->CompleteOrderEvent.Subscribe(this, &BeachCustomerState::OnStartEating);
  }

  // The first sub-state is current before any order exists. A customer restored without orders in hand, whose record
  // holds orders already, would otherwise wait for an order-created event that never comes.
  Task<> StartController() {
    const Ref<BeachOrderController> controller = _ordersController;
    co_await controller->Start();
    if (!IsEntered() || controller != _ordersController || !_currentSubState) co_return;
    if (_currentSubState->SubState() == BeachCustomerSubState::NoOrder && !controller->NextOrders.empty())
      _currentSubState->OnOrderCreated(controller->NextOrders.front());
    else
      _currentSubState->OnOrdersChanged();
  }

  // The gift's gains fly to counters that do not all say what they are (a booster's does not), and its diamonds to one
  // that the player may not watch: a line over the guest names all that the gift held.
  void SayWhatTheGiftHeld(const ConsumableAttachments& gift) const {
    const std::string gains = EffectUtility::InWords(gift);
    if (gains.empty() || !View()) return;
    // Asked for before the grant, whose experience may bring a gift or a level that would end the line unread.
    ShowFlyingTextCommand(View(), "beach.gift.opened", false, {ValuePair("goods", gains)})
        .HeldUntilRead(std::make_shared<const LineBeingRead>())
        .Execute()
        .Forget();
  }

  void InitializeSubStates() {
    const auto context = New<BeachCustomerStateContext>();
    context->View = _view;
    context->OrderController = _ordersController;
    context->SwitchState = Bind(this, [this](BeachCustomerSubState next) { SwitchSubState(next).Forget(); });
    context->CurrentSubState =
        Bind(this, [this] { return _currentSubState ? _currentSubState->SubState() : BeachCustomerSubState::NoOrder; });
    context->GetGiftCounter = Bind(this, &BeachCustomerState::GetGiftCounter);
    context->SetGiftCounter = Bind(this, &BeachCustomerState::SetGiftCounter);
    context->Config = &Config();
    context->Model = Model();
    context->LocationItem = Parent();
    context->SpeedupBoosterUid = BoosterUtility::GetConsumableBoosterUid(*Parent());
    _subStates = CreateBeachSubStates(context);
    SwitchSubState(RestoredSubState()).Forget();
  }

  BeachCustomerSubState RestoredSubState() {
    const std::string& stored = Model()->SubState();
    if (stored.empty()) return BeachCustomerSubState::NoOrder;
    const auto parsed = ParseSubState(stored);
    if (!parsed) {
      Log::Error(Format("{0} InitializeSubStates: unknown state {1}", LogPrefix(), stored));
      return BeachCustomerSubState::NoOrder;
    }
    if (*parsed == BeachCustomerSubState::ReadyOnBike && GetGiftCounter() >= Config().MaxOrdersQuantity())
      return BeachCustomerSubState::EatingDone;
    if (*parsed == BeachCustomerSubState::Eating) RepairEatingWithoutDeadline();
    return *parsed;
  }

  // A customer stored as eating whose orders have no deadline eats the first open one, and is done at once.
  void RepairEatingWithoutDeadline() {
    const auto& orders = Model()->Orders();
    if (std::ranges::any_of(orders, [](const Ref<Order>& order) { return order && order->EndTime != 0; })) return;
    for (const Ref<Order>& order : orders)
      if (order && !order->Complete && !order->Skipped) {
        order->EndTime = ITimeService::Now().UnixSeconds();
        order->Complete = true;
        return;
      }
  }

  Ref<ISubState> Find(BeachCustomerSubState value) const {
    for (const auto& subState : _subStates)
      if (subState->SubState() == value) return subState;
    return nullptr;
  }

  // A switch asked for inside the entry of the next sub-state runs inside this one; whatever is current at the end is
  // what the record keeps.
  Task<> SwitchSubState(BeachCustomerSubState next) {
    const Ref<ISubState> target = Find(next);
    if (!target) co_return;
    Log::Info(Format("{0} SwitchSubState: {1} -> {2}", LogPrefix(),
                     _currentSubState ? EnumName(_currentSubState->SubState()) : std::string("-"), EnumName(next)));
    if (_currentSubState) _currentSubState->OnExit();
    _currentSubState = target;
    co_await target->OnEnter();
    if (!IsEntered() || !_currentSubState) co_return;
    co_await UpdateLocationItemSubStateCommand{.Item = Parent(), .SubState = EnumName(_currentSubState->SubState())}
        .Execute();
  }

  int GetGiftCounter() const { return Model()->CurrentOrderIndex(); }

  void SetGiftCounter(int count) {
    const auto record = As<LocationItemModel>(Model());
    if (!record) {
      Log::Error(Format("{0} SetGiftCounter invalid LocationItemModel object", LogPrefix()));
      return;
    }
    record->currentOrderIndex = count;
    SaveModel();
  }

  void OnOrderCreated(Ref<IOrder> order) {
    if (_currentSubState) _currentSubState->OnOrderCreated(order);
    if (_currentSubState) _currentSubState->OnOrdersChanged();
  }

  void OnEatingCompleted(Ref<IOrder> order) {
    if (_currentSubState) _currentSubState->OnEatingCompleted(order);
  }

  void OnStartEating(Ref<IOrder> order) {
    ShowDropDownAnimation(order->RequiredItems());
    if (_currentSubState) _currentSubState->OnStartEating();
  }

  void OnViewClick() {
    if (!_view->CanProcessClick() || !_currentSubState) return;
    _currentSubState->OnClick();
    PlaySound(Config().ClickClip());
  }

  Ref<BeachOrderController> _ordersController;
  Ref<IOrdersProvider> _ordersManager;
  Ref<ISubState> _currentSubState;
  std::vector<Ref<ISubState>> _subStates;
  Subscriptions _controllerEvents;
};

// The customer's icons and configs, and the customers it asks its orders of by type: each type it asks for must be one
// of theirs, or its seats would stay empty.
std::vector<std::string> BeachCustomerStateConfig::Validate() const {
  std::vector<std::string> asked;
  for (const bool firstArrive : {true, false})
    for (const int position : {0, 1})
      if (std::string id = BeachOrderController::CustomerId(_orderType, firstArrive, position);
          std::ranges::find(asked, id) == asked.end())
        asked.push_back(std::move(id));

  std::vector<std::string> problems;
  const auto required = [&problems](bool isSet, const char* field) {
    if (!isSet) problems.push_back(std::string(field) + " is not set");
  };
  required(_redSmileIcon != nullptr, "_redSmileIcon");
  required(_greenSmileIcon != nullptr, "_greenSmileIcon");
  required(!_customersConfigs.empty(), "_customersConfigs");
  required(_ordersLevelConfig != nullptr, "_ordersLevelConfig");
  required(_timeCostsConfig != nullptr, "_timeCostsConfig");
  required(_ordersGiftConfig != nullptr, "_ordersGiftConfig");
  for (const std::string& id : asked)
    if (std::ranges::none_of(_customersConfigs, [&id](const Ref<CustomerConfig>& customer) {
          return customer && std::ranges::find(customer->CustomerTypes, id) != customer->CustomerTypes.end();
        }))
      problems.push_back(Format("_customersConfigs: no customer is a \"{0}\", whose orders it asks for", id));
  return problems;
}

Ref<IState> BeachCustomerStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<BeachCustomerState>(model, item);
}

namespace {

// The legacy state texts of a customer, by the sub-state they stand for.
std::optional<BeachCustomerSubState> LegacySubState(std::string_view state) {
  using enum BeachCustomerSubState;
  static const std::vector<std::pair<std::string_view, BeachCustomerSubState>> table = {
      {"initial", NoOrder},
      {"no", NoOrder},
      {"first_arrive", ReadyOnBike},
      {"arrive", ReadyOnBike},
      {"ready", ReadyOnBike},
      {"on_bike", ReadyOnBike},
      {"on_deck_chair", Eating},
      {"on_deck_chair_second_state", Eating},
      {"on_bike_failed", Failed},
      {"failed_order", Failed},
      {"away", WaitingForCustomer},
      {"giving_reward", Gift},
      {"ready_on_chair", ReadyOnChair}};
  for (const auto& [legacy, subState] : table)
    if (legacy == state) return subState;
  return std::nullopt;
}

// A sub-state as an older version stored it: by its name, in its own case, or by its number.
std::optional<BeachCustomerSubState> LegacySubStateText(std::string_view text) {
  if (const auto named = ParseEnum<BeachCustomerSubState>(text)) return named;
  const auto number = ParseInteger(text);
  if (!number) return std::nullopt;
  for (const BeachCustomerSubState value : EnumValues<BeachCustomerSubState>())
    if (static_cast<int64_t>(value) == *number) return value;
  return std::nullopt;
}

// Turns a customer saved by an older version into its record: its visit and the order it was eating come from the
// metadata that the state kept at its root.
class BeachLocationItemMigrationData final : public LocationItemMigrationData {
public:
  explicit BeachLocationItemMigrationData(Ref<BeachLocationItemMigrationSettings> settings)
      : _settings(std::move(settings)) {}

  Ref<LocationItemModel> MigrateFrom(uint32_t itemId, const Ref<OldLocationItemModel>& legacy,
                                     const Ref<IPipe>& pipe) override {
    if (NeedsReset()) return GetResetLocationItemModel(legacy);
    const Ref<BeachOrderMeta> metadata = PreMigrationOrdersFrom(*legacy);
    const auto model = LocationItemMigrationData::MigrateFrom(itemId, legacy, pipe);
    if (!model) return model;
    MigrateSubStateFrom(*model, *legacy);
    MigrateEndTimeFrom(*model, *pipe);
    MigrateGiftCounterFrom(*model, *pipe);
    // The converted record must be stored before the metadata goes, or the next start would convert the old record
    // again without it; the customer's state removes the metadata once the record has been written back.
    if (metadata) model->NeedsWriteBack = true;
    model->row = Settings().Row();
    model->col = Settings().Column();
    return model;
  }

  Ref<OldLocationItemModel> MigrateTo(const Ref<LocationItemModel>& model) override {
    const auto legacy = LocationItemMigrationData::MigrateTo(model);
    if (!legacy) return legacy;
    legacy->Orders = MigrateOrdersTo(model->orders);
    if (const auto config = Config()) legacy->State = config->StartStateId();
    legacy->SubState = model->subState;
    legacy->Row = model->row;
    legacy->Column = model->col;
    return legacy;
  }

protected:
  Ref<LocationItemModel> CreateUnionSuperModel(const std::string&) override { return nullptr; }

  Ref<LocationItemModel> GetResetLocationItemModel(const Ref<OldLocationItemModel>& legacy) override {
    if (const auto used = ProfileServiceUtility::GetModel<IUsedPredefinedOrdersModel>()) used->Clear();
    const auto model = LocationItemMigrationData::GetResetLocationItemModel(legacy);
    if (model) model->subState = EnumName(BeachCustomerSubState::ReadyOnBike);
    return model;
  }

private:
  Ref<BeachOrderMeta> PreMigrationOrdersFrom(OldLocationItemModel& legacy) const {
    const Ref<BeachOrderMeta> metadata = LegacyMetadata(legacy.Uid());
    if (!metadata) return nullptr;
    const int64_t now = ITimeService::Now().UnixSeconds();
    const int64_t away = metadata->AwayTime();
    if (away > 0 && away < now) legacy.State = "failed_order";
    legacy.BuildTime = static_cast<uint32_t>(std::clamp<int64_t>(away, 0, UINT32_MAX));
    if (now < away) legacy.State = "ready_on_chair";
    if (now < metadata->ReturnTime()) {
      legacy.BuildTime = static_cast<uint32_t>(std::clamp<int64_t>(metadata->ReturnTime(), 0, UINT32_MAX));
      legacy.State = "away";
    }
    legacy.CurrentOrderIndex = metadata->CurrentOrderIndex();
    if (metadata->FeedTime() == 0) return metadata;

    const auto order = New<OldOrders>();
    order->Complete = true;
    order->Skipped = false;
    order->CanSkip = false;
    const int level = ConsumableUtility::GetConsumableCount("level");
    order->UserLevel = level > 0 ? level : 1;
    order->Customer = legacy.Uid() + (metadata->CurrentOrderIndex() != 0 ? "_hard" : "_easy");
    order->EndTime = metadata->FeedTime() + _settings->FeedTime();
    order->Gives["coins"] = metadata->Coins();
    order->Gives["exp"] = metadata->Exp();
    if (legacy.Orders.empty())
      legacy.Orders = {order};
    else
      legacy.Orders.front() = order;
    legacy.CurrentOrderIndex = metadata->CurrentOrderIndex();
    return metadata;
  }

  void MigrateSubStateFrom(LocationItemModel& model, const OldLocationItemModel& legacy) const {
    model.orders = MigrateOrdersFrom(legacy.Orders);
    std::optional<BeachCustomerSubState> subState = LegacySubState(legacy.State);
    if (!subState) subState = LegacySubStateText(legacy.SubState);
    // A name in another case, or none that the game knows (a number of none among them), is left for the customer's
    // state, which reads the one and reports the other before it starts the customer without orders.
    if (subState)
      model.subState = EnumName(*subState);
    else
      model.subState = legacy.SubState.empty() ? EnumName(BeachCustomerSubState::NoOrder) : legacy.SubState;
    if (const auto config = Config()) model.state = config->StartStateId();
  }

  static void MigrateEndTimeFrom(LocationItemModel& model, const IPipe& pipe) {
    const std::string& uid = model.uid;
    if (!pipe.IsPathExist(uid)) return;
    if (pipe.TryRead<int>(uid + ".currentOrderIndex").value_or(0) < 0) return;
    const auto read = [&](const char* key) { return pipe.TryRead<uint32_t>(uid + "." + key).value_or(0); };
    model.endTime = std::max({read("awayTime"), read("returnTime"), read("feedTime")});
  }

  static void MigrateGiftCounterFrom(LocationItemModel& model, const IPipe& pipe) {
    if (pipe.IsPathExist(model.uid))
      model.currentOrderIndex = pipe.TryRead<int>(model.uid + ".currentOrderIndex").value_or(0);
  }

  Ref<BeachLocationItemMigrationSettings> _settings;
};

}  // namespace

Ref<BaseLocationItemMigrationData> BeachCustomerLocationItemConfig::CreateMigrationData() const {
  return New<BeachLocationItemMigrationData>(_locationItemMigrationData);
}

Task<> PlayerBeachStateDecorator::Enter() {
  const auto view = As<BeachCustomerView>(View());
  if (!view) co_return;
  view->InitializeCustomer();
  switch (RandomIndex(3)) {
    case 0:
      view->TriggerSit();
      break;
    case 1:
      view->TriggerRelax();
      break;
    default:
      view->TriggerStand();
      break;
  }
}

REGISTER_CHECKED_STORED(BeachCustomerStateConfig);
REGISTER_STORED(BeachLocationItemMigrationSettings);
REGISTER_CHECKED_STORED(BeachCustomerLocationItemConfig);
REGISTER_STORED(PlayerBeachStateDecoratorConfig);

}  // namespace Tidewell
