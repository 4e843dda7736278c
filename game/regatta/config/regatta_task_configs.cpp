/*
 * Turns a wanted difficulty into a concrete regatta task and answers, for a task on the board,
 * what counts its steps and which item of the town it depends on. CreateBaseTask divides the
 * difficulty into a number of steps through the virtual CalculateNumber, then derives the real
 * difficulty back from that number; derived configs add a duration and, for goods, a weighted
 * choice of the good. Initialize has to finish first, because the item lookups read the required
 * item it loads. IsLocked builds on the virtual TryGetLocationItem, so overriding the lookup
 * changes the lock as well.
 */
#include "game/regatta/config/regatta_task_configs.h"

#include <cmath>

#include "base/diagnostics/errors.h"
#include "base/text/text.h"
#include "engine/render/sprite.h"
#include "game/commerce/bank/discount/i_beginner_discount_provider.h"
#include "game/core/collections/random_picks.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/fields/crop_consumable_config.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/states/state.h"
#include "game/mine/mine_triggers.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/triggers/consumable_change_trigger.h"
#include "game/narrative/triggers/contract_triggers.h"
#include "game/narrative/triggers/event_trigger.h"
#include "game/narrative/triggers/market_triggers.h"
#include "game/orders/narrative/order_nodes.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/logic/regatta_task_trait.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/content/commands/load_commands.h"

