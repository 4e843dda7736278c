/*
 * Takes the bundles of one event location through publishing, loading and withdrawal. Activate
 * waits for the catalogue, sorts its bundles and publishes them in the map that the locations
 * share. LoadDuplicateCatalogAssetsInMemory then loads the bundles and the mapping, and puts the
 * mapped assets in the service's cache. _loadedKeys records what went in, and InMemory means that
 * this list is not empty. The first Activate creates _locator, so loading into memory has to come
 * after it.
 */
#include "game/services/content/catalogs/duplicate_catalog_container.h"

#include "base/text/format.h"
#include "engine/assets/assets.h"
#include "engine/content/bundle.h"
#include "engine/content/content_package.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/services/content/commands/load_commands.h"
#include "game/services/content/mapping/content_catalog_mapping.h"
#include "game/services/content/resources_service.h"

namespace Tidewell {

Task<Ref<ILocatorContainer>> DuplicateCatalogContainer::Activate(Ref<LocationMap> locator) {
  const Ref<ContentCatalogData> catalog = co_await _contentCatalogData;
  // The flag is set only after the wait, so a catalogue that fails to load leaves the container
  // inactive. When two calls have waited together, the second stops here and the bundles are
  // published once.
  if (std::exchange(_isActivated, true)) co_return this;
  // The map is kept when the location is withdrawn. SortBundles appends to _bundlesLocations, so a
  // second run would list the bundles twice.
  if (!_locator) {
    _locator = New<LocationMap>(_catalogId, catalog);
    SortBundles();
  }
  for (const auto& bundle : AllBundles()) locator->AddBundle(bundle);
  co_return this;
}

std::vector<std::string> DuplicateCatalogContainer::GetKeysForPreload() const {
  if (_isActivated) return GetConverted(AllBundles(), &BundleLocation::Key);
  Log::Error("Catalog id: " + _catalogId + " not activated");
  return {};
}

Task<> DuplicateCatalogContainer::LoadDuplicateCatalogAssetsInMemory() {
  // A location's load list asks at every visit; after the first its assets are here already.
  if (InMemory()) co_return Log::Warning("Again try load in memory: " + _catalogId);

  Ref<IBundleResource> update;
  if (_updateBundleLocation) update = co_await LoadBundle(_updateBundleLocation);
  std::vector<Ref<IBundleResource>> resources;
  for (const auto& location : _bundlesLocations) resources.push_back(co_await LoadBundle(location));
  if (resources.empty()) co_return;

  const auto mapping = co_await GetMappingConfig();
  if (InMemory()) co_return;  // A load that ran beside this one was first.
  _service->RegisterMapping(_catalogId, mapping);
  // A surplus is only reported; the first bundle then serves as the location's in the checks
  // below.
  if (resources.size() > 1) Log::Error(Format("Incorrect _locationsBundleHandles count: {0}", resources.size()));

  // The bundle that is opened last wins.
  const Ref<Bundle> locationBundle = resources.at(0)->GetBundle();
  // Falling back to the location bundle spares the check in the loop a null case.
  const Ref<Bundle> updateBundle = update ? update->GetBundle() : locationBundle;
  // A guid that the mapping names but the catalogue does not know is passed over without a log
  // entry.
  for (const std::string& guid : mapping->RawMapping().Guids)
    if (const AssetLocation* location = _locator->FindAsset(guid))
      TryLoadAndAddLocation(*location,
                            updateBundle->Contains(location->Address) || locationBundle->Contains(location->Address));
}

void DuplicateCatalogContainer::Deactivate(LocationMap& locator) {
  // A container that has only been activated stays active, and its bundles stay published.
  if (!InMemory()) return;
  _isActivated = false;
  // The list is emptied before the first key is removed, so InMemory is already false during the
  // loop.
  for (const std::string& key : std::exchange(_loadedKeys, {})) _service->RemoveDuplicateToCache(key);
  for (const auto& bundle : AllBundles()) locator.RemoveBundle(bundle->Key);
  _service->UnregisterMapping(_catalogId);
}

void DuplicateCatalogContainer::UnloadBundles() {
  for (const auto& bundle : AllBundles()) _service->Package()->ReleaseBundle(bundle);
}

// The tests run in order and the first match decides: a key that contains both builtin-shared and
// update is skipped. Of several update bundles, the last one listed is kept.
void DuplicateCatalogContainer::SortBundles() {
  for (const auto& bundle : _locator->Bundles()) {
    if (bundle->Key.contains(BUILD_IN_SHARED_PATTERN) || bundle->Key.contains(FONTS_PATTERN)) continue;
    if (bundle->Key.contains(UPDATE_GROUP_PATTERN))
      _updateBundleLocation = bundle;
    else
      _bundlesLocations.push_back(bundle);
  }
}

// The update bundle goes to the front: with update u and location bundles a and b the result is u,
// a, b.
std::vector<Ref<BundleLocation>> DuplicateCatalogContainer::AllBundles() const {
  std::vector<Ref<BundleLocation>> bundles = _bundlesLocations;
  if (_updateBundleLocation) bundles.insert(bundles.begin(), _updateBundleLocation);
  return bundles;
}

Task<Ref<IBundleResource>> DuplicateCatalogContainer::LoadBundle(Ref<BundleLocation> location) {
  // The lambda takes itself by value, so each call copies the package and the location into its
  // own coroutine frame. With an ordinary capture, a call that resumes after this method has
  // returned would read a lambda that is gone.
  const auto load = [package = _service->Package(), location](this auto) -> Task<Ref<Object>> {
    co_return co_await package->LoadBundle(location);
  };
  const auto operation = _service->OperationModule()->HandleOperation(load, ErrorHandlingLevel::Medium, location->Key);
  return ResultAs<IBundleResource>(operation.WithToken(Session::Token()));
}

Task<Ref<IContentCatalogMappingConfig>> DuplicateCatalogContainer::GetMappingConfig() {
  const auto mapping = co_await TryLoadAssetCommand<IContentCatalogMappingConfig>("Mappings/" + _catalogId).Execute();
  // The mapping supplies the guids to load, so without it the load ends with an exception before
  // anything is cached.
  if (!mapping) throw NotFoundError("BasePreloader: Not found mapping config " + _catalogId);
  co_return mapping;
}

// An asset that cannot be read, or that the bundles do not hold, is reported and left out of the cache, so that its
// loads fail on their own; the location's other assets still come in.
void DuplicateCatalogContainer::TryLoadAndAddLocation(const AssetLocation& location, bool isInBundle) {
  if (!isInBundle) return Log::Error("Not found asset by internal id: " + location.Address);
  Ref<Object> asset;
  try {
    asset = Assets::Load(location.Address);
  } catch (const std::exception& error) {
    return Log::Error(error.what());
  }
  // Only a key for which the cache reports success is recorded, so Deactivate does not remove an
  // entry that this container did not add.
  if (_service->AddDuplicateToCache(location.Guid, asset)) _loadedKeys.push_back(location.Guid);
}

}  // namespace Tidewell
