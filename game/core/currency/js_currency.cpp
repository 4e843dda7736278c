/*
 * Reads the currency record from JSON; Parse gives nothing unless the record is an object.
 */
#include "game/core/currency/js_currency.h"

namespace Tidewell {

JSCurrency JSCurrency::FromJson(const Json& data) {
  // Values follow the order of the struct's fields; reordering those would silently swap the
  // numbers.
  return {data.Get<double>("currency_offset"), data.Get<double>("usd_exchange"),
          data.Get<double>("usd_exchange_inverse"), data.Get<std::string>("user_currency")};
}

std::optional<JSCurrency> JSCurrency::Parse(const Json& ownerObject) {
  const Json& data = ownerObject["currency"];
  return data.IsObject() ? std::optional(FromJson(data)) : std::nullopt;
}

}  // namespace Tidewell
