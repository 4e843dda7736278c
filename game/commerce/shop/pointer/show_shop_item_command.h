#pragma once

#include <string>

#include "base/async/task.h"

namespace Tidewell {

// Opens the shop on the tab of an entry, with the arrow on its cell for `Timeout` seconds.
struct ShowShopItemCommand {
  std::string ShopItemUid;
  float Timeout = 5;

  Task<> Execute(this ShowShopItemCommand self);
};

}  // namespace Tidewell
