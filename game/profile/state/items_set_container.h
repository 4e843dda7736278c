#pragma once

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
  std::string Storage;
};

}  // namespace Tidewell
