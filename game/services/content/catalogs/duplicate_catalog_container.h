#pragma once

#include "game/services/content/catalogs/i_catalogs_container.h"

namespace Tidewell {

class Bundle;
class IBundleResource;
class IContentCatalogMappingConfig;
class ResourcesService;

// The catalogue of one event location. Active, its bundles can be downloaded; in memory, its assets are in the content
// service's cache, those of the update bundle in place of the location bundle's.
class DuplicateCatalogContainer final : public ILocatorContainer {
public:
  static constexpr char UPDATE_GROUP_PATTERN[] = "update";
  static constexpr char BUILD_IN_SHARED_PATTERN[] = "builtin-shared";
  static constexpr char FONTS_PATTERN[] = "catalogs-main-localization-basic";

  DuplicateCatalogContainer(std::string catalogId, CatalogTask loadingTask, Weak<ResourcesService> service)
      : _catalogId(std::move(catalogId)), _contentCatalogData(std::move(loadingTask)), _service(std::move(service)) {}

  const std::string& CatalogId() const { return _catalogId; }
  const CatalogTask& GetContentCatalogData() const { return _contentCatalogData; }
  bool InMemory() const { return !_loadedKeys.empty(); }
  Ref<LocationMap> GetLocationMap() const override { return _locator; }

  // `locator` is the map in which all event locations publish their bundles.
  Task<Ref<ILocatorContainer>> Activate(Ref<LocationMap> locator);
  std::vector<std::string> GetKeysForPreload() const;
  Task<> LoadDuplicateCatalogAssetsInMemory();

  // The bundles stay loaded, for a player who comes back.
  void Deactivate(LocationMap& locator);
  void UnloadBundles();

private:
  void SortBundles();
  std::vector<Ref<BundleLocation>> AllBundles() const;
  Task<Ref<IBundleResource>> LoadBundle(Ref<BundleLocation> location);
  Task<Ref<IContentCatalogMappingConfig>> GetMappingConfig();
  void TryLoadAndAddLocation(const AssetLocation& location, bool isInBundle);

  std::string _catalogId;
  CatalogTask _contentCatalogData;
  Weak<ResourcesService> _service;
  Ref<LocationMap> _locator;
  std::vector<Ref<BundleLocation>> _bundlesLocations;
  Ref<BundleLocation> _updateBundleLocation;
  std::vector<std::string> _loadedKeys;
  bool _isActivated = false;
};

}  // namespace Tidewell
