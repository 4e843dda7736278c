#pragma once

#include <optional>
#include <string>

namespace Tidewell {

// A change of an item's count, as it is reported.
struct ItemsSetContainer {
  std::string Item;
  std::string Act;
  std::string Object;
  int Amount = 0;
  std::string LocationUid;
  std::string SublocationId;
  int LocationVersion = 0;
  int LocationNumber = 0;
  // The storage of an item, "" when it has none; nothing for a consumable that is no item.
  std::optional<std::string> Storage;
};

}  // namespace Tidewell
