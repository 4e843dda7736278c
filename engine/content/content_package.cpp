/*
 * Turns keys into loaded assets: initialization supplies the locators, Locate picks the asset's
 * location, and the bundles it depends on are loaded before Assets reads it. LoadAsset and
 * Download both go through LoadBundle, whose table holds one task for each internal id, so
 * requests that overlap share a fetch.
 */
#include "engine/content/content_package.h"

#include <algorithm>
#include <filesystem>

#include "base/async/when.h"
#include "engine/assets/assets.h"
#include "engine/content/built_in_content.h"
#include "engine/content/bundle.h"

namespace Tidewell {

Task<> ContentPackage::Initialize() {
  // The task is kept, so callers that come while it runs, or after it succeeded, wait for the same
  // one. Only a failed one is replaced.
  if (!_initialization || _initialization->Failure()) _initialization = _initialize();
  return *_initialization;
}

std::string ContentPackage::TransformInternalId(const BundleLocation& location) const {
  const std::string builtIn = BuiltInContent::PathOf(location.InternalId);
  // A file in the built-in folder goes before the remote one with the same id.
  return std::filesystem::exists(builtIn) ? builtIn : _remoteFolder + "/" + location.InternalId;
}

Ref<LocationMap> ContentPackage::FindResourceLocator(const std::string& locatorId) const {
  const auto found = std::ranges::find_if(_locators, [&](const auto& map) { return map->LocatorId() == locatorId; });
  return found == _locators.end() ? nullptr : *found;
}

Task<Ref<Object>> ContentPackage::LoadAsset(std::string key, std::string priorityCatalog) {
  // Early assets return before Initialize, so they load even if no catalogue can be had.
  if (const auto address = BuiltInContent::FindEarlyAsset(key)) co_return Assets::Load(*address);

  co_await Initialize();
  const AssetLocation* location = Locate(key, priorityCatalog);
  if (!location) throw NotFoundError("No catalogue has the key " + key);
  // Copied now, because the location belongs to a catalogue that may be removed while the bundles
  // load.
  const std::string address = location->Address;

  std::vector<Task<Ref<IBundleResource>>> bundles;
  for (const auto& bundle : location->Dependencies) bundles.push_back(LoadBundle(bundle));
  // GetBundle is called for its effect: it makes the bundle's assets loadable, which has to happen
  // before the load below.
  for (const auto& resource : co_await WhenAll(bundles)) resource->GetBundle();
  co_return Assets::Load(address);
}

std::vector<Ref<BundleLocation>> ContentPackage::DependenciesOf(const std::vector<std::string>& keys) const {
  std::vector<Ref<BundleLocation>> bundles;
  const auto add = [&](const Ref<BundleLocation>& bundle) {
    // Drops the null that FindBundle gives for an unknown key, and repeats. Keys that need A, B
    // and B, C yield A, B, C.
    if (bundle && std::ranges::count(bundles, bundle) == 0) bundles.push_back(bundle);
  };
  for (const std::string& key : keys) {
    // A key may name an asset or a bundle, so both are tried. Only the first locator that knows
    // the asset counts, but every locator is asked for the bundle.
    if (const AssetLocation* asset = Locate(key)) std::ranges::for_each(asset->Dependencies, add);
    for (const auto& locator : _locators) add(locator->FindBundle(key));
  }
  return bundles;
}

Task<> ContentPackage::Download(std::vector<std::string> keys) {
  co_await Initialize();
  std::vector<Task<>> loads;
  for (const auto& bundle : DependenciesOf(keys)) loads.push_back(LoadBundle(bundle));
  co_await WhenAll(loads);
}

std::optional<int64_t> ContentPackage::RemainingBytes(const std::vector<std::string>& keys) const {
  // Before the locators are there, every key would look unknown and the sum would be 0, as if
  // nothing were left to fetch.
  if (!_initialization || !_initialization->IsSucceeded()) return std::nullopt;
  int64_t bytes = 0;
  for (const auto& bundle : DependenciesOf(keys))
    bytes += _provider->RemainingBytes(*bundle, TransformInternalId(*bundle));
  return bytes;
}

Task<Ref<IBundleResource>> ContentPackage::LoadBundle(const Ref<BundleLocation>& location) {
  const auto found = _bundles.find(location->InternalId);
  // A load that runs or has succeeded is handed out again; a failed one is replaced below by a new
  // attempt.
  if (found != _bundles.end() && !found->second.Resource.Failure()) return found->second.Resource;
  const auto resource = _provider->Provide(location, TransformInternalId(*location));
  _bundles[location->InternalId] = {location, resource};
  return resource;
}

void ContentPackage::ReleaseBundle(const Ref<BundleLocation>& location) {
  const auto load = _bundles.extract(location->InternalId);
  // Only a load that succeeded has a resource to give back to the provider; any other just leaves
  // the table.
  if (load && load.mapped().Resource.IsSucceeded()) _provider->Release(location, load.mapped().Resource.Result());
}

// ReleaseBundle takes the entry out of the table, so each round starts again from the first one
// instead of stepping an iterator that would no longer be valid.
void ContentPackage::Release() {
  while (!_bundles.empty()) ReleaseBundle(Ref(_bundles.begin()->second.Location));
  _locators.clear();
}

const AssetLocation* ContentPackage::Locate(const std::string& key, const std::string& priorityCatalog) const {
  // A preferred catalogue that is absent or lacks the key is no error: the search goes on through
  // all locators in the order they were added.
  if (const auto preferred = FindResourceLocator(priorityCatalog); preferred && preferred->FindAsset(key))
    return preferred->FindAsset(key);
  for (const auto& locator : _locators)
    if (const AssetLocation* location = locator->FindAsset(key)) return location;
  return nullptr;
}

}  // namespace Tidewell
