/*
 * Checks how a social network's JSON about a user becomes typed records, and how a currency is
 * chosen for that user. Parts of the wrong shape are dropped or leave their field empty, while the
 * rest of the record is still read.
 */
#include "game/social/account/js_user_records.h"

#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

class JSUserRecordsTest : public EngineTest {};

TEST_F(JSUserRecordsTest, AUserIsReadWithItsPictureFriendsAndPricePoints) {
  const Json user = Json::Parse(R"({"id": "7", "first_name": "Ann", "last_name": "Lee", "country": "DE",
    "picture": {"data": {"width": 50, "height": 50, "is_silhouette": true, "url": "https://example.org/a.png"}},
    "payment_mobile_pricepoints": {"user_currency": "EUR", "pricepoints": [{"pricepoint_id": "p1", "payer_amount": 0.99}, 3]},
    "friends": {"data": [{"id": "8", "installed": true}, "nobody", {"id": "9", "picture": {"data": []}}]}})");
  const JSUserInfo info(user);
  EXPECT_EQ(info.GetFullName(), "Ann Lee");
  ASSERT_TRUE(info.JsAvatar());
  EXPECT_EQ(info.JsAvatar()->Width, 50);
  EXPECT_TRUE(info.JsAvatar()->IsSilhouette);
  ASSERT_TRUE(info.PaymentMobilePricePoints() && info.PaymentMobilePricePoints()->PricePoints);
  // The bare 3 in the list is no object and is skipped, leaving one price point of two entries.
  EXPECT_EQ(info.PaymentMobilePricePoints()->PricePoints->size(), 1u);
  ASSERT_TRUE(info.Friends());
  // "nobody" is skipped in the same way, so friends 8 and 9 remain.
  ASSERT_EQ(info.Friends()->size(), 2u);
  EXPECT_TRUE(info.Friends()->front().Installed());
  EXPECT_FALSE(info.Friends()->back().JsAvatar());  // "data" is no object.
  // The url inside the picture does not fill this field.
  EXPECT_FALSE(info.AvatarUri());
}

TEST_F(JSUserRecordsTest, TheCurrencyIsTheUsersOwnElseTheRateOfItsPricePointsElseDollars) {
  const JSCurrenciesMap rates = JSConvert::DeserializeCurrenciesMap(
      Json::Parse(R"({"isFreshRates": true, "rates": [{"user_currency": "EUR", "usd_exchange": 0.9}]})"));
  ASSERT_EQ(rates.Rates.size(), 1u);
  struct Case {
    const char* User;
    const char* Currency;
  };
  // GBP is the user's own currency and wins without needing a rate. EUR comes from the price
  // points because the rates list it; JPY has no rate there, so the result is USD.
  for (const Case& c :
       {Case{R"({"currency": {"user_currency": "GBP"}, "payment_mobile_pricepoints": {"user_currency": "EUR"}})",
             "GBP"},
        Case{R"({"payment_mobile_pricepoints": {"user_currency": "EUR"}})", "EUR"},
        Case{R"({"payment_mobile_pricepoints": {"user_currency": "JPY"}})", "USD"},
        Case{R"({"payment_mobile_pricepoints": {"user_currency": ""}})", "USD"}, Case{R"({})", "USD"}}) {
    const auto [info, helper] = JSConvert::DeserializeSnInfo(Json::Parse(c.User), rates);
    ASSERT_TRUE(info.Currency()) << c.User;
    EXPECT_EQ(info.Currency()->UserCurrency, c.Currency) << c.User;
  }
  // Without a rates map even EUR, accepted above, falls back to USD.
  const auto [info, helper] = JSConvert::DeserializeSnInfo(
      Json::Parse(R"({"payment_mobile_pricepoints": {"user_currency": "EUR"}})"), std::nullopt);
  EXPECT_EQ(info.Currency()->UserCurrency, "USD");
  EXPECT_TRUE(JSConvert::DeserializeCurrenciesMap(Json::Parse("{}")).Rates.empty());
}

TEST_F(JSUserRecordsTest, QuotedTextIsUnwrappedAndWhatCannotBeReadIsLoggedAsNone) {
  const auto read = [](const Json& json) { return JSAvatar(json); };
  // The text is a JSON string that holds JSON. The last argument, true, has it unwrapped to
  // {"width": 12} before the reader sees it.
  const auto fixed = JSConvert::Deserialize<JSAvatar>(R"("{\"width\": 12}")", read, true);
  ASSERT_TRUE(fixed);
  EXPECT_EQ(fixed->Width, 12);
  EXPECT_FALSE(JSConvert::Deserialize<JSAvatar>("", read, false));
  EXPECT_FALSE(JSConvert::Deserialize<JSAvatar>(R"({"width": {"a": 1}})", read, false));
  // Both reads above give none, but only one of them logs this error.
  EXPECT_EQ(TakeErrors("can't deserialize data"), 1);
  // An object with no "data" list counts as no friends record at all, not as an empty one.
  EXPECT_FALSE(JSConvert::DeserializeFriendsInfo(Json::Parse(R"({"friends": {}})")));
}

}  // namespace
}  // namespace Tidewell
