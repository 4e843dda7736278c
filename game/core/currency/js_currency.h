#pragma once

#include <optional>
#include <string>

#include "base/json/json.h"

namespace Tidewell {

// The player's currency, as the server describes it.
struct JSCurrency {
  // Unlike the defaults below, what the data leaves out is zero or empty.
  static JSCurrency FromJson(const Json& data);

  // The record under "currency", when there is one.
  static std::optional<JSCurrency> Parse(const Json& ownerObject);

  double Offset = 0;  // Prices are multiples of one divided by this.
  double UsdExchange = 1;
  double UsdExchangeInverse = 1;
  std::string UserCurrency = "USD";
};

}  // namespace Tidewell
