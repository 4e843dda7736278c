/*
 * Gathers the game's settings in one stored object: some assets as references that must be loaded
 * before use, others held directly, together with the storage and item kinds. The fields in the
 * STORED list come from the content, and the four that the preload sets are left out of it.
 * PreloadAndSet must therefore finish before anything reads those four, while Validate and
 * TryDetermineLocationType need only the stored fields.
 */
#pragma once

#include <optional>

#include "base/async/task.h"
#include "game/core/configs/base_config.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/energy/energy_consumable_config.h"
#include "game/location/lifecycle/location_type.h"
#include "game/services/ab_tests/ab_test_configs.h"

namespace Tidewell {

// Declaring these is enough here, because the fields hold them through Ref. Code that uses their
// members includes their headers itself, as global_config.cpp does.
class DummyLocationItemConfig;
class LocationConfig;
class MultipleMigrationPathsConfig;
class SceneObject;
class Sprite;

// The root of the game's configuration. Features read it through Global::Config, whose accessors are all that use
// these fields.
struct GlobalConfig final : BaseConfig {
  // Loads, in turn, what must be at hand without a wait; an empty reference is skipped. The first load that fails,
  // or finds no A/B mapping, ends it with that failure.
  Task<> PreloadAndSet();

  // Gives PermanentExpedition for a uid in _permanentLocationsUids, and nullopt for any other. An
  // empty result means only that the uid is not listed there, so the caller has to find the type
  // by other means.
  std::optional<LocationType> TryDetermineLocationType(const std::string& locationUid) const;

  // Names each of what the game cannot start without, that the content leaves unset.
  std::vector<std::string> Validate() const;

  AssetReference _flyingUiTextReference;
  // Optional: Validate does not ask for it, and when it is not valid _itemDownloadingView stays
  // null after the preload.
  AssetReference _itemDownloadingViewReference;
  AssetReference _bankConsumableOffersConfigReference;
  AssetReference _bankItemsConfigReference;
  AssetReference _bankBalanceConfigReference;
  AssetReference _shopItemsConfigReference;
  // Also optional; without it _abTestsConsumablesContainer keeps its default value.
  AssetReference _abTestsConsumablesMappingReference;
  Ref<LocationConfig> _townLocationConfig;
  // Validate reports an empty list, since no location would then count as a permanent expedition.
  std::vector<std::string> _permanentLocationsUids;
  AssetReference _neighborhoodConfigReference;
  AssetReference _loadUserLocationProcessesConfigReference;
  Ref<ConsumableConfig> _levelItemConsumableConfig;
  Ref<ItemConsumableConfig> _experienceItemConsumableConfig;
  Ref<ItemConsumableConfig> _coinItemConsumableConfig;
  Ref<ItemConsumableConfig> _diamondItemConsumableConfig;
  Ref<EnergyConsumableConfig> _energyItemConsumableConfig;
  Ref<ItemConsumableConfig> _oxygenItemConsumableConfig;
  AssetReference _storageConsumableConfigReference;
  AssetReference _piggyBankDiamondItemConsumableConfigReference;
  AssetReference _tokenItemConsumableConfigReference;
  // Required by Validate, and the source of _locationDynamiteItemConsumableConfig.
  AssetReference _locationDynamiteConsumableConfigReference;
  AssetReference _keyItemConsumableConfigReference;
  // Holds the config itself and not a path, whatever the name says.
  Ref<MultipleMigrationPathsConfig> _consumablesMigrationPathsConfigPath;
  AssetReference _regattaTokenItemConsumableConfigReference;
  AssetReference _dummyLocationItemConfigReference;
  AssetReference _locationItemsSkinsConfigReference;
  AssetReference _locationBasicSkinsConfigReference;
  StorageKind _productsStorage = StorageKind::Products();
  StorageKind _siloStorage = StorageKind::Silo();
  // These three name no kind here, unlike the two above, so they hold a default StorageKind until
  // the content gives them one.
  StorageKind _backpackStorage;
  StorageKind _anyStorage;
  StorageKind _invisibleStorage;
  AssetReference _storageKindConfigReference;
  ItemConsumableKind _crop = ItemConsumableKind::Crop();
  ItemConsumableKind _expeditionItemKind = ItemConsumableKind::ExpeditionItem();
  ItemConsumableKind _ore = ItemConsumableKind::Ore();
  ItemConsumableKind _boosterKind = ItemConsumableKind::Booster();
  AssetReference _consumablesToLocationConfigReference;
  AssetReference _popupsConfigReference;
  Ref<Sprite> _nonFacebookUser;
  AssetReference _botStateConfigReference;
  std::string _storeLink;  // The game's page in the store, which an invitation shares.

  // Set by the preload.
  AbTestsConsumablesContainer _abTestsConsumablesContainer;
  // Null until the preload has run, and still null after it when the matching reference is not
  // valid. The same holds for the two configs below.
  Ref<SceneObject> _itemDownloadingView;
  Ref<DummyLocationItemConfig> _dummyLocationItemConfig;
  Ref<ItemConsumableConfig> _locationDynamiteItemConsumableConfig;

  // A new field that the content is to fill must be named here as well as declared above. Values
  // worked out at launch stay out of the list.
  STORED(GlobalConfig, BaseConfig, _flyingUiTextReference, _itemDownloadingViewReference,
         _bankConsumableOffersConfigReference, _bankItemsConfigReference, _bankBalanceConfigReference,
         _shopItemsConfigReference, _abTestsConsumablesMappingReference, _townLocationConfig, _permanentLocationsUids,
         _neighborhoodConfigReference, _loadUserLocationProcessesConfigReference, _storageConsumableConfigReference,
         _piggyBankDiamondItemConsumableConfigReference, _tokenItemConsumableConfigReference,
         _locationDynamiteConsumableConfigReference, _keyItemConsumableConfigReference,
         _consumablesMigrationPathsConfigPath, _regattaTokenItemConsumableConfigReference,
         _dummyLocationItemConfigReference, _locationItemsSkinsConfigReference, _locationBasicSkinsConfigReference,
         _productsStorage, _siloStorage, _backpackStorage, _anyStorage, _invisibleStorage, _storageKindConfigReference,
         _consumablesToLocationConfigReference, _popupsConfigReference, _nonFacebookUser, _botStateConfigReference,
         _storeLink, _levelItemConsumableConfig, _experienceItemConsumableConfig, _coinItemConsumableConfig,
         _diamondItemConsumableConfig, _energyItemConsumableConfig, _oxygenItemConsumableConfig, _crop,
         _expeditionItemKind, _ore, _boosterKind);
};

}  // namespace Tidewell
