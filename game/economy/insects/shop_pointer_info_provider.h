#pragma once

#include <string>

#include "base/async/task.h"
#include "base/object/object.h"

namespace Tidewell {

// A config whose item needs another one on the map, and can send the player to the shop for it.
class IShopPointerInfoProvider : public virtual Object {
public:
  // Empty when it needs none.
  virtual Task<std::string> LoadItemUid() = 0;

  // Seconds for which the shop points at it.
  virtual float Timeout() const = 0;

  Task<> ShowNeededItemInShop();
};

}  // namespace Tidewell
