#pragma once

#include <string>
#include <vector>

#include "base/object/object.h"

namespace Tidewell {

class IPointerModule;

// Leads the player to shop entries: the shop button, then the tab, then the entry's cell.
class IShopPointerModule : public virtual Object {
public:
  // The entries pointed at now; the shop opens on the first of them.
  virtual std::vector<std::string> ItemUids() const = 0;
};

Ref<IPointerModule> NewShopPointerModule();

}  // namespace Tidewell
