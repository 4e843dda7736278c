#include "base/text/text.h"
#include "game/commerce/offers/offer_parameters.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_utility.h"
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
#include "game/services/time/i_time_service.h"

namespace Tidewell {
namespace {

void WriteSpending(SpecifiedModifier& modifier, const IStateModel& state, bool ignoreLastPurchase) {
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
  modifier.WriteRealSpentByDate(byDate)
      .WriteRealSpent(state.AcquisitionTotalCost())
      .WriteRealSpentDate(lastDate)
      .WriteRealSpentLast(state.LastPurchasePrice())
      .WriteRealSpentMax(state.MaxPurchasePrice())
      .WriteRealSpentTimes(state.PurchaseCount());
}

// Of goods that are held both here and in the town, the town's count is told.
OrderedMap<std::string, int> ReportedConsumables() {
  const auto model = ProfileServiceUtility::GetModel<IConsumablesModel>();
  const auto reported = Global::Config::GetAbTestsConsumablesContainer();
  OrderedMap<std::string, int> counts;
  for (const auto& location : {LocationUtility::Service()->GetCurrentLocationConfig(), Global::Config::TownLocation()})
    for (const auto& [uid, count] : model->GetConsumables(location->Uid()))
      if (reported.Contains(uid)) counts[uid] = count;
  return counts;
}

float InflationCoefficient() {
  const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
  return levels ? levels->InflationCoefficient() : 1;
}

using AmountsByUid = OrderedMap<std::string, int>;

Task<AmountsByUid> DiamondPrices(std::vector<std::string> uids) {
  AmountsByUid prices;
  for (const std::string& uid : uids)
    if (const auto config = co_await TryLoadConsumableConfigCommand<ItemConsumableConfig>(uid).Execute())
      prices[config->Uid()] = ConsumableUtility::GetDiamondPriceWithInflation(*config, 1);
  co_return prices;
}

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
  for (const auto& [name, kind] : {std::pair("productsStorage", Global::Config::Kind::ProductsStorage()),
                                   std::pair("siloStorage", Global::Config::Kind::SiloStorage())})
    if (auto lacking = co_await LackingForNextUpgrade(kind); !lacking.empty()) storages[name] = std::move(lacking);
  co_return storages;
}

}  // namespace

Task<> WriteProfileOfferParametersCommand::Execute(this WriteProfileOfferParametersCommand self) {
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  const auto abTests = Session::Provider::Get<IAbTestDataProvider>();
  const auto time = Session::Service::Get<ITimeService>();

  SpecifiedModifier modifier(self._parameters);
  modifier.WriteAbTest(state->AbTest())
      .WriteAbTests(abTests->DynamicAbTests())
      .WriteCompletedAbTests(abTests->CompletedAbTests())
      .WriteVersion(state->CurrentVersion())
      .WriteLocale(state->Locale())
      .WriteRegistrationDate(state->RegistrationDate());
  WriteSpending(modifier, *state, self._inputParameters.IgnoreLastPurchase);
  modifier.WriteServerTime(time->CurrentTime())
      .WriteConsumables(ReportedConsumables())
      .WriteTargetOfferId(self._inputParameters.TargetOfferId)
      .WriteWeekDay(*time)
      .WriteOffersInflationCoefficient(NumberText(InflationCoefficient()));

  const auto pricedUids = Session::Service::Get<INetworkService>()->TryGetVariable("consumables_for_get_price");
  if (!pricedUids) co_return;
  modifier.WriteOffersConsumablesDiamondPrice(co_await DiamondPrices(Split(*pricedUids, ",")));
  modifier.WriteOffersRequiredResourceStorage(co_await LackingForStorages());
}

}  // namespace Tidewell
