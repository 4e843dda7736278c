/*
 * Maps spending records to and from JSON, with Count stored as "amount" for diamonds and as
 * "realSpent" for real money.
 */
#include "game/profile/state/consumptions.h"

namespace Tidewell {

DiamondConsumption DiamondConsumption::FromJson(const Json& json) {
  // The values are matched to the fields by position, so they must follow the order of
  // declaration.
  return {json.Get<uint32_t>("amount"), json.Get<int64_t>("time")};
}

Json DiamondConsumption::ToJson() const { return Json::Object({{"amount", Count}, {"time", Date}}); }

RealCurrencyConsumption RealCurrencyConsumption::FromJson(const Json& json) {
  return {json.Get<uint32_t>("realSpent"), json.Get<int64_t>("time"), json.Get<std::string>("realProductID")};
}

Json RealCurrencyConsumption::ToJson() const {
  return Json::Object({{"realSpent", Count}, {"time", Date}, {"realProductID", RealProductId}});
}

}  // namespace Tidewell
