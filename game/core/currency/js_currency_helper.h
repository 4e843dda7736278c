#pragma once

#include <map>
#include <string>
#include <vector>

namespace Tidewell {

// Turns dollar prices into regional ones that look like shop prices, and local amounts back into cents.
class JSCurrencyHelper {
public:
  using Multipliers = std::map<std::string, double>;

  JSCurrencyHelper(std::string userCurrency, std::string userCountry, double usdExchange, double usdExchangeInverse,
                   double currencyOffset);

  // By lower-case country code; shared by all helpers.
  static Multipliers& PriceMultipliersByCountry();

  // Replaces the shared table. Other helpers keep the multiplier that they have.
  void ParseMultipliersByCountry(Multipliers values);

  std::vector<std::string> CurrencyForms() const { return std::vector<std::string>(3, _userCurrency); }
  double PrepareRealMoneyValue(double usd) const;

  // Euros and pounds count as dollars unless that is to be ignored.
  int GetUSCentsIgnoreCurrencyEquality(double userLocalCurrencyValue, bool ignoreCurrencyEquality = false) const;
  static double GetUSDollarsByCents(double usCents) { return usCents / 100; }

private:
  void UpdateCurrencyMultiplier();

  std::string _userCurrency;
  std::string _userCountry;
  double _usdExchange;
  double _usdExchangeInverse;
  double _usdExchangeReal;
  double _currencyOffset;
  double _userPricesMultiplier = 1;
};

}  // namespace Tidewell
