#include "game/location_items/configs/location_item_config.h"

#include "engine/canvas/graphics/image.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/profile/migration/items/location_item_migration_data.h"

namespace Tidewell {

void LocationItemConfig::LoadIcon(const Ref<Image>& targetImage, bool overrideSprite) const {
  const auto icon = GetTrait<IShopProductTrait>()->Icon();
  if (!targetImage) return;
  if (overrideSprite)
    targetImage->SetOverrideSprite(icon);
  else
    targetImage->SetSprite(icon);
}

Ref<BaseLocationItemMigrationData> LocationItemConfig::CreateMigrationData() const {
  return New<LocationItemMigrationData>();
}

Ref<BaseLocationItemMigrationData> DummyLocationItemConfig::CreateMigrationData() const {
  return New<DummyLocationItemMigrationData>();
}

REGISTER_STORED(LocationItemConfig);
REGISTER_STORED(DummyLocationItemConfig);

}  // namespace Tidewell
