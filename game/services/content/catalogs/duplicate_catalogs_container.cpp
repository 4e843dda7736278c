/*
 * Keeps a container for each event location's catalogue and withdraws one location's assets before
 * another's are brought into memory. Callers name a catalogue by its id, which FindOrReport turns
 * into a container or a log entry. The containers publish their bundles in one shared map,
 * _duplicateLocator, which the constructor hands to the content package. A catalogue passes
 * through LoadCatalog, ActivateCatalog and LoadDuplicateCatalogAssetsInMemory, in that order.
 */
#include "game/services/content/catalogs/duplicate_catalogs_container.h"

#include "base/text/format.h"
#include "engine/content/content_package.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/services/content/resources_service.h"

namespace Tidewell {

const std::string& DuplicateCatalogsContainer::Uid() const {
  static const std::string uid = "Duplicate";
  return uid;
}

DuplicateCatalogsContainer::DuplicateCatalogsContainer(const Ref<ResourcesService>& service)
    : _resourcesService(service), _duplicateLocator(New<LocationMap>(Global::DUPLICATE_CATALOG_ID)) {
  // Registered once, while still empty; the containers later add and remove their bundles in this
  // same map.
  service->Package()->AddResourceLocator(_duplicateLocator);
}

Task<> DuplicateCatalogsContainer::LoadCatalog(const std::string& catalog, CatalogTask loadingTask) {
  const auto known = Find(_catalogContainers, [&](const auto& container) { return container->CatalogId() == catalog; });
  // A known catalogue answers with its earlier task, and the loadingTask passed in goes unused.
  if (known && !known->GetContentCatalogData().Failure()) return known->GetContentCatalogData();
  // Only a failed container is dropped here. For a new id, known is null and nothing is erased,
  // since the list holds no null entries.
  std::erase(_catalogContainers, known);
  _catalogContainers.push_back(New<DuplicateCatalogContainer>(catalog, loadingTask, _resourcesService));
  return loadingTask;
}

Task<Ref<ILocatorContainer>> DuplicateCatalogsContainer::ActivateCatalog(std::string catalog) {
  const auto container = FindOrReport(catalog, "activate");
  return container ? container->Activate(_duplicateLocator) : Task<Ref<ILocatorContainer>>();
}

std::vector<std::string> DuplicateCatalogsContainer::GetKeysForPreload(const std::string& catalogId) {
  const auto container = FindOrReport(catalogId, "GetKeysForPreload");
  return container ? container->GetKeysForPreload() : std::vector<std::string>();
}

Task<> DuplicateCatalogsContainer::LoadDuplicateCatalogAssetsInMemory(const std::string& catalogId) {
  const auto container = FindOrReport(catalogId, "LoadDuplicateCatalogAssetsInMemory");
  if (!container) return {};
  // The cache holds one location's assets at a time. A list that loads its location before it lets the one on screen
  // go, as Misty Cove's does, finds an island's still there when the player comes from one: that goes now, once the
  // new location's content is all downloaded.
  if (!container->InMemory()) DeactivateActiveCatalogs();
  return container->LoadDuplicateCatalogAssetsInMemory();
}

void DuplicateCatalogsContainer::DeactivateActiveCatalogs() {
  Ref<DuplicateCatalogContainer> found;
  for (const auto& container : Where(_catalogContainers, &DuplicateCatalogContainer::InMemory)) {
    if (found) Log::Error("Found 2 or more loaded catalogs");
    container->Deactivate(*_duplicateLocator);
    found = container;
  }
  // With nothing in memory the remembered container stays as it is, and so do its bundles.
  if (!found) return;
  // Bundles are unloaded one withdrawal late. When a player leaves a cove and later an island, the
  // first call only remembers the cove; the second remembers the island and unloads the cove's
  // bundles.
  if (const auto former = std::exchange(_lastLoadedDuplicateContainer, found)) former->UnloadBundles();
}

Ref<DuplicateCatalogContainer> DuplicateCatalogsContainer::FindOrReport(const std::string& catalogId,
                                                                        std::string_view purpose) const {
  const auto found =
      Find(_catalogContainers, [&](const auto& container) { return container->CatalogId() == catalogId; });
  if (!found) Log::Error(Format("Not found catalog for {}: {}", purpose, catalogId));
  return found;
}

}  // namespace Tidewell
