#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "game/ui/framework/service/ui_element_handler.h"

namespace Tidewell {

// Lets the player change an item's look; in a family of several items, after picking which.
struct ShowSkinChangePopupCommand {
  static Task<> ShowChangeSkinPopup(std::string itemUid);

  Task<> Execute(this ShowSkinChangePopupCommand self);

  std::string ItemUid;
};

// Offers those of the items that have skins, and goes on to the change of the one that is picked. Hands back the
// popup once it is shown.
struct ShowSelectSkinnableItemPopupCommand {
  Task<Ref<IUiElementHandler>> Execute(this ShowSelectSkinnableItemPopupCommand self);

  std::vector<std::string> ItemsUid;
};

// Lets the player change the look of any building that has a look of theirs to choose, after picking which when there
// are several: the looks of the whole island, for a button that stands for no building of its own.
struct ShowAllSkinnableItemsCommand {
  Task<> Execute(this ShowAllSkinnableItemsCommand self);
};

}  // namespace Tidewell
