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

  // The aliases of its arrows, one for each step of the way.
  static constexpr char SHOP_BUTTON_POINTER_ALIAS[] = "shop_button_pointer_command";
  static constexpr char SHOP_TAB_POINTER_ALIAS[] = "shop_tab_pointer_command";
  static constexpr char SHOP_ITEM_POINTER_COMMAND_ALIAS[] = "shop_item_pointer_command";
  static std::vector<std::string> Aliases() {
    return {SHOP_BUTTON_POINTER_ALIAS, SHOP_TAB_POINTER_ALIAS, SHOP_ITEM_POINTER_COMMAND_ALIAS};
  }
};

Ref<IPointerModule> NewShopPointerModule();

}  // namespace Tidewell
