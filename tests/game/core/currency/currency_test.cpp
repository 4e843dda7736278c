#include "game/core/currency/js_currency_helper.h"
#include "game/core/currency/price_text.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using CurrencyTest = EngineTest;

TEST_F(CurrencyTest, Prices) {
  for (const auto& [text, amount] : {std::pair{"$1,234.56", 1234.56f},
                                     {"1.234,56 €", 1234.56f},
                                     {"¥1,234", 1234.0f},
                                     {"١٢٫٥", 12.5f},
                                     {"free", 0.0f}})
    EXPECT_EQ(Global::Currency::Parse(text), amount) << text;
  EXPECT_EQ(TakeErrors("Couldn't parse currency format"), 1);
  EXPECT_EQ(JSCurrencyHelper("RUB", "ru", 0.011, 90, 1).PrepareRealMoneyValue(4.99), 219.99);
  EXPECT_EQ(JSCurrencyHelper("EUR", "ru", 1.08, 0.8, 1).PrepareRealMoneyValue(4.99), 4.99);
}

}  // namespace Tidewell
