/*
 * Turns elapsed time into stock for insect houses. An insect type that has a kind of house gets a
 * context at start, which names its houses and plants, its interval and the key of its stored
 * time. The frame check, or news of an added insect or plant, leads through CheckDue to
 * ProcessIntervals, which takes snapshots of houses and plants, lets CarryResources change them,
 * saves what changed and then announces the trips. Speeding up goes another way: it charges the
 * player, fills one house at once and draws what it can from the plants.
 */
#include "game/economy/insects/insect_product_provider.h"

#include "base/text/format.h"
#include "engine/loop/loop.h"
#include "game/core/collections/random_picks.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/commands/buy_consumables_commands.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/insects/house/insect_house_state.h"
#include "game/economy/insects/insect_messages.h"
#include "game/economy/insects/plant/insect_plant_state.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/contracts/contract_commands.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_extensions.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/locations/location_custom_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

namespace {

constexpr char InsectLogName[] = "InsectProductProvider";

DateTime ReadStamp(const std::string& key) {
  return ToDateTime(ProfileServiceUtility::GetModel<ILocationCustomModel>()->GetValue<uint32_t>(key));
}

void WriteStamp(const std::string& key, DateTime time) {
  ProfileServiceUtility::GetModel<ILocationCustomModel>()->SetValue(key, ToProductionStamp(time));
}

// Gives the first state config of the wanted type, or null if the item has none, which is how
// callers tell that an item is of another sort.
template <class TStateConfig>
Ref<TStateConfig> GetInsectConfig(const BaseLocationItemConfig& itemConfig) {
  const auto configs = itemConfig.GetStateConfigs<TStateConfig>();
  return configs.empty() ? nullptr : configs.front();
}

// The stock is kept in the time field of the first contract, so a stock of 7 is saved as the time
// 7 and StockOfHouse reads it back. That contract must exist.
void SaveHouse(const Ref<ILocationItem>& house, int64_t stock, bool isFull) {
  const Contract& contract = *house->Model()->Contracts().at(0);
  UpdateContractCommand{house, {contract.Uid(), contract.Id, ToDateTime(stock), isFull, !isFull}}.Execute().Forget();
}

void SavePlant(const InsectPlant& plant) {
  UpdateLocationItemResourceCommand{LocationItemsUtility::Provider()->GetLocationItem(plant.ItemId), plant.Resource}
      .Execute()
      .Forget();
}

}  // namespace

REGISTER_STORED(InsectProductProvider);

// A completed contract counts as a full house whatever its timestamp holds; only before that is
// the timestamp a count.
int64_t StockOfHouse(const Contract& contract, const StepContractConfig& config) {
  return contract.IsCompleted() ? config.Counter : int64_t{ContractExtensions::GetTimestampAsCounter(contract)};
}

Task<> InsectProductProvider::OnRun() {
  // Comes first, because StartOnceItemsAreIn takes an empty set of subscriptions as the sign that
  // the provider has been stopped.
  _subscriptions += Message::Other::BeforeReload::Subscribe(this, [this] { _subscriptions.Clear(); });
  co_await CreateContext(InsectType::Bee, "lastHoneyTime");
  co_await CreateContext(InsectType::Bombyx, "lastSilkTime");
  StartOnceItemsAreIn().Forget();
}

void InsectProductProvider::OnRelease() {
  _subscriptions.Clear();
  _contexts.clear();
}

// All that a booking needs is loaded here, so that nothing can come between its reads and its writes.
Task<> InsectProductProvider::CreateContext(InsectType type, std::string lastTimeParam) {
  TypeContext context{type, lastTimeParam};
  for (const auto& item : _housesConfigs) {
    const auto house = GetInsectConfig<InsectHouseStateConfig>(*item);
    if (!house || house->GetInsectType() != type) continue;
    const auto contract = co_await Load<StepContractConfig>(house->ContractConfigReference());
    context.HouseItems.push_back({item->Uid(), contract});
  }
  for (const auto& item : _insectConfigs)
    if (const auto plant = GetInsectConfig<InsectPlantStateConfig>(*item); plant && plant->GetInsectType() == type)
      context.PlantItems.push_back({item->Uid(), plant->InsectNum()});

  // Without a kind of house there is no interval to go by, so the type gets no context. The other
  // methods must look a type up and not assume that it is there.
  if (context.HouseItems.empty()) co_return;
  context.IntervalDuration = context.HouseItems.front().Contract->StepDelay();
  _contexts.emplace(type, std::move(context));
}

