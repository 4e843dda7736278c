/*
 * Gives two skin items battle-pass names of their own and builds every other key from the town
 * item mask, so "barn" becomes "town_item.barn.name".
 */
#include "game/core/global/localization_constants.h"

namespace Tidewell {

std::string Global::Localization::Masks::GetSkinKey(std::string_view skinItem) {
  if (skinItem == "orders_boat") return "battlepass.skin_boat.name";
  if (skinItem == "wooden_pier") return "battlepass.skin_pier.name";
  return GetKey(TOWN_ITEM_NAME, skinItem);
}

}  // namespace Tidewell
