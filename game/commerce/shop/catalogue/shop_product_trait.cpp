/*
 * Registers ShopProductTrait as a stored type and defines nothing else.
 */
#include "game/commerce/shop/catalogue/shop_product_trait.h"

#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(ShopProductTrait);

}  // namespace Tidewell
