/*
 * Checks how price texts are parsed into amounts and how dollar prices become regional ones.
 */
#include "game/core/currency/js_currency_helper.h"
#include "game/core/currency/price_text.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using CurrencyTest = EngineTest;

TEST_F(CurrencyTest, Prices) {
  // A comma before two final digits is the decimal mark, while one before three groups thousands.
  // Text without digits gives 0 and logs the one error taken below.
  for (const auto& [text, amount] : {std::pair{"$1,234.56", 1234.56f},
                                     {"1.234,56 €", 1234.56f},
                                     {"¥1,234", 1234.0f},
                                     {"١٢٫٥", 12.5f},
                                     {"free", 0.0f}})
    EXPECT_EQ(Global::Currency::Parse(text), amount) << text;
  EXPECT_EQ(TakeErrors("Couldn't parse currency format"), 1);
  // 4.99 * 90 = 449.1, halved 224.55, brought to 220, less 0.01 gives 219.99.
  EXPECT_EQ(JSCurrencyHelper("RUB", "ru", 0.011, 90, 1).PrepareRealMoneyValue(4.99), 219.99);
  EXPECT_EQ(JSCurrencyHelper("EUR", "ru", 1.08, 0.8, 1).PrepareRealMoneyValue(4.99), 4.99);
}

TEST_F(CurrencyTest, RegionalPricesSitOneUnitBelowTwoSignificantDigits) {
  // Halved for a rouble player: the local cents go through the prettifier.
  const JSCurrencyHelper rouble("RUB", "ru", 1, 1, 1);
  // 249.5 is halved to 124.75, becomes 120 at two significant digits and ends at 119.99. Zero
  // comes out as 0.01, not as 0 or below.
  for (const auto& [usd, price] : {std::pair{249.5, 119.99}, {2.495, 1.19}, {1.98, 0.98}, {0.0, 0.01}})
    EXPECT_DOUBLE_EQ(rouble.PrepareRealMoneyValue(usd), price) << usd;
  EXPECT_DOUBLE_EQ(JSCurrencyHelper("XYZ", "zz", 1, 1.05, 1).PrepareRealMoneyValue(4.99), 4.99);
  EXPECT_DOUBLE_EQ(JSCurrencyHelper("BRL", "br", 0.2, 1, 1).PrepareRealMoneyValue(4), 0.99);

  const JSCurrencyHelper euro("EUR", "de", 1.08, 0.9, 1);
  EXPECT_EQ(euro.GetUSCentsIgnoreCurrencyEquality(10), 1000);
  // With the flag 1.08 is applied: 10 * 1.08 = 10.8, or 1080 cents.
  EXPECT_EQ(euro.GetUSCentsIgnoreCurrencyEquality(10, true), 1080);
}

}  // namespace Tidewell
