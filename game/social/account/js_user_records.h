#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json.h"
#include "game/core/currency/js_currency.h"
#include "game/core/currency/js_currency_helper.h"

// The social network's description of a user, read into records. What a key leaves out stays at its default; a nested
// block of the wrong kind counts as missing; a value that cannot be converted throws.
namespace Tidewell {

class JSBaseUserInfo {
public:
  explicit JSBaseUserInfo(const Json& json);

  const std::optional<std::string>& Id() const { return _id; }
  const std::optional<std::string>& FirstName() const { return _firstName; }
  const std::optional<std::string>& LastName() const { return _lastName; }
  const std::optional<std::string>& AvatarUri() const { return _avatarUri; }
  void SetAvatarUri(std::string uri) { _avatarUri = std::move(uri); }

  std::string GetFullName() const { return _firstName.value_or("") + " " + _lastName.value_or(""); }
  const std::optional<std::string>& GetAvatarUri() const { return _avatarUri; }

private:
  std::optional<std::string> _id;
  std::optional<std::string> _firstName;
  std::optional<std::string> _lastName;
  std::optional<std::string> _avatarUri;
};

struct JSAvatar {
  explicit JSAvatar(const Json& json);
  // From the owner's "picture"."data", when both are objects.
  static std::optional<JSAvatar> Parse(const Json& owner);

  int Width = 0;
  int Height = 0;
  bool IsSilhouette = false;
  std::optional<std::string> Url;
};

struct JSPricePoint {
  explicit JSPricePoint(const Json& json);

  std::optional<std::string> Id;
  std::optional<std::string> Country;
  std::optional<std::string> Currency;
  double PayerAmount = 0;
  double PayoutBaseAmount = 0;
};

struct JSPaymentMobilePricePoints {
  explicit JSPaymentMobilePricePoints(const Json& json);
  // From the owner's "payment_mobile_pricepoints", when that is an object.
  static std::optional<JSPaymentMobilePricePoints> Parse(const Json& owner);

  std::optional<std::string> UserCurrency;
  std::optional<std::vector<JSPricePoint>> PricePoints;
};

class JSFriendInfo : public JSBaseUserInfo {
public:
  explicit JSFriendInfo(const Json& json);

  bool Installed() const { return _installed; }
  const std::optional<JSAvatar>& JsAvatar() const { return _avatar; }

private:
  bool _installed = false;
  std::optional<JSAvatar> _avatar;
};

class JSUserInfo : public JSBaseUserInfo {
public:
  explicit JSUserInfo(const Json& json);

  const std::optional<JSAvatar>& JsAvatar() const { return _avatar; }
  const std::optional<std::string>& Country() const { return _country; }
  const std::optional<JSCurrency>& Currency() const { return _currency; }
  void SetCurrency(std::optional<JSCurrency> currency) { _currency = std::move(currency); }
  const std::optional<JSPaymentMobilePricePoints>& PaymentMobilePricePoints() const { return _pricePoints; }
  const std::optional<std::vector<JSFriendInfo>>& Friends() const { return _friends; }

private:
  std::optional<JSAvatar> _avatar;
  std::optional<std::string> _country;
  std::optional<JSCurrency> _currency;
  std::optional<JSPaymentMobilePricePoints> _pricePoints;
  std::optional<std::vector<JSFriendInfo>> _friends;
};

// Exchange rates, from their own reply.
struct JSCurrenciesMap {
  explicit JSCurrenciesMap(const Json& json);

  bool IsFreshRates = false;
  std::vector<JSCurrency> Rates;
};

struct JSConvert {
  // The reader's record of the text, or none; a text that cannot be read is logged. The fix flag first unwraps an
  // object that was quoted as a string.
  template <class T>
  static std::optional<T> Deserialize(std::string text, const std::function<T(const Json&)>& reader, bool fix);

  static std::pair<JSUserInfo, JSCurrencyHelper> DeserializeSnInfo(const Json& user,
                                                                   const std::optional<JSCurrenciesMap>& rates);
  static JSCurrenciesMap DeserializeCurrenciesMap(const Json& rates);
  static std::optional<std::vector<JSFriendInfo>> DeserializeFriendsInfo(const Json& user);

  static std::optional<Json> ParseForDeserialize(std::string text, bool fix);
  static void LogDeserializeFailure(const std::exception& error, const std::string& text);
};

template <class T>
std::optional<T> JSConvert::Deserialize(std::string text, const std::function<T(const Json&)>& reader, bool fix) {
  if (!reader || text.empty()) return std::nullopt;
  try {
    const auto parsed = ParseForDeserialize(text, fix);
    return parsed ? std::optional<T>(reader(*parsed)) : std::nullopt;
  } catch (const std::exception& error) {
    LogDeserializeFailure(error, text);
    return std::nullopt;
  }
}

}  // namespace Tidewell