namespace Tidewell {

namespace {

// Triggers that tasks make are subscribed before the task is handed them.
Ref<ITrigger> Initialized(Ref<ITrigger> trigger) {
  if (trigger) trigger->Initialize();
  return trigger;
}

Ref<IRegattaTaskTrait> TraitOf(const Ref<BaseLocationItemConfig>& config) {
  return config ? config->TryGetTrait<IRegattaTaskTrait>() : nullptr;
}

// An item serves now when its trait asks no state, or names the one it is in.
bool IsUsable(const Ref<ILocationItem>& item) {
  // An item without the trait counts as usable. When the trait does name a state, an item with no
  // active state is not usable.
  const Ref<IRegattaTaskTrait> trait = TraitOf(item->Config());
  if (!trait || trait->State().empty()) return true;
  const Ref<IState> state = item->ActiveState();
  return state && state->StateId() == trait->State();
}

// The result may be null; FirstOfKind and FirstItemServing then answer null, which the lookups
// below report as not usable.
Ref<ILocationItemsProvider> Items() { return Session::Provider::TryGet<ILocationItemsProvider>(); }

// The first item of a kind, without copying or walking the list of them all: a town holds its fields by the thousand.
Ref<ILocationItem> FirstOfKind(const Ref<ILocationItemsProvider>& items, const std::string& uid) {
  return items ? items->TryGetFirstLocationItem(uid) : nullptr;
}

Ref<ILocationItem> FirstItemOf(const std::string& uid) { return FirstOfKind(Items(), uid); }

// The first item of the town that serves a task. The items that take part in tasks are a few kinds, named in the
// regatta's assets, and each is found by its uid: the board asks this of every task, and must not grow with the town.
Ref<ILocationItem> FirstItemServing(const std::string& type, const std::string& consumableUid) {
  const Ref<ILocationItemsProvider> items = Items();
  const Ref<IRegattaProvider> regatta = Session::Provider::TryGet<IRegattaProvider>();
  if (!items || !regatta || !regatta->AssetsConfig()) return nullptr;
  // The configured order decides between several kinds that match. A matching kind that the town
  // lacks does not end the search, so a second match that is present is still found. The item's
  // state is not looked at here; that is left to IsUsable.
  for (const Ref<LocationItemConfig>& config : regatta->AssetsConfig()->ParticipateTasks()) {
    const auto trait = TraitOf(config);
    if (!trait || !trait->Contains(type, consumableUid)) continue;
    if (Ref<ILocationItem> found = FirstOfKind(items, config->Uid())) return found;
  }
  return nullptr;
}

}  // namespace

Task<> RegattaTaskConfig::Initialize() {
  // Without a reference the required item stays null: event tasks then search the participating
  // kinds, while the expedition finds nothing usable.
  if (!_requiredItemReference.IsSet()) co_return;
  _requiredItem =
      co_await TryLoadConfigCommand<LocationItemConfig>(AssetUid{_requiredItemReference.AssetGuid()}).Execute();
}

// A oneDifficulty of 0 means that no unit was given and the config's own _oneDifficulty applies.
// The number comes first, since the difficulty is computed from it. For difficulty 100, unit 20
// and multiplier 1.5 the number is floor(100 / 30) = 3 and the difficulty 3 * 20 = 60, so a task's
// difficulty may differ from the one asked for.
Ref<RegattaTask> RegattaTaskConfig::CreateBaseTask(const RegattaTaskCreationParameters& parameters, int difficulty,
                                                   int oneDifficulty) const {
  auto task = New<RegattaTask>();
  task->SetType(_type);
  task->SetNeighborhoodUid(parameters.NeighborhoodUid);
  const float unit = oneDifficulty != 0 ? static_cast<float>(oneDifficulty) : _oneDifficulty;
  const int number = CalculateNumber(difficulty, unit);
  task->SetNumber(number);
  task->SetDifficulty(CalculateDifficulty(oneDifficulty, _oneDifficulty, number));
  return task;
}

Task<Ref<RegattaTask>> RegattaTaskConfig::CreateTask(RegattaTaskCreationParameters parameters, int difficulty,
                                                     int oneDifficulty, float) {
  co_return CreateBaseTask(parameters, difficulty, oneDifficulty);
}

// A zero product is replaced by 1, which makes the number equal to the difficulty. The quotient is
// rounded down but kept at 1 or more, so a difficulty too small for one unit still asks for one
// step.
int RegattaTaskConfig::CalculateNumber(int difficulty, float oneDifficulty) const {
  float product = _oneDifficultyMultiplier * oneDifficulty;
  if (product == 0) product = 1;
  return std::max(1, static_cast<int>(std::floor(static_cast<float>(difficulty) / product)));
}

// The multiplier of CalculateNumber plays no part here, so a multiplier above 1 pulls the result
// below the requested difficulty, unless the minimum of one step applies. The fraction is dropped:
// 3 steps of 12.5 give 37.
int RegattaTaskConfig::CalculateDifficulty(int oneDifficulty, float configOneDifficulty, int number) const {
  const float unit = oneDifficulty != 0 ? static_cast<float>(oneDifficulty) : configOneDifficulty;
  return static_cast<int>(static_cast<float>(number) * unit);
}

// Time and number are multiplied as unsigned 32-bit integers before the float factor applies, so
// the number must not be negative. With _oneTime 90, number 3 and multiplier 1.5 this gives 270 *
// 1.5 = 405 seconds.
TimeSpan RegattaTaskConfig::CalculateDuration(int number) const {
  const float seconds = _taskTimeMultiplier * static_cast<float>(_oneTime * static_cast<uint32_t>(number));
  return Seconds(static_cast<int64_t>(seconds));
}

// Needs the number already set, so it runs after CreateBaseTask. It changes the task passed in and
// returns that same one, which is why a caller may ignore the result.
Ref<RegattaTask> RegattaEventsTaskConfig::FinishEventsTask(Ref<RegattaTask> task) const {
  task->SetDuration(CalculateDuration(task->Number()));
  return task;
}

Task<Ref<RegattaTask>> RegattaEventsTaskConfig::CreateTask(RegattaTaskCreationParameters parameters, int difficulty,
                                                           int oneDifficulty, float) {
  co_return FinishEventsTask(CreateBaseTask(parameters, difficulty, oneDifficulty));
}

std::vector<std::string> RegattaEventsTaskConfig::ItemTypes() const {
  std::vector<std::string> ids;
  std::string current;
  // The appended blank closes the last id, which would otherwise be left in current. Runs of
  // separators yield no empty ids: "a, b" gives a and b, and an empty string gives an empty list.
  for (char c : _itemTypes + " ") {
    if (c == ' ' || c == ',' || c == '\t') {
      if (!current.empty()) ids.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  return ids;
}

// The event picks the trigger and the good's uid is ignored. An event not listed here yields null
// without a log entry, so callers have to accept a null trigger.
Ref<ITrigger> RegattaEventsTaskConfig::GetTrigger(const std::string&) const {
  if (_event == TOWNEVENT_CONTRACT_ADDED) return Initialized(New<StartedContractTrigger>(ItemTypes()));
  if (_event == TOWNEVENT_ORDER_SELL) {
    // One event stands for several kinds of order, so the task's type narrows it to the givers
    // that count; the beach type has two. A type without givers is refused rather than passed on
    // as an empty list.
    std::vector<OrderType> givers;
    if (Type() == ORDERS_BEACH) givers = {OrderType::BeachGirl, OrderType::BeachGuy};
    if (Type() == ORDERS_BOAT) givers = {OrderType::Boat};
    if (Type() == ORDERS_TUNNEL) givers = {OrderType::Tunnel};
    if (givers.empty()) {
      Log::Error("[Regatta] RegattaEventsTaskConfig: unknown type " + Type());
      return nullptr;
    }
    return Initialized(New<OrderSellTrigger>(std::move(givers)));
  }
  if (_event == MINEEVENT_COLLECT_ORE) return Initialized(New<MineCollectOreTrigger>());
  if (_event == CAFETERIAEVENT_CREATE_ITEM) return Initialized(CreateCafeteriaGiveRewardTrigger());
  return nullptr;
}

// The required item wins; if none is set or the town has none, a participating kind whose trait
// covers the task's type and good is tried. An empty result means that no item was found, while an
// item with Usable false exists but is in the wrong state.
RegattaTaskLocationItem RegattaEventsTaskConfig::TryGetLocationItem(const Ref<RegattaTask>& task) const {
  Ref<ILocationItem> item = RequiredItem() ? FirstItemOf(RequiredItem()->Uid()) : nullptr;
  if (!item) item = FirstItemServing(task->Type(), task->ConsumableUid());
  if (!item) return {};
  return {IsUsable(item), item};
}

bool RegattaEventsTaskConfig::IsLocked(const Ref<RegattaTask>& task) const {
  // These two types are open even when the lookup would find no item.
  if (Type() == FEED_ANIMALS || Type() == SPEND_ENERGY) return false;
  return !TryGetLocationItem(task).Usable;
}

// Can name a config whose item the town does not have, unlike TryGetLocationItem. A required item
// overrides the list; otherwise the first match in the caller's order is returned.
Ref<LocationItemConfig> RegattaEventsTaskConfig::TryGetLocationItemConfigByTask(
    const std::vector<Ref<LocationItemConfig>>& configs, const Ref<RegattaTask>& task) const {
  if (RequiredItem()) return RequiredItem();
  for (const Ref<LocationItemConfig>& config : configs)
    if (const auto trait = TraitOf(config); trait && trait->Contains(task->Type(), task->ConsumableUid()))
      return config;
  return nullptr;
}

Task<Ref<RegattaTask>> RegattaBaseConsumableTaskConfig::CreateTask(RegattaTaskCreationParameters parameters,
                                                                   int difficulty, int oneDifficulty, float) {
  std::vector<Ref<Tidewell::ItemConsumableConfig>> excluded;
  // The previous good is ruled out only when the same kind of task was drawn again; a different
  // kind may reuse it.
  if (parameters.TaskTypesEquals && !parameters.PreviousSubType.empty())
    if (auto previous = co_await ConsumableUtility::TryGetConsumableConfigByUid(parameters.PreviousSubType))
      excluded.push_back(std::move(previous));

  // Task creations may interleave, so the chosen good is kept in a local between the write and the reads.
  const Ref<Tidewell::ItemConsumableConfig> consumable =
      co_await GetConsumableByKinds(15, parameters.Tasks, std::move(excluded));
  // Stored for a CalculateNumber override that reads it through ItemConsumableConfig() inside
  // CreateBaseTask. There must be no co_await between here and that call, or an interleaved
  // creation could replace the good.
  _itemConsumableConfig = consumable;

  int unit = oneDifficulty;
  // Without a given unit, the diamond price of one piece becomes the unit, with the beginner
  // discount passed in when its provider exists. Should the price be 0 too, CreateBaseTask falls
  // back to _oneDifficulty.
  if (unit == 0) {
    float discount = 0;
    if (const auto discounts = Session::Provider::TryGet<IBeginnerDiscountProvider>())
      discount = discounts->GetConsumableDiscountByType(consumable->Uid(), BeginnerDiscountType::RegattaTaskDifficulty);
    unit = consumable->GetDiamondPrice(1, discount);
  }
  Ref<RegattaTask> task = CreateBaseTask(parameters, difficulty, unit);
  FinishEventsTask(task);
  task->SetConsumableConfig(consumable);
  co_return task;
}

// The lists are taken by value because this coroutine waits several times while it still reads
// them.
Task<Ref<Tidewell::ItemConsumableConfig>> RegattaBaseConsumableTaskConfig::GetConsumableByKinds(
    int level, std::vector<Ref<RegattaTask>> tasks, std::vector<Ref<Tidewell::ItemConsumableConfig>> excluded) {
  const std::vector<Ref<Tidewell::ItemConsumableConfig>> available =
      co_await ConsumableUtility::GetConsumablesConfigs(_consumablesKinds, level);
  std::vector<Ref<Tidewell::ItemConsumableConfig>> candidates;
  std::vector<float> weights;
  for (const Ref<Tidewell::ItemConsumableConfig>& config : available) {
    if (!config || std::ranges::find(excluded, config) != excluded.end() ||
        std::ranges::find(_ignoreTypes, config) != _ignoreTypes.end())
      continue;
    // A good without a contract gets weight 0. It still enters both lists, which must stay aligned
    // because one index serves them.
    const bool producible =
        static_cast<bool>(co_await TryLoadContractConfigCommand<ContractConfig>(config->Uid()).Execute());
    float weight = producible ? 1.0f : 0.0f;
    // Each task on the board over the same good applies the factor once more: with 0.5 and two
    // such tasks, a weight of 1 becomes 0.25.
    for (const Ref<RegattaTask>& task : tasks)
      if (task && task->ConsumableUid() == config->Uid()) weight *= _nextRateMultiplier;
    candidates.push_back(config);
    weights.push_back(weight);
  }
  const size_t index = GetRandomIndex(candidates.size(), weights);
  // An index past the end means that nothing could be drawn, as with an empty list. Throwing here
  // lets CreateTask use the good without a null test.
  if (index >= candidates.size()) throw NotFoundError("[Regatta] No good can be produced for a task of " + Type());
  co_return candidates[index];
}

Ref<ITrigger> RegattaConsumableTaskConfig::GetTrigger(const std::string& consumableUid) const {
  return Initialized(New<CollectedContractTrigger>(consumableUid));
}

Task<Ref<RegattaTask>> RegattaMarketSellTaskConfig::CreateTask(RegattaTaskCreationParameters parameters, int difficulty,
                                                               int oneDifficulty, float position) {
  Ref<RegattaTask> task =
      co_await RegattaBaseConsumableTaskConfig::CreateTask(std::move(parameters), difficulty, oneDifficulty, position);
  // A placeholder that never fires: the player's own task gets the market's trigger once it runs.
  task->SetTrigger(New<OrderSellTrigger>());
  co_return task;
}

int RegattaMarketSellTaskConfig::CalculateNumber(int difficulty, float oneDifficulty) const {
  const bool crop = static_cast<bool>(As<CropConsumableConfig>(ItemConsumableConfig()));
  const float product = (crop ? _craftTaskTimeMultiplier : _cropOneDifficultyMultiplier) * oneDifficulty;
  // Differs from the base rule on a zero product: the answer is one step, not a number equal to
  // the difficulty.
  if (product == 0) return 1;
  return std::max(1, static_cast<int>(std::floor(static_cast<float>(difficulty) / product)));
}

Ref<ITrigger> RegattaMarketSellTaskConfig::GetTrigger(const std::string& consumableUid) const {
  return Initialized(CreateMarketCollectTrigger(consumableUid));
}

// With a good and a required item set, both that item and a kind serving the good must be in the
// town. Item stays null even when Usable is true, so callers must not take a null Item for a
// locked task.
RegattaTaskLocationItem RegattaMarketSellTaskConfig::TryGetLocationItem(const Ref<RegattaTask>& task) const {
  if (task->ConsumableUid().empty() || !RequiredItem()) return RegattaEventsTaskConfig::TryGetLocationItem(task);
  if (!FirstItemOf(RequiredItem()->Uid())) return {};
  return {static_cast<bool>(FirstItemServing({}, task->ConsumableUid())), nullptr};
}

// Points at what is missing first: the required item while the town has none, then the first
// config that serves the good.
Ref<LocationItemConfig> RegattaMarketSellTaskConfig::TryGetLocationItemConfigByTask(
    const std::vector<Ref<LocationItemConfig>>& configs, const Ref<RegattaTask>& task) const {
  if (RequiredItem() && !FirstItemOf(RequiredItem()->Uid())) return RequiredItem();
  for (const Ref<LocationItemConfig>& config : configs)
    if (const auto trait = TraitOf(config); trait && trait->Contains({}, task->ConsumableUid())) return config;
  return nullptr;
}

std::vector<std::string> RegattaMarketSellTaskConfig::Validate() const {
  if (_craftTaskTimeMultiplier == 0 || _cropOneDifficultyMultiplier == 0)
    return {"_craftTaskTimeMultiplier, _cropOneDifficultyMultiplier: a market task's number divides by them"};
  return {};
}

// The uid is ignored: the good and the directions that count come from the config's own fields.
Ref<ITrigger> RegattaConsumableChangeTaskConfig::GetTrigger(const std::string&) const {
  return Initialized(New<ConsumableChangeTrigger>(std::vector{_consumable}, _onIncrease, _onDecrease));
}

Ref<ITrigger> RegattaMarketEarnCoinsTaskConfig::GetTrigger(const std::string&) const {
  return Initialized(CreateMarketEarnTrigger());
}

// Sets the duration itself, since this class derives straight from RegattaTaskConfig and has no
// FinishEventsTask.
Task<Ref<RegattaTask>> RegattaExpeditionTaskConfig::CreateTask(RegattaTaskCreationParameters parameters, int difficulty,
                                                               int oneDifficulty, float) {
  Ref<RegattaTask> task = CreateBaseTask(parameters, difficulty, oneDifficulty);
  task->SetDuration(CalculateDuration(task->Number()));
  co_return task;
}

Ref<ITrigger> RegattaExpeditionTaskConfig::GetTrigger(const std::string&) const {
  return Initialized(New<EventTrigger>(EXPEDITION_ALL_BOX_FILLED));
}

// Unlike the event tasks there is no fallback to other kinds: with no required item set, or none
// in the town, the task is locked.
RegattaTaskLocationItem RegattaExpeditionTaskConfig::TryGetLocationItem(const Ref<RegattaTask>&) const {
  if (!RequiredItem()) return {};
  const Ref<ILocationItem> item = FirstItemOf(RequiredItem()->Uid());
  if (!item) return {};
  return {IsUsable(item), item};
}

bool RegattaExpeditionTaskConfig::IsLocked(const Ref<RegattaTask>& task) const {
  return !TryGetLocationItem(task).Usable;
}

Ref<LocationItemConfig> RegattaExpeditionTaskConfig::TryGetLocationItemConfigByTask(
    const std::vector<Ref<LocationItemConfig>>&, const Ref<RegattaTask>&) const {
  return RequiredItem();
}

REGISTER_STORED(RegattaTaskConfig);
REGISTER_STORED(RegattaEventsTaskConfig);
REGISTER_STORED(RegattaBaseConsumableTaskConfig);
REGISTER_STORED(RegattaConsumableTaskConfig);
REGISTER_CHECKED_STORED(RegattaMarketSellTaskConfig);
REGISTER_STORED(RegattaConsumableChangeTaskConfig);
REGISTER_STORED(RegattaMarketEarnCoinsTaskConfig);
REGISTER_STORED(RegattaCafeteriaEarnEnergyTaskConfig);
REGISTER_STORED(RegattaExpeditionTaskConfig);

}  // namespace Tidewell
