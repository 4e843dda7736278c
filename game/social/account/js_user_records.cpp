/*
 * Turns the network's JSON into user, avatar, friend, price and exchange-rate records. The
 * constructors read through two small helpers, Value for a default and Text for an optional
 * string, so a missing key and a null one look the same afterwards. Nested blocks that aren't
 * objects give no record. DeserializeSnInfo sits on top: it builds the user, friends included,
 * settles on one currency and returns the record with a helper made from that same currency.
 */
#include "game/social/account/js_user_records.h"

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/log/log.h"

namespace Tidewell {
namespace {

template <class T>
T Value(const Json& json, std::string_view key) {
  const Json* const member = json.Find(key);
  return member && !member->IsNull() ? member->As<T>() : T{};
}

std::optional<std::string> Text(const Json& json, std::string_view key) {
  const Json* const member = json.Find(key);
  if (!member || member->IsNull()) return std::nullopt;
  return member->As<std::string>();
}

}  // namespace

JSBaseUserInfo::JSBaseUserInfo(const Json& json)
    : _id(Text(json, "id")), _firstName(Text(json, "first_name")), _lastName(Text(json, "last_name")) {}

JSAvatar::JSAvatar(const Json& json)
    : Width(Value<int>(json, "width")),
      Height(Value<int>(json, "height")),
      IsSilhouette(Value<bool>(json, "is_silhouette")),
      Url(Text(json, "url")) {}

std::optional<JSAvatar> JSAvatar::Parse(const Json& owner) {
  const Json& picture = owner["picture"];
  if (!picture.IsObject() || !picture["data"].IsObject()) return std::nullopt;
  return JSAvatar(picture["data"]);
}

JSPricePoint::JSPricePoint(const Json& json)
    : Id(Text(json, "pricepoint_id")),
      Country(Text(json, "country")),
      Currency(Text(json, "currency")),
      PayerAmount(Value<double>(json, "payer_amount")),
      PayoutBaseAmount(Value<double>(json, "payout_base_amount")) {}

JSPaymentMobilePricePoints::JSPaymentMobilePricePoints(const Json& json) : UserCurrency(Text(json, "user_currency")) {
  const Json& points = json["pricepoints"];
  if (!points.IsArray()) return;
  // The list is created only once an array is found, so no list means the key was absent or of
  // another kind, and an empty list means an array with no objects in it.
  PricePoints.emplace();
  for (const Json& point : points.Items())
    if (point.IsObject()) PricePoints->emplace_back(point);
}

std::optional<JSPaymentMobilePricePoints> JSPaymentMobilePricePoints::Parse(const Json& owner) {
  const Json& points = owner["payment_mobile_pricepoints"];
  return points.IsObject() ? std::optional(JSPaymentMobilePricePoints(points)) : std::nullopt;
}

JSFriendInfo::JSFriendInfo(const Json& json)
    : JSBaseUserInfo(json), _installed(Value<bool>(json, "installed")), _avatar(JSAvatar::Parse(json)) {}

// Friends are read while the user is being constructed, so a friend whose value can't be converted
// throws out of here and the whole user is lost, not just that friend.
JSUserInfo::JSUserInfo(const Json& json)
    : JSBaseUserInfo(json),
      _avatar(JSAvatar::Parse(json)),
      _country(Text(json, "country")),
      _currency(JSCurrency::Parse(json)),
      _pricePoints(JSPaymentMobilePricePoints::Parse(json)),
      _friends(JSConvert::DeserializeFriendsInfo(json)) {}

JSCurrenciesMap::JSCurrenciesMap(const Json& json) : IsFreshRates(Value<bool>(json, "isFreshRates")) {
  const Json& rates = json["rates"];
  if (!rates.IsArray()) return;
  for (const Json& rate : rates.Items())
    if (rate.IsObject()) Rates.push_back(JSCurrency::FromJson(rate));
}

std::optional<Json> JSConvert::ParseForDeserialize(std::string text, bool fix) {
  if (fix) {
    // For example "{\"id\":\"7\"}" turns into "{"id":"7"}" here, and the two loops then strip the
    // outer quotes to leave {"id":"7"}.
    text = ReplaceAll(text, "\\\"", "\"");
    while (!text.empty() && text.front() == '"') text.erase(text.begin());
    while (!text.empty() && text.back() == '"') text.pop_back();
  }
  Json parsed = Json::Parse(text);
  // A valid array or number is refused too, since the readers look values up by key; Deserialize
  // catches this error, logs the text and returns nothing.
  if (!parsed.IsObject()) throw FormatError("the text is no JSON object");
  return parsed;
}

void JSConvert::LogDeserializeFailure(const std::exception& error, const std::string& text) {
  Log::Error(Format("{0} - can't deserialize data: {1}\njson:{2}", "JSConvert", error.what(), text));
}

std::pair<JSUserInfo, JSCurrencyHelper> JSConvert::DeserializeSnInfo(const Json& user,
                                                                     const std::optional<JSCurrenciesMap>& rates) {
  JSUserInfo info(user);
  Log::Info(Format("{0}.{1} done: {2}, friends count: {3}", "JSConvert", "DeserializeSnInfo", info.Id().value_or(""),
                   info.Friends() ? info.Friends()->size() : 0));
  // The fallback order is the user's own currency, then the rate whose code matches the price
  // points' currency, then this default-constructed one. A user without a currency whose price
  // points say "EUR" gets the EUR entry of the rates; with no rates at all the default stays.
  JSCurrency chosen;
  if (info.Currency() && !info.Currency()->UserCurrency.empty()) {
    chosen = *info.Currency();
  } else {
    Log::Info("Try to select proper user currency");
    const std::string code =
        info.PaymentMobilePricePoints() ? info.PaymentMobilePricePoints()->UserCurrency.value_or("") : "";
    if (!rates || code.empty()) {
      Log::Warning("Default currency was selected");
    } else {
      // Stale rates are only warned about and still used.
      if (!rates->IsFreshRates) Log::Warning("Check server CurrencyExchangeUSDHelper apilayer available");
      const auto found = std::ranges::find(rates->Rates, code, &JSCurrency::UserCurrency);
      if (found != rates->Rates.end())
        chosen = *found;
      else
        Log::Warning("Default currency was selected");
    }
  }
  Log::Info("JSConvert.DeserializeSnInfo selected currency code: " + chosen.UserCurrency + " " +
            Format("offset: {0} usdExchange: {1} usdExchangeInverse: {2}", chosen.Offset, chosen.UsdExchange,
                   chosen.UsdExchangeInverse));
  // Written back so that the record and the helper below agree on the currency even when a
  // fallback was taken.
  info.SetCurrency(chosen);
  JSCurrencyHelper helper(chosen.UserCurrency, ToLower(info.Country().value_or("")), chosen.UsdExchange,
                          chosen.UsdExchangeInverse, chosen.Offset);
  Log::Info("JSConvert.DeserializeSnInfo userInfo.Currency: " +
            (info.Currency() ? info.Currency()->UserCurrency : std::string("Unknown")));
  return {std::move(info), std::move(helper)};
}

JSCurrenciesMap JSConvert::DeserializeCurrenciesMap(const Json& rates) {
  JSCurrenciesMap map(rates);
  Log::Info(Format("{0}.{1} done: {2}", "JSConvert", "DeserializeCurrenciesMap", map.Rates.size()));
  return map;
}

std::optional<std::vector<JSFriendInfo>> JSConvert::DeserializeFriendsInfo(const Json& user) {
  const Json& friends = user["friends"];
  // No value means the block was missing or malformed, and an empty list means it named no
  // friends. Of the entries [{...}, null, {...}] two are kept, so the logged count can be lower
  // than the array's length.
  if (!friends.IsObject() || !friends["data"].IsArray()) {
    Log::Info("JSConvert.DeserializeFriendsInfo failed");
    return std::nullopt;
  }
  std::vector<JSFriendInfo> list;
  for (const Json& entry : friends["data"].Items())
    if (entry.IsObject()) list.emplace_back(entry);
  Log::Info(Format("{0}.{1} done: {2}", "JSConvert", "DeserializeFriendsInfo", list.size()));
  return list;
}

}  // namespace Tidewell
