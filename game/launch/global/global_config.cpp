/*
 * Fills the loaded fields of the configuration, tells a location's type from its uid, and lists
 * what the content has left empty. PreloadAndSet writes only the four fields at the end of
 * GlobalConfig, one load after another. Validate looks at the references and not at what was
 * loaded from them, so its answer is the same before and after the preload.
 */
#include "game/launch/global/global_config.h"

#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/location/config/location_config.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/profile/migration/structure/multiple_migration_paths_config.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(GlobalConfig);

Task<> GlobalConfig::PreloadAndSet() {
  if (AssetReferenceIsValid(_dummyLocationItemConfigReference))
    _dummyLocationItemConfig = co_await Load<DummyLocationItemConfig>(_dummyLocationItemConfigReference);
  if (AssetReferenceIsValid(_locationDynamiteConsumableConfigReference))
    _locationDynamiteItemConsumableConfig =
        co_await Load<ItemConsumableConfig>(_locationDynamiteConsumableConfigReference);
  if (AssetReferenceIsValid(_itemDownloadingViewReference))
    _itemDownloadingView = co_await Load<SceneObject>(_itemDownloadingViewReference);
  // The mapping is needed only here: what the configuration keeps is the container that it
  // creates.
  if (AssetReferenceIsValid(_abTestsConsumablesMappingReference)) {
    const Ref<AbTestsConsumablesMapping> mapping =
        co_await Load<AbTestsConsumablesMapping>(_abTestsConsumablesMappingReference);
    _abTestsConsumablesContainer = mapping->CreateContainer();
  }
}

std::optional<LocationType> GlobalConfig::TryDetermineLocationType(const std::string& locationUid) const {
  if (Contains(_permanentLocationsUids, locationUid)) return LocationType::PermanentExpedition;
  return std::nullopt;
}

std::vector<std::string> GlobalConfig::Validate() const {
  // Each row pairs a field's name with whether it is set. The name is plain text, so a renamed
  // field needs its text changed too, and a newly required field needs a row of its own.
  const std::pair<const char*, bool> required[] = {
      {"_bankConsumableOffersConfigReference", _bankConsumableOffersConfigReference.IsSet()},
      {"_neighborhoodConfigReference", _neighborhoodConfigReference.IsSet()},
      {"_shopItemsConfigReference", _shopItemsConfigReference.IsSet()},
      {"_oxygenItemConsumableConfig", bool(_oxygenItemConsumableConfig)},
      {"_levelItemConsumableConfig", bool(_levelItemConsumableConfig)},
      {"_experienceItemConsumableConfig", bool(_experienceItemConsumableConfig)},
      {"_coinItemConsumableConfig", bool(_coinItemConsumableConfig)},
      {"_diamondItemConsumableConfig", bool(_diamondItemConsumableConfig)},
      {"_piggyBankDiamondItemConsumableConfigReference", _piggyBankDiamondItemConsumableConfigReference.IsSet()},
      {"_consumablesMigrationPathsConfigPath", bool(_consumablesMigrationPathsConfigPath)},
      {"_dummyLocationItemConfigReference", _dummyLocationItemConfigReference.IsSet()},
      {"_locationDynamiteConsumableConfigReference", _locationDynamiteConsumableConfigReference.IsSet()},
      {"_permanentLocationsUids", !_permanentLocationsUids.empty()},
  };
  std::vector<std::string> problems;
  // The loop does not stop at the first gap, so one call reports them all. With only the shop
  // items unset, the result is the single line "_shopItemsConfigReference is not set"; with
  // nothing unset it is empty.
  for (const auto& [field, isSet] : required)
    if (!isSet) problems.push_back(std::string(field) + " is not set");
  return problems;
}

}  // namespace Tidewell
