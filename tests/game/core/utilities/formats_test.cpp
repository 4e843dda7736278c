/*
 * Checks the conversions between outside formats and the game's values: prices, times, texts,
 * numbers, XML attributes, JSON members and request parameters. Bad input shows itself in one of
 * three ways, as a thrown error, a logged one or a quiet fallback value, and the cases fix which
 * of them each function uses. Logged errors are claimed through TakeErrors with their expected
 * number.
 */
#include "game/core/currency/js_currency_helper.h"
#include "game/core/currency/price_text.h"
#include "game/core/documents/json_members.h"
#include "game/core/documents/xml_reading.h"
#include "game/core/global/localization_constants.h"
#include "game/core/math/math_utility.h"
#include "game/core/text/convert_utility.h"
#include "game/core/text/strings.h"
#include "game/core/time/duration_text.h"
#include "game/core/time/time_utility.h"
#include "game/network/requests/request_parameters.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using FormatsTest = EngineTest;

TEST_F(FormatsTest, Prices) {
  // The role of a separator is read from the text: in "1.234,56 €" the comma starts the decimals,
  // while in "¥1,234" it groups thousands. Arabic digits and their decimal mark are read as well.
  for (const auto& [text, amount] : {std::pair{"$1,234.56", 1234.56f},
                                     {"1.234,56 €", 1234.56f},
                                     {"¥1,234", 1234.0f},
                                     {"١٢٫٥", 12.5f},
                                     {"free", 0.0f}})
    EXPECT_EQ(Global::Currency::Parse(text), amount) << text;
  // Only "free" logs an error; it also falls back to 0.
  EXPECT_EQ(TakeErrors("Couldn't parse currency format"), 1);
  EXPECT_EQ(JSCurrencyHelper("RUB", "ru", 0.011, 90, 1).PrepareRealMoneyValue(4.99), 219.99);
  EXPECT_EQ(JSCurrencyHelper("EUR", "ru", 1.08, 0.8, 1).PrepareRealMoneyValue(4.99), 4.99);
}

