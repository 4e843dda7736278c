/*
 * Computes prices for one user from a currency, a country and exchange rates. The constructor
 * settles the rates and the country multiplier, and PrepareRealMoneyValue then applies both in
 * cents and passes the result through Prettify. The multiplier table lives in an engine module and
 * is read only when a helper is built or parses a new table, so editing the table directly does
 * not change existing helpers.
 */
#include "game/core/currency/js_currency_helper.h"

#include <cmath>

#include "base/diagnostics/errors.h"
#include "base/math/scalar.h"
#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/core/collections/maps.h"
#include "game/core/log/log.h"

namespace Tidewell {
namespace {

struct RegionalPrices final : EngineModule {
  JSCurrencyHelper::Multipliers ByCountry{{"ru", 0.5},  {"tr", 0.5},  {"by", 0.25}, {"br", 0.25}, {"id", 0.25},
                                          {"ph", 0.25}, {"th", 0.25}, {"eg", 0.25}, {"ar", 0.25}, {"vn", 0.25},
                                          {"mx", 0.25}, {"ve", 0.25}, {"iq", 0.25}, {"pe", 0.25}, {"rs", 0.25},
                                          {"in", 0.25}, {"co", 0.25}, {"my", 0.25}};
};

// One unit below the rounding to two significant digits: 12475 becomes 11999.
double Prettify(double value, double currencyOffset) {
  // The logarithm below has no finite value for zero.
  if (value == 0) return 0;
  // A tenth of the value's power of ten: 12475 gives 10000 / 10 = 1000, so rounding to whole steps
  // keeps two digits.
  const double step = std::pow(10, std::trunc(std::log(value) / 2.302585092994046)) / 10;
  // 12.475 rounds to 12, and the small subtraction makes it 11999.999, which truncates to 11999.
  const double justBelow = step * (std::nearbyint(value / step) - 0.000001);
  const double whole = justBelow <= 0.1 ? 0.1 : std::trunc(justBelow);
  // Rounds up to a multiple of 1 / currencyOffset. An offset of 1 keeps 11999; an offset of 0.5
  // gives 6000 / 0.5 = 12000.
  const double result = std::ceil(whole * currencyOffset) / currencyOffset;
  // An offset of zero also ends here, as 0 / 0 is not a number.
  if (!std::isfinite(result))
    throw Error(Format("The price {} overflows at the currency offset {}.", value, currencyOffset));
  Log::Info(Format("Prettify price {0} returns {1}", value, result));
  return result;
}

}  // namespace

JSCurrencyHelper::JSCurrencyHelper(std::string userCurrency, std::string userCountry, double usdExchange,
                                   double usdExchangeInverse, double currencyOffset)
    : _userCurrency(std::move(userCurrency)),
      _userCountry(std::move(userCountry)),
      _usdExchange(usdExchange),
      _usdExchangeInverse(usdExchangeInverse),
      _usdExchangeReal(usdExchange),
      _currencyOffset(currencyOffset) {
  Log::Info(
      Format("Creating CurrencyHelper with params: userCurrency({}), userCountry({}), usdExchange({}), "
             "usdExchangeInverse({}), currencyOffset({})",
             _userCurrency, _userCountry, usdExchange, usdExchangeInverse, currencyOffset));
  UpdateCurrencyMultiplier();
  // Only the working rates are set to 1; _usdExchangeReal keeps the rate that was passed in for
  // GetUSCentsIgnoreCurrencyEquality.
  if (_userCurrency == "EUR" || _userCurrency == "GBP") _usdExchange = _usdExchangeInverse = 1;
  Log::Info(
      Format("JSCurrencyHelper.JSCurrencyHelper created currency: {} usdExchange: {} usdExchangeInverse: {} "
             "usdExchangeReal: {}",
             _userCurrency, _usdExchange, _usdExchangeInverse, _usdExchangeReal));
}

JSCurrencyHelper::Multipliers& JSCurrencyHelper::PriceMultipliersByCountry() {
  return Engine::Module<RegionalPrices>().ByCountry;
}

void JSCurrencyHelper::ParseMultipliersByCountry(Multipliers values) {
  values.erase("");
  // The table is replaced, not merged: a country left out of `values` falls back to a multiplier
  // of 1.
  PriceMultipliersByCountry() = std::move(values);
  UpdateCurrencyMultiplier();
}

double JSCurrencyHelper::PrepareRealMoneyValue(double usd) const {
  // An inverse rate from 0.9 to 1.1 counts as no conversion, and with a multiplier of 1 the price
  // is returned without prettifying.
  const bool isConverted = _usdExchangeInverse < 0.9 || _usdExchangeInverse > 1.1;
  if (!isConverted && _userPricesMultiplier == 1) return usd == 0 ? 0.01 : usd;

  // Binary noise must not decide which way an exact half is rounded.
  const double localCents = usd * 100 * (isConverted ? _usdExchangeInverse : 1) * _userPricesMultiplier;
  // For 1.99 with no conversion, a multiplier of 0.5 and an offset of 1, 99.5 cents round to 100,
  // become 99 and return 0.99.
  const double cents = Prettify(std::nearbyint(localCents * 1e6) / 1e6, _currencyOffset);
  // Prettify can give 0 for amounts under one cent; the price is then one cent.
  return (cents == 0 ? 1 : cents) / 100;
}

int JSCurrencyHelper::GetUSCentsIgnoreCurrencyEquality(double userLocalCurrencyValue,
                                                       bool ignoreCurrencyEquality) const {
  // For 4.50 euros this gives 450, or 675 when equality is ignored and the real rate is 1.5.
  return TruncateToInt(userLocalCurrencyValue * 100 * (ignoreCurrencyEquality ? _usdExchangeReal : _usdExchange));
}

void JSCurrencyHelper::UpdateCurrencyMultiplier() {
  const bool paysFullPrice = _userCurrency == "EUR" || _userCurrency == "USD";
  // Pounds are not exempt here, so they follow the country's entry; a country without one gets 1.
  _userPricesMultiplier = paysFullPrice ? 1 : TryGetValue(PriceMultipliersByCountry(), _userCountry).value_or(1);
}

}  // namespace Tidewell
