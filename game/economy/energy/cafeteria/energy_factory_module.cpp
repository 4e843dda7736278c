/*
 * Keeps a board of orders that each turn an ingredient into energy power, with a wait before the
 * next order takes the slot. GetOrders loads the saved orders or generates new ones for the
 * player's level. Process either pays for an order and starts its wait or pays to end a wait, and
 * a timer regenerates the order when the wait runs out. The order objects keep their slots and are
 * refilled in place, so timers and callers can hold on to them. Changes are saved to the profile
 * before listeners hear of them.
 */
#include "game/economy/energy/cafeteria/energy_factory_module.h"

#include <ranges>

#include "base/math/scalar.h"
#include "base/text/format.h"
#include "game/core/collections/lists.h"
#include "game/core/collections/random_picks.h"
#include "game/core/global/global.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/energy/cafeteria/cafeteria_messages.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/profile/models/update_model_command.h"
#include "game/services/content/commands/consumable_config_commands.h"

namespace Tidewell {
namespace {

// Used for an ingredient that the level's power table does not list.
constexpr float DEFAULT_INGREDIENT_POWER = 5;
constexpr int MAX_TRY = 100;

auto ToList(const auto& range) { return std::vector(range.begin(), range.end()); }

void LogFailureOf(const char* operation, const char* what) {
  Log::Error(Format("[{}.{}] {}", TypeNameOf<EnergyFactoryModule>(), operation, what));
}

Task<bool> TryPay(SpendConsumablesCommand spend) { return SafeAwait(spend.Execute(), {}, LogFailure::No); }

}  // namespace

Task<> EnergyFactoryModule::OnInitialize() {
  _firstLaunch = Message::Location::FirstLaunch::Subscribe(this, &EnergyFactoryModule::FollowStartingLevel);
  return {};
}

void EnergyFactoryModule::OnRelease() {
  _firstLaunch.Reset();
  _generatedBeforeStart.clear();
  // Ends the payments and ingredient loads that wait on this token. The source is not renewed, so
  // a released module is not started again; EnergyProvider builds a new one for each run.
  _lifetime.Cancel();
  _timers.ReleaseTimers();
  _currentOrders.clear();
}

bool EnergyFactoryModule::IsAnyReady() const {
  return std::ranges::any_of(_currentOrders, [](const Order& order) { return order->IsReady(); });
}

Task<EnergyFactoryOrders> EnergyFactoryModule::GetOrders() {
  // Those who hear the announcement of a load ask for the orders in turn, and must not start another.
  if (_ordersTask) {
    co_await _ordersTask->GetTask();
    co_return _currentOrders;
  }
  // Has to be set before LoadOrders is called, since the load itself publishes the orders and a
  // listener may call back in here.
  const TaskSource<> loaded = _ordersTask.emplace();
  const Task<> load = LoadOrders();
  // This await holds a failure back, so that the waiting callers are let go and the source is
  // cleared in either case. The second await below then hands the failure to the caller who
  // started the load.
  co_await SafeAwait(load, _lifetime.Token(), LogFailure::No);
  loaded.Complete();
  _ordersTask.reset();
  co_await load;
  co_return _currentOrders;
}

Task<> EnergyFactoryModule::LoadOrders() {
  const auto stored = ProfileServiceUtility::GetModel<IEnergyFactoryModel>()->GetOrders();
  // Decided before the first order is added, because after that the board is no longer empty.
  const bool newBoard = stored.empty() && _currentOrders.empty();
  if (newBoard) co_await AddFirstOrder();
  // Starts at the current size, so a load that stopped halfway is continued and a full board gets
  // nothing new. With two saved orders and an empty board, slots 0 and 1 come from the profile and
  // slots 2 to 5 are generated.
  for (size_t slot = _currentOrders.size(); slot < ORDERS_COUNT; ++slot) {
    if (slot < stored.size()) {
      co_await AddOrder(stored.at(slot));
      continue;
    }
    // Without a level config the slot still gets a default record, so the board reaches its full
    // size.
    co_await AddOrder(GenerateOrderData("GenerateOrderModel").value_or(EnergyFactoryOrderData{}));
    if (newBoard && !_startingLevelFollowed) _generatedBeforeStart.push_back(_currentOrders.back());
  }

  // Done by the first load alone; later waits get their timer in Cook. An order with a buy time
  // that no longer waits ran out while nobody was counting, so it is replaced here. The loop walks
  // a copy because RegenerateOrder suspends and the board may be cleared meanwhile.
  if (!std::exchange(_ordersTimersCreated, true))
    for (const Order& order : EnergyFactoryOrders(_currentOrders)) {
      if (order->IsWaiting())
        CreateTimer(order);
      else if (order->Data.BuyTime != 0)
        co_await RegenerateOrder(order);
    }
  UpdateOrders();
}

Task<> EnergyFactoryModule::AddFirstOrder() {
  const EnergyFactoryOrderItem& first = _config->FirstOrderItem();
  // If nothing is added here, LoadOrders generates slot 0 like the others.
  if (!first._ingredient.IsSet()) co_return;
  const auto ingredient = co_await TryLoadConfigCommand<ItemConsumableConfig>(first._ingredient).Execute();
  if (!ingredient) co_return;
  co_await AddOrder({first._uid, first._power, ingredient->Uid(), first._ingredientCount});
  // Hands out exactly the amount that the first order asks for, so that it can be cooked at once.
  co_await AddConsumablesCommand{.Consumables = {{ingredient, first._ingredientCount}}}.Execute();
}

// A new player's town, and so its cafeteria, stands before the starting goods are granted: the orders that were made
// for the level until then are made again for the level the player starts at, one after another as a load makes
// them, each finding what the ones made before it ask for and are called.
Task<> EnergyFactoryModule::FollowStartingLevel(Message::Location::FirstLaunch launch) {
  if (launch.LocationUid != Global::TOWN_LOCATION_UID) co_return;
  // A load under way may still be adding to the list, and its orders must be remade too.
  if (_ordersTask) co_await _ordersTask->GetTask();
  _startingLevelFollowed = true;
  // A cooked order keeps its wait. Its successor is generated when the wait ends, for the level of
  // that time.
  std::erase_if(_generatedBeforeStart, [](const Order& order) { return order->Data.BuyTime != 0; });
  while (!_generatedBeforeStart.empty()) {
    const Order order = _generatedBeforeStart.front();
    // The order leaves the list only after it is remade, so its old ingredient and name do not
    // restrict its own new ones. On a board of six with five listed, the first is compared with
    // one order, the next with two, and so on.
    co_await RegenerateOrder(order);
    std::erase(_generatedBeforeStart, order);
  }
}

bool EnergyFactoryModule::CountsOnTheBoard(const Order& order) const {
  return std::ranges::find(_generatedBeforeStart, order) == _generatedBeforeStart.end();
}

Task<> EnergyFactoryModule::AddOrder(EnergyFactoryOrderData data) {
  const auto order = New<IEnergyFactoryOrderModel>(_diamondTimeCosts, _config->OrderTimeout());
  co_await Fill(order, std::move(data));
  // Joins the board only once Fill is done, so a Fill that fails leaves no half-made slot behind.
  _currentOrders.push_back(order);
}

// The order is taken by value, which keeps it alive across the await even if the board is cleared
// in the meantime.
Task<> EnergyFactoryModule::Fill(Order order, EnergyFactoryOrderData data) {
  order->Data = data;
  order->DishPicture = _config->GetDishPicture(data.Ingredient);
  order->DishNameKey = _config->GetDishNameKey(data.Ingredient, data.Uid, NamesBesides(order));
  const auto load = TryLoadConsumableConfigCommand<ItemConsumableConfig>(data.Ingredient).Execute();
  order->IngredientConfig = co_await load.WithToken(_lifetime.Token());
}

// The names of the dishes on the board, but for the one of that slot.
std::vector<TextKey> EnergyFactoryModule::NamesBesides(const Order& slot) const {
  std::vector<TextKey> names;
  for (const Order& order : _currentOrders)
    if (order != slot && CountsOnTheBoard(order)) names.push_back(order->DishNameKey);
  return names;
}

// Draws a dish for its uid and power, draws the ingredient independently of it, and derives the
// amount from the two. When it returns nothing, LoadOrders falls back to a default record and
// RegenerateOrder leaves the old order in place.
std::optional<EnergyFactoryOrderData> EnergyFactoryModule::GenerateOrderData(const char* caller) const {
  const auto menu = _config->CreateLevelsData(_levelProvider->LevelCount());
  if (!menu || menu->LevelItems.empty() || menu->RandomItems.empty()) {
    LogFailureOf(caller, "No energy factory level config!");
    return std::nullopt;
  }
  const auto dish = GetRandom(ToList(menu->LevelItems | std::views::values));

  EnergyFactoryOrderData order{.Uid = dish._uid,
                               .Power = RandomInRange(dish._minPower, dish._maxPower + 1),
                               .Ingredient = PickIngredient(*menu)};
  const auto worth = menu->PowerItems.find(order.Ingredient);
  const float unitPower = worth == menu->PowerItems.end() ? DEFAULT_INGREDIENT_POWER : worth->second;
  // Power 12 at 5 a unit is 2.4, so 2 units. Power 2 is 0.4, which rounds to 0 and is raised to 1,
  // so that no generated order is free.
  order.IngredientCount = std::max(1, RoundToInt(static_cast<float>(order.Power) / unitPower));
  return order;
}

// One that no order asks for yet, if that can be found.
std::string EnergyFactoryModule::PickIngredient(const EnergyFactoryLevelsData& menu) const {
  // Both lists walk the same map, so each weight stands at the index of its ingredient.
  const auto candidates = ToList(menu.RandomItems | std::views::keys);
  const auto weights = ToList(menu.RandomItems | std::views::values);
  std::string pick;
  const auto asksForPick = [&](const Order& order) {
    return CountsOnTheBoard(order) && order->Data.Ingredient == pick;
  };
  // After MAX_TRY draws the last one is kept even if it is taken, so a short menu repeats an
  // ingredient instead of looping forever. An order being regenerated still holds its old data
  // here, so its last ingredient is normally avoided as well.
  for (int attempt = 0; attempt < MAX_TRY; ++attempt) {
    pick = GetRandom(candidates, weights);
    if (std::ranges::none_of(_currentOrders, asksForPick)) break;
  }
  return pick;
}

Task<bool> EnergyFactoryModule::Process(Order order, bool spendDiamondsConfirmed) {
  if (!order) {
    LogFailureOf("ProcessOrder", "No order model to buy!");
    co_return false;
  }
  bool buysWithoutAsking = spendDiamondsConfirmed;
  if (order->IsWaiting()) {
    if (!co_await PayToSkipWait(order)) co_return false;
    // Still waiting: the diamonds bought the next order at once. Otherwise the wait ran out during the payment, and
    // what they paid for is the dish of the order that is open now. The price confirmed was the wait's, so what that
    // order lacks is offered at its own price.
    if (order->IsWaiting()) {
      co_await RegenerateOrder(order);
      Announce(order);
      co_return false;
    }
    buysWithoutAsking = false;
  }
  if (!co_await Cook(order, buysWithoutAsking)) co_return false;
  // Cook sets the buy time but does not save it; this call does.
  Announce(order);
  co_return true;
}

Task<bool> EnergyFactoryModule::PayToSkipWait(Order order) {
  const SpendConsumablesCommand spend{.ConsumableUid = Global::Config::Consumable::GetDiamondConfig()->Uid(),
                                      .ConsumableCount = order->DiamondPrice(),
                                      .SpendReason = "cafeteria_speedup"};
  return TryPay(spend).WithToken(_lifetime.Token());
}

Task<bool> EnergyFactoryModule::Cook(Order order, bool spendDiamondsConfirmed) {
  // A copy, because the order can be refilled while the load or the payment is suspended. The
  // amount paid and the message published then describe the same order.
  const EnergyFactoryOrderData data = order->Data;
  const auto ingredient = co_await TryLoadConsumableConfigCommand<ItemConsumableConfig>(data.Ingredient).Execute();
  if (!ingredient) {
    Log::Error("[EnergyFactoryModule] can't load ingredient config '" + data.Ingredient + "' while cooking!");
    co_return false;
  }
  // A player who has already agreed to spend diamonds is not shown the popup again.
  const SpendConsumablesCommand spend{.ConsumableUid = ingredient->Uid(),
                                      .ConsumableCount = data.IngredientCount,
                                      .SpendReason = "cafeteria_create_item",
                                      .DisablePopup = spendDiamondsConfirmed};
  if (!co_await TryPay(spend).WithToken(_lifetime.Token())) co_return false;

  // Buy sets the time from which CreateTimer works out the end of the wait, so it has to come
  // first.
  order->Buy();
  CreateTimer(order);
  Message::Cafeteria::Create::Publish(data.Power, data.Ingredient, data.IngredientCount);
  Message::Other::Event::Publish("CafeteriaEvent.CREATE_ITEM");
  co_return true;
}

Task<> EnergyFactoryModule::RegenerateOrder(Order order) {
  // Generated before anything is touched: without a level config the order keeps its data and its
  // timer.
  const auto next = GenerateOrderData("RegenerateOrder");
  if (!next) co_return;
  _timers.ReleaseTimer(order);
  co_await Fill(order, *next);
  Announce(order);
}

void EnergyFactoryModule::CreateTimer(const Order& order) {
  // RegenerateOrder takes its own reference to the order, as it releases the very timer that calls
  // it.
  _timers.Create(order, order->WaitingEndTime(), [this](const Order& due) { RegenerateOrder(due).Forget(); });
}

void EnergyFactoryModule::UpdateOrders() const {
  std::vector<EnergyFactoryOrderData> records;
  // Saved in board order, since LoadOrders reads the position back as the slot.
  for (const Order& order : _currentOrders) records.push_back(order->Data);
  ProfileServiceUtility::GetModel<IEnergyFactoryModel>()->UpdateOrders(records);
  Message::Cafeteria::Orders::Update::Publish(_currentOrders);
}

void EnergyFactoryModule::Announce(const Order& order) const {
  UpdateOrders();
  Message::Cafeteria::Orders::Changed::Publish(order);
}

}  // namespace Tidewell
