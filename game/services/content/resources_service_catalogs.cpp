/*
 * Brings catalogues into the service, either through a container for their type or straight from a
 * path. Loading by id creates the container on demand and hands it a load; activation, preload
 * keys and deactivation only look one up, and log when it is missing. Loading from a path bypasses
 * the containers: it gives the package a locator and registers the addresses with the mapping.
 */
#include "base/text/format.h"
#include "engine/content/content_package.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/network/network_utility.h"
#include "game/services/content/catalogs/catalog_loader.h"
#include "game/services/content/catalogs/duplicate_catalogs_container.h"
#include "game/services/content/catalogs/single_catalog_containers.h"
#include "game/services/content/mapping/content_catalog_mapping.h"
#include "game/services/content/resources_service.h"

namespace Tidewell {
namespace {

// Takes the id by value, so that it outlives the caller's reference while the initialisation is
// awaited.
Task<Ref<ContentCatalogData>> LoadCatalogAfter(Task<> initialization, std::string catalogId) {
  co_await initialization;
  co_return co_await New<CatalogLoader>(catalogId)->Load();
}

}  // namespace

// Not a coroutine: the handler sees only what is thrown before the task is returned, such as the
// error for an unknown type. A load that fails later does so in the returned task.
Task<> ResourcesService::LoadCatalog(const std::string& catalogId, CatalogsType catalogsType) try {
  const Ref<ICatalogsContainer> container = GetOrCreateContainer(catalogsType);
  return container->LoadCatalog(catalogId, LoadCatalogAfter(_package->Initialize(), catalogId));
} catch (const std::exception& error) {
  Log::Error(error.what());
  return {};
}

// Leaves out the package's initialisation, so a call made from within it does not wait on itself.
// An unknown type throws here instead of being logged.
Task<> ResourcesService::LoadOrUpdateCatalog(const std::string& catalogId, CatalogsType catalogsType) {
  return GetOrCreateContainer(catalogsType)->LoadCatalog(catalogId, New<CatalogLoader>(catalogId)->Load());
}

Task<bool> ResourcesService::LoadCatalog(std::string catalogPath, std::string catalogHashPath, ErrorHandlingLevel) {
  // Only whether the hash can be read matters; without it nothing is changed.
  if (!co_await NetworkUtility::ReadBytesAsync(catalogHashPath, false)) co_return false;
  const auto document = co_await NetworkUtility::ReadBytesAsync(catalogPath, false);
  const auto catalog = ContentCatalogData::Parse(document.value_or(""));

  const auto locator = New<LocationMap>(catalogPath, catalog);
  // On a first load the entry is created null, and null is handed to the removal. On a reload the
  // old locator goes before the new one comes, so that one path has one locator.
  _package->RemoveResourceLocator(std::exchange(_cachedResourceLocators[catalogPath], locator));
  _package->AddResourceLocator(locator);

  std::vector<std::string> addresses;
  std::vector<std::string> guids;
  for (const AssetLocation& asset : catalog->Assets) {
    // Skipped before either list grows, since equal positions in the two lists belong together.
    if (!IsGuid(asset.Guid)) continue;
    addresses.push_back(asset.Address);
    guids.push_back(asset.Guid);
  }
  _contentCatalogMapping->Register(Global::NEWS_CATALOG_ID, addresses, guids);
  co_return true;
}

Task<Ref<ILocatorContainer>> ResourcesService::ActivateCatalog(const std::string& catalogId,
                                                               CatalogsType catalogsType) {
  if (const auto container = FindContainer(catalogsType)) return container->ActivateCatalog(catalogId);
  Log::Error(Format("Not found catalogs container by type: {0}", EnumName(catalogsType)));
  return {};
}

Task<> ResourcesService::LoadDuplicateCatalogAssetsInMemory(const std::string& catalogId) {
  // A missing container and one of another kind both come out null and end in the error below.
  if (const auto container = As<DuplicateCatalogsContainer>(FindContainer(CatalogsType::Duplicate)))
    return container->LoadDuplicateCatalogAssetsInMemory(catalogId);
  Log::Error(Format("LoadDuplicateCatalogAssetsInMemory. Not found catalogs container by type: {0}",
                    EnumName(CatalogsType::Duplicate)));
  return {};
}

std::vector<std::string> ResourcesService::GetKeysForPreload(const std::string& catalogId, CatalogsType catalogsType) {
  if (const auto container = FindContainer(catalogsType)) return container->GetKeysForPreload(catalogId);
  Log::Error(Format("{0}. Not found catalogs container by type: {1}", "GetKeysForPreload", EnumName(catalogsType)));
  return {};
}

void ResourcesService::DeactivateActiveCatalogs(CatalogsType catalogsType) {
  if (const auto container = FindContainer(catalogsType)) return container->DeactivateActiveCatalogs();
  Log::Warning(
      Format("{0}. Not found catalogs container by type: {1}", "DeactivateActiveCatalogs", EnumName(catalogsType)));
}

Ref<ICatalogsContainer> ResourcesService::FindContainer(CatalogsType catalogsType) const {
  // Uses find because the index operator would leave a null container behind for the type.
  const auto found = _catalogContainers.find(catalogsType);
  return found == _catalogContainers.end() ? nullptr : found->second;
}

Ref<ICatalogsContainer> ResourcesService::GetOrCreateContainer(CatalogsType catalogsType) {
  if (const auto container = FindContainer(catalogsType)) return container;
  switch (catalogsType) {
    case CatalogsType::Main:
      return _catalogContainers[catalogsType] = New<MainCatalogsContainer>();
    case CatalogsType::Shared:
      return _catalogContainers[catalogsType] = New<SharedCatalogsContainer>("Shared", catalogsType, _package);
    case CatalogsType::News:
      return _catalogContainers[catalogsType] = New<SharedCatalogsContainer>("News", catalogsType, _package);
    case CatalogsType::Duplicate:
      return _catalogContainers[catalogsType] = New<DuplicateCatalogsContainer>(Ref(this));
  }
  // Reached only by a value outside the cases above; LoadCatalog logs the error,
  // LoadOrUpdateCatalog lets it through.
  throw Error(Format("Not found catalog type: {0}", EnumName(catalogsType)));
}

}  // namespace Tidewell
