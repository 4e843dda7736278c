/*
 * Requires an icon of a product and registers the trait with that check; a missing preview is not
 * reported.
 */
#include "game/location_items/configs/shop_product_trait.h"

#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

std::vector<std::string> ShopProductTrait::Validate() const {
  if (!_icon) return {"_icon: an item on sale needs its picture"};
  return {};
}

REGISTER_CHECKED_STORED(ShopProductTrait);

}  // namespace Tidewell