// The plants wait for this provider as they enter, so its run cannot wait for them. But the first booking must: made
// on a half-loaded map, it would throw the time away.
Task<> InsectProductProvider::StartOnceItemsAreIn() {
  co_await Session::Provider::Run<ILocationItemsProvider>();
  // OnRelease or a reload may have cleared the set during the wait, and a stopped provider must
  // not be tied to the frame loop again.
  if (_subscriptions.IsEmpty()) co_return;
  _subscriptions += Loop::On(Stage::Frame).Subscribe(this, &InsectProductProvider::OnUpdate);
  _subscriptions += Message::Insect::InsectOrPlantAdded::Subscribe(
      this, [this](const auto& added) { OnInsectOrPlantAdded(added.InsectType); });
}

void InsectProductProvider::OnUpdate() {
  for (auto& [type, context] : _contexts) CheckDue(context);
}

// A newcomer gets one interval at once, unless more than that is to be booked anyway.
void InsectProductProvider::OnInsectOrPlantAdded(InsectType type) {
  const auto found = _contexts.find(type);
  if (found == _contexts.end())
    return Log::Error(Format("Not found insect context by insect type: {0}", EnumName(type)));
  TypeContext& context = found->second;
  const DateTime now = ITimeService::Now();
  // With an interval of 60 s and a stamp 20 s old, the stamp is moved to 60 s ago and
  // NextIntervalTime to now, so that one interval is booked below. Both must change: CheckDue
  // looks at the one, ProcessIntervals at the other.
  if (now - ReadStamp(context.LastTimeParam) < context.IntervalDuration) {
    context.NextIntervalTime = now;
    WriteStamp(context.LastTimeParam, now - context.IntervalDuration);
  }
  CheckDue(context);
}

void InsectProductProvider::CheckDue(TypeContext& context) {
  const DateTime now = ITimeService::Now();
  // The test for a zero or negative interval protects the division in ProcessIntervals.
  if (context.NextIntervalTime > now || context.IntervalDuration <= TimeSpan::zero()) return;
  context.NextIntervalTime = now + context.IntervalDuration;
  ProcessIntervals(context);
}

void InsectProductProvider::ProcessIntervals(const TypeContext& context) {
  const DateTime now = ITimeService::Now();
  const TimeSpan elapsed = now - ReadStamp(context.LastTimeParam);
  // Whole intervals only: 150 s at 60 s each give 2. If the clock has gone back by an interval or
  // more, the count is negative; then nothing is carried, but the stamp is still set to the
  // present.
  const int64_t intervals = elapsed / context.IntervalDuration;
  if (intervals == 0) return;
  const std::string type = EnumName(context.Type);
  Log::Info(Format("[{0} {1}] timeInterval: {2}, intervals: {3}, intervalDuration: {4}", InsectLogName, type,
                   elapsed / 1s, intervals, context.IntervalDuration / 1s));

  // These are snapshots. CarryResources changes nothing else, and each changed item is saved once
  // below, however many units it gave or got.
  auto houses = FindHouses(context);
  auto plants = FindPlants(context);
  const auto trips = CarryResources(houses, plants, intervals);
  // Uid is the ItemId of one placed house here, not the Uid of its kind.
  for (const InsectHouse& house : houses)
    if (house.IsChanged)
      SaveHouse(LocationItemsUtility::Provider()->GetLocationItem(house.Uid), house.ResourcesCount, house.IsFull());
  for (const InsectPlant& plant : plants)
    if (plant.IsChanged) SavePlant(plant);
  WriteStamp(context.LastTimeParam, now);

  // Published after the saves are started and the stamp is set, since a listener may lead back
  // into a check that reads the stamp.
  for (const InsectTrip& trip : trips) {
    Log::Info(Format("[{} {}] Plant/Slot/Resource: {}/{}/{} --> House/Slot/Resource {}/{}/{}", InsectLogName, type,
                     trip.PlantId, trip.PlantSlotId, trip.PlantResource, trip.HouseId, trip.HouseSlotId,
                     trip.HouseResource));
    Message::Insect::ResourceMoved::Publish(trip.PlantId, trip.PlantSlotId, trip.HouseId, trip.HouseSlotId);
  }
}

// Leaves out houses that are in another state or have no insects. One without a usable contract is
// logged and skipped, as its stock could be neither read nor saved. Full houses stay in the list;
// CarryOnce passes over them.
std::vector<InsectHouse> InsectProductProvider::FindHouses(const TypeContext& context) const {
  std::vector<InsectHouse> houses;
  for (const HouseKind& kind : context.HouseItems) {
    for (const auto& item : LocationItemsUtility::Provider()->TryGetLocationItems(kind.Uid)) {
      if (!Is<InsectHouseState>(item->ActiveState()) || item->Model()->Insects() < 1) continue;
      const auto& contracts = item->Model()->Contracts();
      if (contracts.empty() || contracts.front()->IsEmpty())
        Log::Error(Format("[{0} {1}] skip invalid contract", InsectLogName, EnumName(context.Type)));
      else
        houses.push_back({item->ItemId(), StockOfHouse(*contracts.front(), *kind.Contract), kind.Contract->Counter,
                          item->Model()->Insects()});
    }
  }
  return houses;
}

