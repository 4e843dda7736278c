/*
 * Takes a single catalogue through loading, activation and release, with its keys counted in
 * ContentCatalogRefsCounter in between. LoadCatalog stores the task that ActivateCatalog waits
 * for. OnActivated runs once the map exists, so that a derived container can publish it.
 */
#include "game/services/content/catalogs/single_catalog_containers.h"

#include "base/async/scope_guard.h"
#include "base/text/text.h"
#include "engine/content/content_package.h"
#include "game/core/log/log.h"
#include "game/services/content/mapping/content_catalog_refs_counter.h"

namespace Tidewell {

Task<> SingleCatalogContainer::LoadCatalog(const std::string&, CatalogTask loadingTask) {
  if (_locator) throw Error("Try again load " + ToLower(_kind) + " catalog");
  return _contentCatalogData = loadingTask;
}

Task<Ref<ILocatorContainer>> SingleCatalogContainer::ActivateCatalog(std::string catalog) {
  if (std::exchange(_isActivated, true)) co_return this;
  // Runs however the method ends. After a failed wait _locator is still null, so the flag drops
  // back and a later call can try again.
  const ScopeGuard allowAnotherTry([&] { _isActivated = _locator != nullptr; });
  _locator = New<LocationMap>(catalog, co_await CatalogTask(_contentCatalogData));
  ContentCatalogRefsCounter::AddLocations(_locator->Keys());
  OnActivated();
  co_return this;
}

void SingleCatalogContainer::Release() {
  if (!_locator) return;
  // Cleared first, so a second Release finds null and does not give up the same keys twice.
  const Ref<LocationMap> locator = std::exchange(_locator, nullptr);
  ContentCatalogRefsCounter::RemoveLocations(locator->Keys());
}

std::vector<std::string> SingleCatalogContainer::GetKeysForPreload(const std::string&) {
  Log::Error(_kind + " catalog can't be preload from server");
  return {};
}

void SingleCatalogContainer::DeactivateActiveCatalogs() { Log::Error(_kind + " catalog can't be deactivated"); }

void SharedCatalogsContainer::OnActivated() { _package->AddResourceLocator(GetLocationMap()); }

}  // namespace Tidewell
