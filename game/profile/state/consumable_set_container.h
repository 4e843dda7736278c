#pragma once

#include <optional>
#include <string>

namespace Tidewell {

// A change of a currency, as it is reported.
struct ConsumableSetContainer {
  std::string Subtype;
  std::string ChangeType;
  int Amount = 0;
  std::optional<int> FreeDiamonds;
  std::optional<int> BoughtDiamonds;
  std::string Item;
  int Value = 0;
  std::string SublocationId;
  int LocationVersion = 0;
};

}  // namespace Tidewell