// Plants with nothing left are not filtered out, so whoever uses the list must test Resource, as
// CarryOnce and Fill do.
std::vector<InsectPlant> InsectProductProvider::FindPlants(const TypeContext& context) const {
  std::vector<InsectPlant> plants;
  for (const PlantKind& kind : context.PlantItems)
    for (const auto& item : LocationItemsUtility::Provider()->TryGetLocationItems(kind.Uid))
      if (Is<InsectPlantState>(item->ActiveState()))
        plants.push_back({item->ItemId(), GetResource(*item->Model()), kind.Slots});
  return plants;
}

int InsectProductProvider::GetSpeedUpCost(const Contract& contract, const StepContractConfig& config) const {
  return config.GetSpeedUpCost(StockOfHouse(contract, config));
}

// Checks what can be known before the payment and stops with a log entry at the first failure.
// PayAndFill is started but not awaited, so the end of this task does not mean that the house is
// full.
Task<> InsectProductProvider::SpeedUpContract(uint32_t houseId, Ref<StepContractConfig> config,
                                              std::string speedupBoosterUid) {
  const auto house = LocationItemsUtility::Provider()->TryGetLocationItem(houseId);
  if (!house) co_return Log::Error(Format("[{0}] SpeedUpContract: invalid item {1}", InsectLogName, houseId));
  const auto houseConfig = GetInsectConfig<InsectHouseStateConfig>(*house->Config());
  if (!houseConfig || config->Counter == 0)
    co_return Log::Error("[InsectProductProvider] SpeedUpContract: invalid config " + house->Uid());
  const InsectType type = houseConfig->GetInsectType();
  if (!_contexts.contains(type))
    co_return Log::Error(Format("[{0}] SpeedUpContract: no config for {1}", InsectLogName, EnumName(type)));
  const auto& contracts = house->Model()->Contracts();
  if (contracts.empty()) co_return Log::Error(Format("[{0}] SpeedUpContract: model {1}", InsectLogName, houseId));
  const int cost = GetSpeedUpCost(*contracts.front(), *config);
  // Only a negative cost is refused; zero goes through.
  if (cost < 0)
    co_return Log::Error(Format("[{0} {1}] SpeedUpContract: invalid cost {2}", InsectLogName, EnumName(type), cost));

  if (!contracts.front()->IsCompleted()) PayAndFill(house, type, config, cost, speedupBoosterUid).Forget();
}

Task<> InsectProductProvider::PayAndFill(Ref<ILocationItem> house, InsectType type, Ref<StepContractConfig> config,
                                         int cost, std::string boosterUid) {
  // The hold lasts until this coroutine ends, so a second request for the same house does nothing
  // while the first is being paid. Other houses are not held back.
  const auto speedingUp = _housesBeingSpedUp.TryHold(house->ItemId());
  if (!speedingUp) co_return;
  // The house may fill by itself while the player is in the bank for the diamonds.
  co_await ChargeSpeedUpCommand{Global::Config::Consumable::GetDiamondConfig()->Uid(),
                                cost,
                                boosterUid,
                                "speedup",
                                config->Uid(),
                                [house] {
                                  const auto& contracts = house->Model()->Contracts();
                                  return !HasLeftTheMap(*house) && !contracts.empty() &&
                                         !contracts.front()->IsCompleted();
                                }}
      .Execute();
  // The context is looked up only after the wait, since OnRelease clears _contexts and a reference
  // taken earlier would dangle.
  if (_contexts.contains(type) && !HasLeftTheMap(*house)) Fill(house, _contexts.at(type), *config);
}

// What the plants cannot give comes from nowhere.
void InsectProductProvider::Fill(const Ref<ILocationItem>& house, const TypeContext& context,
                                 const StepContractConfig& config) {
  // Worked out before SaveHouse marks the contract completed, after which StockOfHouse would
  // report a full house. With a Counter of 10 and a stock of 4 the need is 6: plants with 5 and 3
  // units, met in that order, give 5 and 1, and the second keeps 2.
  int64_t need = std::max<int64_t>(config.Counter - StockOfHouse(*house->Model()->Contracts().at(0), config), 0);
  SaveHouse(house, config.Counter, true);
  for (InsectPlant& plant : AsShuffled(FindPlants(context))) {
    const int64_t taken = std::min<int64_t>(need, plant.Resource);
    if (taken == 0) continue;
    need -= taken;
    plant.Resource -= static_cast<uint32_t>(taken);
    SavePlant(plant);
    // Makes the plant show its stored stock again, as no trip is published for these units.
    Message::Insect::SpeedUp::Publish(house->ItemId(), plant.ItemId);
  }
  WriteStamp(context.LastTimeParam, ITimeService::Now());
}

}  // namespace Tidewell
