#pragma once

#include "game/services/content/catalogs/duplicate_catalog_container.h"

namespace Tidewell {

// The catalogues of all event locations that this session has loaded.
class DuplicateCatalogsContainer final : public ICatalogsContainer {
public:
  explicit DuplicateCatalogsContainer(const Ref<ResourcesService>& service);

  const std::string& Uid() const override;
  CatalogsType GetCatalogsType() const override { return CatalogsType::Duplicate; }

  // A catalogue is loaded once, unless that has failed.
  Task<> LoadCatalog(const std::string& catalog, CatalogTask loadingTask) override;
  Task<Ref<ILocatorContainer>> ActivateCatalog(std::string catalog) override;
  std::vector<std::string> GetKeysForPreload(const std::string& catalogId) override;
  // Puts the catalogue's assets in the content service's cache, in place of any other catalogue's.
  Task<> LoadDuplicateCatalogAssetsInMemory(const std::string& catalogId);

  // Withdraws the catalogue that is in memory, and unloads the bundles of the one that was withdrawn before.
  void DeactivateActiveCatalogs() override;

private:
  Ref<DuplicateCatalogContainer> FindOrReport(const std::string& catalogId, std::string_view purpose) const;

  Weak<ResourcesService> _resourcesService;
  std::vector<Ref<DuplicateCatalogContainer>> _catalogContainers;
  Ref<DuplicateCatalogContainer> _lastLoadedDuplicateContainer;
  Ref<LocationMap> _duplicateLocator;
};

}  // namespace Tidewell
