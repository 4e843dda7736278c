/*
 * Loads the assets that the configuration refers to and keeps them in its members, one after
 * another, so a load that throws leaves the later ones undone. It also recognises permanent
 * expeditions by their uid.
 */
#include "game/core/global/global_config.h"

#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/location/config/location_config.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/profile/migration/structure/multiple_migration_paths_config.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

REGISTER_STORED(GlobalConfig);

Task<> GlobalConfig::PreloadAndSet() {
  if (AssetReferenceIsValid(_itemDownloadingViewReference))
    _itemDownloadingView = co_await Load<SceneObject>(_itemDownloadingViewReference);
  // Without a mapping the container keeps its present value.
  if (const auto mapping = co_await TryLoad<AbTestsConsumablesMapping>(_abTestsConsumablesMappingReference))
    _abTestsConsumablesContainer = mapping->CreateContainer();
  // This result is stored whatever it is, unlike the two guarded by a validity check, which leave
  // their members untouched when the reference is not valid.
  _dummyLocationItemConfig = co_await TryLoad<DummyLocationItemConfig>(_dummyLocationItemConfigReference);
  if (AssetReferenceIsValid(_locationDynamiteConsumableConfigReference))
    _locationDynamiteItemConsumableConfig =
        co_await Load<ItemConsumableConfig>(_locationDynamiteConsumableConfigReference);
}

std::optional<LocationType> GlobalConfig::TryDetermineLocationType(const std::string& locationUid) const {
  if (Contains(_permanentLocationsUids, locationUid)) return LocationType::PermanentExpedition;
  // An empty answer means only that the uid is not on the permanent list, not that the location is
  // unknown.
  return std::nullopt;
}

}  // namespace Tidewell