TEST_F(FormatsTest, ServerTimeAndDurations) {
  // Halves go to the even second, so 0.5 gives 0 and 1.5 gives 2.
  EXPECT_EQ(ToServerTime(DateTime::UnixEpoch() + 500ms), 0u);
  EXPECT_EQ(ToServerTime(DateTime::UnixEpoch() + 1500ms), 2u);
  EXPECT_THROW(ToServerTime(DateTime::UnixEpoch() - 1s), Error);
  EXPECT_EQ(TimeUtility::DecodeInterval("2w"), Days(14));
  EXPECT_EQ(TimeUtility::DecodeInterval("5s"), 0s);
  EXPECT_GT(TimeUtility::DecodeInterval("2147483647w"), Days(365 * 10'000));  // Saturates rather than wraps.
  EXPECT_EQ(TimeUtility::DecodeInterval("-3d"), -Days(3));
  EXPECT_EQ(TimeUtility::DecodeInterval("2147483648m"), 0s);

  const DurationText text([](const std::string& key) { return key.substr(0, 1); });
  EXPECT_EQ(text.ToLocalizedTimeString(Days(1) + 5min + 7s, 2), "1d 5m ");
  EXPECT_EQ(text.ToExpeditionTimeString(0s), "0s");
  EXPECT_EQ(text.ToLocalizedTimeStringDDHHMMLong(Days(1) + 5min), "01d 00h 05m ");
  EXPECT_EQ(text.ToTimeStringLocalized(42s), "00:42");
  EXPECT_EQ(ToTimeStringHMMSS(26h + 3min + 4s), "02:03:04");
}

TEST_F(FormatsTest, TextsAndNumbers) {
  EXPECT_EQ(RemoveEmoji("Привет,😀 [world]!\n"), "Привет, [world]!");
  EXPECT_EQ(RemoveExtraSpaces("a   b c"), "ab c");
  EXPECT_EQ(CapitalizeWords("o'neil école"), "O'Neil École");
  EXPECT_EQ(Global::Localization::Masks::GetSkinKey("mill"), "town_item.mill.name");
  EXPECT_EQ(ConvertUtility::DecimalToStringWithCustomRadix(-35, 36), "-Z");
  EXPECT_EQ(ConvertUtility::ParseStringCustomRadixToDecimal("-ff", 16), -255);
  EXPECT_FALSE(ConvertUtility::TryParseStringCustomRadixToDecimal("1-0", 2));
  // A half moves away from zero here, unlike in ToServerTime, which picks the even neighbour.
  EXPECT_EQ(Round(-2.5f), -3);
  // The value climbs to 3 and then turns back: 0, 1, 2, 3, 2.
  EXPECT_EQ(PingPong(4, 3), 2);
  // For a turn of -1, (x, y) becomes (-y, x), so (1, 2) lands on (-2, 1).
  EXPECT_EQ(RotateCellPos({1, 2}, -1), (Vector2Int{-2, 1}));
}

TEST_F(FormatsTest, XmlAttributesAreStrictOrTolerant) {
  const XmlElement item = XmlElement::Parse(R"(<a><b price="1,234.5" count="abc"/></a>)").Child("b").value();
  EXPECT_EQ(LoadFloatAttribute(item, "price"), 1234.5f);
  // The same unreadable "abc" throws in the strict reader, while the tolerant one below returns
  // the caller's 7.
  EXPECT_THROW(LoadIntAttribute(item, "count"), FormatError);
  EXPECT_EQ(TryGetAttribute(item, "count", 7), 7);
  LogNotFound(item, XmlNodeType::Element, "data");
  EXPECT_EQ(TakeErrors("Element is not found! Path: <a><b><data>"), 1);
  // The logged path leaves out the prefix: "p:count" appears as [count].
  LogUnknown(item, XmlAttribute{.Name = "p:count", .Value = "abc"});
  EXPECT_EQ(TakeErrors("Attribute is unknown! Path: <a><b>[count]"), 1);
}

TEST_F(FormatsTest, JsonMembersAreReadByKindAndWrittenOnlyWithAValue) {
  Json object = Json::Parse(R"({"list": [], "count": 12})");
  // A member of another kind counts as absent: "list" exists, but as an array.
  EXPECT_EQ(FindObject(object, "list"), nullptr);
  EXPECT_NE(FindArray(object, "list"), nullptr);
  EXPECT_EQ(TryGetMember<int>(object, "count"), 12);
  EXPECT_EQ(TryGetMember<int>(object, "missing"), std::nullopt);
  EXPECT_THROW(GetMember(object, "missing"), NotFoundError);

  // The array gives way to an object because the default asks for that kind. The second call must
  // find this object and keep it, or "a" would be lost from the final text.
  GetOrCreateMember(object, "list", Json::Object()).Set("a", 1);
  GetOrCreateMember(object, "list", Json::Object()).Set("b", 2);
  // A null value is refused and leaves the member as it was, so "count" is still 12 at the end.
  EXPECT_FALSE(TrySetValue(object, "count", nullptr));
  EXPECT_TRUE(TrySetValue(object, "name", "kelp"));
  EXPECT_EQ(object.ToText(), R"({"list":{"a":1,"b":2},"count":12,"name":"kelp"})");
}

TEST_F(FormatsTest, RequestParameterTexts) {
  RequestParameters parameters;
  WriteRequestParameter(parameters, "flag", true);
  WriteRequestParameter(parameters, "text", "as is");
  // JSON travels as text inside a string, hence the escaped quotes in the result.
  WriteRequestParameter(parameters, "json", Json::Object({{"a", 1}}));
  // An empty optional keeps its key, with null as the value.
  WriteRequestParameter(parameters, "none", std::optional<int64_t>());
  EXPECT_EQ(Json::From(parameters).ToText(), R"({"flag":"true","text":"as is","json":"{\"a\":1}","none":null})");
}

}  // namespace Tidewell
