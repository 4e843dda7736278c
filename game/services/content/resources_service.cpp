/*
 * Loads assets and scenes, downloads bundles and keeps one cache entry per asset id, so that
 * requests for the same asset share one load. A key passes through the skin override, the guid
 * mapping and the A/B replacement before the cache is searched; LoadAssetByGuid joins this path at
 * the A/B replacement. The package does the loading, and the operation module wraps asset and
 * scene loads in retries. OnRun must come before any load or mapping call, and OnRelease ends what
 * it set up.
 */
#include "game/services/content/resources_service.h"

#include "base/text/format.h"
#include "engine/content/content_package.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/services/content/bundles/bundle_provider.h"
#include "game/services/content/catalogs/catalog_initialization.h"
#include "game/services/content/catalogs/single_catalog_containers.h"
#include "game/services/content/downloads/downloading_progress.h"
#include "game/services/content/mapping/content_catalog_mapping.h"
#include "game/services/content/scene_instance.h"

namespace Tidewell {

REGISTER_STORED(ResourcesService);

Task<> ResourcesService::OnRun() {
  _package = New<ContentPackage>(New<BundleProvider>(), Bind(this, [this] { return InitializeCatalogs(this); }));
  _skinsModule = New<SkinAssetsModule>();
  // The config is used up here: the member is null afterwards, and later calls work with the
  // mapper.
  _contentCatalogMapping = std::exchange(_mappingConfig, nullptr)->CreateMapper();
  co_await _operationModule->Initialize();
  co_await _skinsModule->Initialize();
}

void ResourcesService::OnRelease() {
  // Without a package, either OnRun never got this far or a release is already done, so there is
  // nothing to undo.
  if (!_package) return;
  // Asked first because DeactivateActiveCatalogs logs a warning when no such container exists.
  if (FindContainer(CatalogsType::Duplicate)) DeactivateActiveCatalogs(CatalogsType::Duplicate);
  std::exchange(_skinsModule, nullptr)->Release();
  // The catalogues go with the session: their keys are no longer held by them.
  for (const auto& [type, container] : _catalogContainers)
    if (const auto single = As<SingleCatalogContainer>(container)) single->Release();
  _cachedResources.clear();
  _cachedResourceLocators.clear();
  _catalogContainers.clear();
  std::exchange(_package, nullptr)->Release();
  _abTestGuids.clear();
  _operationModule->Release();
}

Task<bool> ResourcesService::DownloadDependencies(std::vector<std::string> keys, Ref<DownloadingProgress> progress) {
  if (keys.empty()) Log::Error("[IResourcesService].DownloadDependencies keys is empty!");
  if (!progress) progress = New<DownloadingProgress>();
  const Task<> download = _package->Download(keys);
  // Done before its first frame, as when every bundle is at hand or none can be found: whoever shows the download
  // hears that it is over either way.
  if (download.IsDone()) {
    if (download.IsCancelled()) throw CancelledError();
    progress->Report(DownloadingStatus::CompletedStatus());
    if (download.Failure()) Log::Warning(MessageOf(download.Failure()));
    co_return !download.Failure();
  }
  // The first known remainder becomes the total: with 100 bytes at first and 25 left, 75 / 100
  // reports 0.75. While the remainder is unknown, the total stays unset and the wait status is
  // shown. A remainder of 0 reports nothing here, as completion is reported after the loop.
  for (std::optional<int64_t> total; !download.IsDone(); co_await NextFrame(Session::Token())) {
    const auto remaining = _package->RemainingBytes(keys);
    if (!total) total = remaining;
    if (!remaining)
      progress->Report(DownloadingStatus::WaitStatus());
    else if (*remaining > 0 && *total > 0)
      progress->Report({static_cast<float>(*total - *remaining) / static_cast<float>(*total), *remaining, *total});
  }
  // Cancellation leaves as an exception, so that false stands for a failed download.
  if (download.IsCancelled()) throw CancelledError();
  if (download.Failure()) {
    Log::Warning(MessageOf(download.Failure()));
    co_return false;
  }
  progress->Report(DownloadingStatus::CompletedStatus());
  co_return true;
}

const std::string& ResourcesService::GetGuidByKey(const std::string& key) const {
  return _contentCatalogMapping->ConvertToGuid(key);
}

Task<Ref<Object>> ResourcesService::LoadAsset(const std::string& key, ErrorHandlingLevel errorHandlingLevel,
                                              const std::string& releaseTrigger, const std::string& priorityCatalog) {
  // Every asset that a start loads comes this way, most of them already loaded: nothing here is copied.
  const std::optional<std::string> skin = TryOverrideAsset(key);
  const std::string& wanted = skin ? *skin : key;
  const std::string& guid = GetGuidByKey(wanted);
  // A skin's replacement goes through the mapping like an ordinary key, so it too must be known
  // there.
  if (guid.empty()) throw NotFoundError("Not found key: " + wanted);
  return LoadAssetByGuid(guid, errorHandlingLevel, releaseTrigger, priorityCatalog);
}

Task<Ref<Object>> ResourcesService::LoadAssetByGuid(const std::string& guid, ErrorHandlingLevel errorHandlingLevel,
                                                    const std::string& releaseTrigger,
                                                    const std::string& priorityCatalog) {
  // One step only: with A replaced by B and B by C, a request for A loads B.
  const auto abTest = _abTestGuids.find(guid);
  const std::string& wanted = abTest != _abTestGuids.end() ? abTest->second : guid;
  if (const auto cached = _cachedResources.find(wanted); cached != _cachedResources.end()) {
    // Joining an entry adds nothing but the trigger: the error handling level and priority
    // catalogue of the first request hold.
    _operationModule->HandleReleaseTrigger(cached->second, releaseTrigger);
    return cached->second.CompletionSource.GetTask();
  }

  // A first load: what follows may change the mapping that `wanted` lies in.
  const std::string id = wanted;
  // The entry goes into the cache before the load starts, so a request made meanwhile joins it.
  // The callbacks hold the source themselves, so the load can still end after its entry has been
  // erased.
  const TaskSource<Ref<Object>> source;
  _cachedResources[id] = {source, releaseTrigger};
  const auto load = [package = _package, id, priorityCatalog] { return package->LoadAsset(id, priorityCatalog); };
  Await(
      _operationModule->HandleOperation(load, errorHandlingLevel, id).WithToken(Session::Token()),
      [source](Ref<Object> asset) { source.Complete(asset); },
      [source](std::exception_ptr failure) { source.Fail(failure); });
  return source.GetTask();
}

Task<Ref<SceneInstance>> ResourcesService::LoadScene(AssetReference assetReference,
                                                     ErrorHandlingLevel errorHandlingLevel, LoadSceneMode loadSceneMode,
                                                     bool activateOnLoad) {
  // Scenes bypass the cache and the replacements: each call loads through the package again.
  const auto load = [package = _package, assetReference] { return package->LoadAsset(assetReference.AssetGuid()); };
  const Ref<Object> asset = co_await _operationModule->HandleOperation(load, errorHandlingLevel);
  const auto scene = New<SceneInstance>(Cast<SceneObject>(asset), loadSceneMode);
  if (activateOnLoad) scene->Activate();
  co_return scene;
}

void ResourcesService::ReleaseAssetNew(const std::string& key) {
  // The cache is keyed by the final guid, and the key is looked up as given, without mapping or
  // replacement.
  if (!_cachedResources.erase(key)) Log::Error("Not found " + key + " in cache");
}

bool ResourcesService::AddDuplicateToCache(const std::string& key, const Ref<Object>& asset) {
  // An entry already there, finished or still loading, is left alone, and false tells the caller
  // that nothing was added.
  const auto [entry, isNew] = _cachedResources.try_emplace(key);
  if (isNew) entry->second.CompletionSource.Complete(asset);
  return isNew;
}

void ResourcesService::RemoveDuplicateToCache(const std::string& key) {
  if (!_cachedResources.erase(key)) Log::Error("Not found address in cache: " + key);
}

void ResourcesService::RegisterMapping(const std::string& uid, const Ref<IContentCatalogMappingConfig>& mappingConfig) {
  const auto [addresses, guids] = mappingConfig->RawMapping();
  _contentCatalogMapping->Register(uid, addresses, guids);
}

void ResourcesService::UnregisterMapping(const std::string& uid) { _contentCatalogMapping->Unregister(uid); }

void ResourcesService::RegisterAbTestGuids(const GuidReplacements& guidReplacements) {
  for (const auto& [guid, replacement] : guidReplacements) {
    // The first replacement of a guid stands. Repeating the same pair is no conflict, while a
    // different one is logged and dropped.
    const auto [entry, isNew] = _abTestGuids.try_emplace(guid, replacement);
    if (entry->second != replacement)
      Log::Error(
          Format("[ResourcesService] Failed to replace guid '{}' with '{}'. It's already replaced with other '{}'",
                 guid, replacement, entry->second));
    else if (isNew && _cachedResources.contains(guid))
      Log::Error(Format("[ResourcesService] Config by guid '{}' is already loaded but replaced with '{}'.", guid,
                        replacement));
  }
}

std::optional<std::string> ResourcesService::TryOverrideAsset(const std::string& primaryKey) const {
  // Without a skins module, as before OnRun and after OnRelease, keys stay as they are.
  return _skinsModule ? _skinsModule->TryOverrideAsset(primaryKey) : std::nullopt;
}

}  // namespace Tidewell
