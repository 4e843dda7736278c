#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Tidewell {

// The price of the next animal or insect for a player who owns so many. The last price holds from there on.
inline int PriceOfNext(const std::vector<int>& prices, int64_t owned) {
  return prices.at(std::min<size_t>(owned, prices.size() - 1));
}

}  // namespace Tidewell
