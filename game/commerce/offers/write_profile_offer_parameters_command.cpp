/*
 * Writes the part of an offer request's parameters that comes from the player's profile: spending,
 * goods held, A/B tests and the state of the stored offers. The stored records are gathered once,
 * and the helpers then derive the uid lists, the times and the pack numbers from that one list.
 * Records are loose JSON, so each field is checked for its type before it is used. The prices and
 * the storage shortages come last, as they need configs to be loaded and are written only when a
 * server variable asks for prices.
 */
#include "base/text/text.h"
#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/model/offers_model.h"
#include "game/commerce/offers/offer_parameters.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/text/strings.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_utility.h"
#include "game/events/schedule/i_events_schedule_model.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/network/modifiers/specified_modifier.h"
#include "game/network/network_service.h"
#include "game/profile/player/i_consumables_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/ab_tests/ab_test_configs.h"
#include "game/services/ab_tests/ab_test_data_provider.h"
#include "game/services/content/commands/consumable_config_commands.h"

namespace Tidewell {
namespace {

// Tells the purchases one by one and in sum. With ignoreLastPurchase the newest purchase is left
// out of the list, and the last date moves back to the one before it: of purchases dated 100, 200
// and 300, the first two are sent and the date is 200. The sums, the last price and the count are
// read from the state as they are.
void WriteSpending(SpecifiedModifier& modifier, const IStateModel& state, DateTime now, bool ignoreLastPurchase) {
  std::vector<RealCurrencyConsumption> purchases = *state.RealCurrencyConsumptions();  // Trimmed here only.
  uint32_t lastDate = state.LastPurchaseDate();
  if (ignoreLastPurchase && !purchases.empty()) {
    purchases.pop_back();
    if (!purchases.empty()) lastDate = static_cast<uint32_t>(purchases.back().Date);
  }

  Json byDate = Json::Array();
  for (const RealCurrencyConsumption& purchase : purchases)
    byDate.Add(Json::Object(
        {{"realSpent", purchase.Count}, {"time", purchase.Date}, {"realProductID", purchase.RealProductId}}));
  // The dated list and the last date follow the trimming above, so they must be worked out before
  // this chain.
  modifier.WriteRealSpentByDate(byDate)
      .WriteRealSpent(state.AcquisitionTotalCost())
      .WriteServerTime(now)
      .WriteRealSpentDate(lastDate)
      .WriteRealSpentLast(state.LastPurchasePrice())
      .WriteRealSpentMax(state.MaxPurchasePrice())
      .WriteRealSpentTimes(state.PurchaseCount());
}

// Of goods that are held both here and in the town, the town's count is told.
OrderedMap<std::string, int> ReportedConsumables() {
  // The order of the two locations matters: the town comes second and overwrites. With 5 of a good
  // here and 8 in the town, 8 is told. Only goods in the A/B tests' container are counted.
  const auto model = ProfileServiceUtility::GetModel<IConsumablesModel>();
  const auto reported = Global::Config::GetAbTestsConsumablesContainer();
  OrderedMap<std::string, int> counts;
  for (const auto& location : {LocationUtility::Service()->GetCurrentLocationConfig(), Global::Config::TownLocation()})
    for (const auto& [uid, count] : model->GetConsumables(location->Uid()))
      if (reported.Contains(uid)) counts[uid] = count;
  return counts;
}

using StoredOffers = std::vector<std::pair<std::string, Json>>;

// The stored offers that the server is told of: none without a record, nor the legacy table's "skipped" list.
StoredOffers ReportedOffers() {
  StoredOffers offers;
  if (const auto model = ProfileServiceUtility::GetModel<IOffersModel>())
    for (auto& [uid, record] : model->Entries())
      if (uid != "skipped" && record.IsObject()) offers.emplace_back(uid, std::move(record));
  return offers;
}

// A record's state, when it holds one of the known texts.
std::optional<OfferState> StateOf(const Json& record) {
  // A missing state, one that is not a string and an unknown text all give no value, so callers
  // need a single test for a record they cannot place.
  const Json* state = record.Find("state");
  if (!state || !state->IsString()) return std::nullopt;
  for (const OfferState known :
       {OfferState::Idle, OfferState::Started, OfferState::Completed, OfferState::Skipped, OfferState::Pending})
    if (state->String() == OfferStateConverter::ToString(known)) return known;
  return std::nullopt;
}

// An empty optional never equals a state, so a record with an unreadable state lands in none of
// the lists.
std::vector<std::string> UidsInState(const StoredOffers& offers, OfferState wanted) {
  std::vector<std::string> uids;
  for (const auto& [uid, record] : offers)
    if (StateOf(record) == wanted) uids.push_back(uid);
  return uids;
}

// A stored number that is no unsigned 32-bit number counts as missing.
std::optional<uint32_t> UnsignedOf(const Json& record, std::string_view key) {
  // The number is read as 64 bits first, so that -1 or 4294967296 is seen to be out of range and
  // not wrapped into a valid time.
  const Json* value = record.Find(key);
  if (!value || !value->IsInteger()) return std::nullopt;
  const int64_t number = value->As<int64_t>();
  if (number < 0 || number > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(number);
}

// Lists the offers that have begun: a record without a start time, with a start time of 0 or
// without a type text is passed over. The other fields fall back to 0.
Json OffersStartTimes(const StoredOffers& offers, uint32_t now) {
  Json times = Json::Array();
  for (const auto& [uid, record] : offers) {
    const auto startTime = UnsignedOf(record, "start_time");
    const Json* type = record.Find("type");
    if (!startTime || *startTime == 0 || !type || !type->IsString()) continue;
    const uint32_t endTime = UnsignedOf(record, "endTime").value_or(0);
    const uint32_t completedTime = UnsignedOf(record, "completed_time").value_or(0);
    const bool lastChance = record.Get("canShowLastChance", false);
    // With a last chance still to show, the completion time is sent as it is; without one, the end
    // is not sent as past: an end of 100 at time 150 gives 150. Otherwise the earlier of
    // completion and end counts: completed at 120 with an end of 100 gives 100, and an offer not
    // completed gives its end.
    const uint32_t sentEnd = lastChance ? (completedTime != 0 ? completedTime : std::max(endTime, now))
                                        : (completedTime != 0 ? std::min(completedTime, endTime) : endTime);
    times.Add(Json::Object({{"uid", uid},
                            {"startTime", *startTime},
                            {"countCompleted", record.Get("count_completed", 0)},
                            {"countStarted", record.Get("count_started", 0)},
                            {"completedTime", sentEnd},
                            {"type", type->String()}}));
  }
  return times;
}

// The pack of every started offer; a pack uid that is not a number is passed over.
OrderedMap<std::string, uint32_t> AssociatedPacks(const StoredOffers& offers) {
  // Unlike UidsInState(), this logs a record whose state cannot be read before passing over it.
  OrderedMap<std::string, uint32_t> packs;
  for (const auto& [uid, record] : offers) {
    const auto state = StateOf(record);
    if (!state) {
      LogUnknownArgumentError("state", record["state"].IsString() ? record["state"].String() : "null");
      continue;
    }
    if (*state != OfferState::Started) continue;
    // The pack uid may be stored as text or as a number, and both forms end up as an unsigned
    // 32-bit number.
    const Json* pack = record.Find("offerPackUID");
    std::optional<uint32_t> number;
    if (pack && pack->IsString())
      number = ParseUInt32(pack->String());
    else if (pack && pack->IsInteger())
      number = UnsignedOf(record, "offerPackUID");
    if (number) packs[uid] = *number;
  }
  return packs;
}

// Without a schedule model the state is told as Idle, so the parameter always has a value.
std::string ScheduleLocationState() {
  const auto schedule = ProfileServiceUtility::GetModel<IEventsScheduleModel>();
  return std::string(EnumName(schedule ? schedule->State() : EventsScheduleState::Idle));
}

// With no level provider the coefficient is 1, the factor that changes no price.
float InflationCoefficient() {
  const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
  return levels ? levels->InflationCoefficient() : 1;
}

using AmountsByUid = OrderedMap<std::string, int>;

// Gives the price of a single unit of each good, inflation included. A uid for which no item
// config is found is left out of the answer, and the key is the config's own uid.
Task<AmountsByUid> DiamondPrices(std::vector<std::string> uids) {
  AmountsByUid prices;
  for (const std::string& uid : uids)
    if (const auto config = co_await TryLoadConsumableConfigCommand<ItemConsumableConfig>(uid).Execute())
      prices[config->Uid()] = ConsumableUtility::GetDiamondPriceWithInflation(*config, 1);
  co_return prices;
}

// Compares the price of the upgrade one step ahead with what the player holds. Only goods that
// fall short are listed, so an empty result means that nothing is lacking for it.
Task<AmountsByUid> LackingForNextUpgrade(StorageKind kind) {
  const auto storage = co_await StorageUtility::GetStorageConfigsContainer(kind);
  const auto upgrade =
      co_await StorageUtility::GetRelativeStorageUpgradeInfo(storage->GetStorageUpgradesConfig(), kind, 1);
  AmountsByUid lacking;
  for (const ConsumableQuantityInfo& price : upgrade->UpgradePriceInfos()) {
    const auto config = co_await price.TryLoadConsumableConfig<ItemConsumableConfig>();
    if (const int count = co_await ConsumableUtility::GetLackingConsumableCount(price); count > 0)
      lacking[config->Uid()] = count;
  }
  co_return lacking;
}

Task<OrderedMap<std::string, AmountsByUid>> LackingForStorages() {
  OrderedMap<std::string, AmountsByUid> storages;
  // A storage that lacks nothing gets no entry, so the server sees only the storages that need
  // goods.
  for (const auto& [name, kind] : {std::pair("productsStorage", Global::Config::Kind::ProductsStorage()),
                                   std::pair("siloStorage", Global::Config::Kind::SiloStorage())})
    if (auto lacking = co_await LackingForNextUpgrade(kind); !lacking.empty()) storages[name] = std::move(lacking);
  co_return storages;
}

}  // namespace

// Taking the command by value keeps its parameters and input alive in the coroutine's frame across
// the waits below.
Task<> WriteProfileOfferParametersCommand::Execute(this WriteProfileOfferParametersCommand self) {
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  const auto abTests = Session::Provider::Get<IAbTestDataProvider>();
  const auto time = Session::Service::Get<ITimeService>();

  const auto offersModel = ProfileServiceUtility::GetModel<IOffersModel>();
  const StoredOffers offers = ReportedOffers();
  // Read once, so that the spending and the offers' times are measured against the same moment.
  const DateTime now = time->CurrentTime();

  SpecifiedModifier modifier(self._parameters);
  // None of the writes up to the network variable wait for anything, so they are all done before
  // the first suspension.
  modifier.WriteAbTest(state->AbTest())
      .WriteAbTests(abTests->DynamicAbTests())
      .WriteCompletedAbTests(abTests->CompletedAbTests())
      .WriteVersion(state->CurrentVersion())
      .WriteLastEventOfferSlots(offersModel ? offersModel->LastEventOfferSlotCount() : 0)
      .WriteLocale(state->Locale())
      .WriteRegistrationDate(state->RegistrationDate());
  WriteSpending(modifier, *state, now, self._inputParameters.IgnoreLastPurchase);
  // The offers' times are compared as 32-bit server seconds, hence the conversion of the current
  // time.
  modifier.WriteOffersStartTimes(OffersStartTimes(offers, ToServerTime(now)))
      .WriteConsumables(ReportedConsumables())
      .WriteTargetOfferId(self._inputParameters.TargetOfferId)
      .WriteWeekDay(*time)
      .WriteCompletedOfferUids(UidsInState(offers, OfferState::Completed))
      .WriteSkippedOfferUids(UidsInState(offers, OfferState::Skipped))
      .WriteStartedOfferUids(UidsInState(offers, OfferState::Started))
      .WritePendingOfferUids(UidsInState(offers, OfferState::Pending))
      .WriteOffersInflationCoefficient(NumberText(InflationCoefficient()))
      .WriteScheduleLocationState(ScheduleLocationState())
      .WriteOffersAssociatedPacks(AssociatedPacks(offers));

  // Without this variable the command ends here, and neither the prices nor the storage shortages
  // are written.
  const auto pricedUids = Session::Service::Get<INetworkService>()->TryGetVariable("consumables_for_get_price");
  if (!pricedUids) co_return;
  // The variable holds uids parted by commas. The list is passed by value, so DiamondPrices() owns
  // it while it loads the configs.
  modifier.WriteOffersConsumablesDiamondPrice(co_await DiamondPrices(Split(*pricedUids, ",")));
  modifier.WriteOffersRequiredResourceStorage(co_await LackingForStorages());
}

}  // namespace Tidewell
