/*
 * Checks an ordinary item's config, puts its shop icon on an image, and picks the migration data
 * for the ordinary and the placeholder config. Validate gathers all the problems it finds instead
 * of stopping at the first, each with the path of the field at fault.
 */
#include "game/location_items/configs/location_item_config.h"

#include <set>

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/canvas/graphics/image.h"
#include "game/location_items/configs/base_location_state_config.h"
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

std::vector<std::string> LocationItemConfig::Validate() const {
  std::vector<std::string> problems;
  const Vector2Int dimensions = GetVisualSettings().Dimensions();
  // Both sides are tested through the smaller and the larger one: 1 by 50 passes, while 0 by 3
  // fails on the minimum and 51 by 1 on the maximum.
  if (std::min(dimensions.X, dimensions.Y) < 1 || std::max(dimensions.X, dimensions.Y) > 50)
    problems.emplace_back("_visualSettings._dimensions: an item covers 1 to 50 cells each way");
  std::set<std::string> ids;
  for (size_t index = 0; index < StateConfigs().size(); ++index) {
    const Ref<BaseStateConfig>& state = StateConfigs()[index];
    // A null entry is skipped but still counts in the index, so the path in a message matches the
    // position in the list.
    if (!state) continue;
    const std::string at = Format("_stateConfigs[{}]", index);
    if (Trim(state->StateId()).empty())
      problems.push_back(at + "._stateId: a state needs its id");
    else if (!ids.insert(state->StateId()).second)
      problems.push_back(Format("{}._stateId: {} is the id of another state", at, state->StateId()));
    if (!state->ViewReference().IsSet()) problems.push_back(at + "._viewReference: a state needs its view");
    // Null for states that hand out no goods, which skips this check.
    const auto handsOut = As<BaseLocationStateConfig>(state);
    if (handsOut && handsOut->GetConsumableInfo().Count > 0 && !handsOut->GetConsumableInfo().ItemConsumableConfig)
      problems.push_back(at + "._consumableInfo: a count above 0 needs the config of its goods");
  }
  return problems;
}

Ref<BaseLocationItemMigrationData> LocationItemConfig::CreateMigrationData() const {
  return New<LocationItemMigrationData>();
}

Ref<BaseLocationItemMigrationData> DummyLocationItemConfig::CreateMigrationData() const {
  return New<DummyLocationItemMigrationData>();
}

REGISTER_CHECKED_STORED(LocationItemConfig);
REGISTER_STORED(DummyLocationItemConfig);

}  // namespace Tidewell
