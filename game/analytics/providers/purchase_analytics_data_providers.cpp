/*
 * Reports each store purchase twice from the same message, once through the location-aware
 * provider and once as a purchase event that also carries price and currency by themselves. Both
 * build their parameters with one shared function, so a field added there reaches both reports.
 * Each provider parses the price text itself and passes in the number along with its location
 * service.
 */
#include "game/analytics/analytics_service.h"
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/commerce/bank/bank_messages.h"
#include "game/commerce/bank/purchase_container.h"
#include "game/core/currency/price_text.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/core/time/time_utils.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/i_location_service.h"

namespace Tidewell {
namespace {

// The fields of a completed purchase that both reports share, in their order.
struct PurchaseKeys {
  std::string VerifiedSubtype = "verified";
  std::string ProductIdKey = "productID";
  std::string PurchaseTimeKey = "purchaseTime";
  std::string OrderIdKey = "orderID";
  std::string LocalPriceKey = "localPrice";
  // The price as the purchase's own text, sent beside localPrice, which holds the number parsed
  // from it.
  std::string LocalPriceRawKey = "localPriceRaw";
  std::string LocalCurrencyKey = "localCurrency";
  std::string StoreIdKey = "storeID";
  std::string PriceTierKey = "priceTier";
  std::string LocationUidKey = "locationUID";
};

// Without a service or a current location the purchase is credited to the town, so the lookup
// through the service may come up empty.
std::string LocationUidOf(const Ref<ILocationService>& locations) {
  const auto config = locations ? locations->GetCurrentLocationConfig() : nullptr;
  return config ? config->Uid() : Global::Config::TownLocation()->Uid();
}

// Takes the purchase by value because it writes the location uid into it; the message's own
// container stays unchanged for the other provider.
AnalyticsParameters PurchaseParameters(const PurchaseKeys& keys, PurchaseContainer purchase, float localPrice,
                                       const Ref<ILocationService>& locations) {
  purchase.LocationUid = LocationUidOf(locations);
  AnalyticsParameters parameters;
  parameters.Add("subtype", keys.VerifiedSubtype);
  parameters.Add(keys.ProductIdKey, purchase.ProductId);
  parameters.Add(keys.PurchaseTimeKey, TimeUtils::GetTimestamp(purchase.PurchaseTime));
  parameters.Add(keys.OrderIdKey, purchase.OrderId);
  parameters.Add(keys.LocalPriceKey, localPrice);
  parameters.Add(keys.LocalPriceRawKey, purchase.LocalPrice);
  parameters.Add(keys.LocalCurrencyKey, purchase.LocalCurrency);
  parameters.Add(keys.StoreIdKey, purchase.StoreId);
  parameters.Add(keys.PriceTierKey, purchase.PriceTier);
  parameters.Add(keys.LocationUidKey, purchase.LocationUid);
  return parameters;
}

}  // namespace

// A store purchase, for our own backend.
class PurchaseAnalyticsDataProvider final : public LocationAwareAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Message::Bank::StorePurchase>([this](const auto& message) {
      const PurchaseContainer& purchase = message.Data;
      AnalyticsParameters parameters =
          PurchaseParameters(_keys, purchase, Global::Currency::Parse(purchase.LocalPrice), _locationService);
      // Added after the shared fields and only when there is one. The other report does not
      // include it.
      if (!purchase.Reason.empty()) parameters.Add(_reasonKey, purchase.Reason);
      SendEvent(std::move(parameters));
    }));
    return subscriptions;
  }

  PurchaseKeys _keys;
  std::string _reasonKey = "reason";

  STORED(PurchaseAnalyticsDataProvider, LocationAwareAnalyticsDataProvider);
};

// The same purchase as the social network counts it: with its price and currency.
class FacebookPurchaseAnalyticsDataProvider final : public BaseAnalyticsDataProvider {
  Task<> OnRun() override {
    // This class derives from the plain base provider, so it fetches and holds the location
    // service itself, before the base run is awaited.
    _locationService = Session::Service::Get<ILocationService>();
    co_await BaseAnalyticsDataProvider::OnRun();
  }

  void OnRelease() override {
    BaseAnalyticsDataProvider::OnRelease();
    // Cleared after the base has released. LocationUidOf accepts the null and falls back to the
    // town.
    _locationService = nullptr;
  }

  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Message::Bank::StorePurchase>([this](const auto& message) {
      const PurchaseContainer& purchase = message.Data;
      // Parsed once and used twice, so the localPrice parameter and the event's own price are the
      // same number.
      const float price = Global::Currency::Parse(purchase.LocalPrice);
      SendEvent(New<PurchaseAnalyticsEventContainer>(
          EventId(), PurchaseParameters(_keys, purchase, price, _locationService), price, purchase.LocalCurrency));
    }));
    return subscriptions;
  }

  PurchaseKeys _keys;
  Ref<ILocationService> _locationService;

  STORED(FacebookPurchaseAnalyticsDataProvider, BaseAnalyticsDataProvider);
};

REGISTER_STORED(PurchaseAnalyticsDataProvider);
REGISTER_STORED(FacebookPurchaseAnalyticsDataProvider);

}  // namespace Tidewell
