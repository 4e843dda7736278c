#include "game/location_items/configs/shop_product_trait.h"

#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(ShopProductTrait);

}  // namespace Tidewell
