#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/stored/asset_reference.h"
#include "game/core/services/i_service.h"
#include "game/network/errors/error_handling_level.h"
#include "game/services/content/catalogs/catalogs_type.h"

namespace Tidewell {

class IContentCatalogMappingConfig;
class ILocatorContainer;
class ISkinAssetsModule;
class SceneInstance;
struct DownloadingProgress;

enum class LoadSceneMode { Single, Additive };

// Pairs of a default id and the id that an A/B test loads in its place.
using GuidReplacements = std::vector<std::pair<std::string, std::string>>;

// The result of a load as a T; null when it is something else.
template <class T>
Task<Ref<T>> ResultAs(Task<Ref<Object>> load) {
  co_return As<T>(co_await load);
}

// Loads assets by key, each once, from catalogues that keep themselves up to date. Features use it through the load
// commands. A key is an address or an asset's id.
class IResourcesService : public ServiceInterface<IResourcesService> {
public:
  virtual Ref<ISkinAssetsModule> SkinsModule() const = 0;

  // Fetches the bundles that the keys need, reporting once a frame; `progress` may be null. False when that fails.
  virtual Task<bool> DownloadDependencies(std::vector<std::string> keys, Ref<DownloadingProgress> progress) = 0;

  // Empty for a key that no mapping holds.
  virtual const std::string& GetGuidByKey(const std::string& key) const = 0;

  // An active skin may replace the asset. An unknown key throws at once, before there is a task.
  virtual Task<Ref<Object>> LoadAsset(const std::string& key, ErrorHandlingLevel errorHandlingLevel,
                                      const std::string& releaseTrigger = {},
                                      const std::string& priorityCatalog = {}) = 0;

  // Asks neither skins nor mappings. A load that has failed for good fails every later request too.
  virtual Task<Ref<Object>> LoadAssetByGuid(const std::string& guid, ErrorHandlingLevel errorHandlingLevel,
                                            const std::string& releaseTrigger = {},
                                            const std::string& priorityCatalog = {}) = 0;

  virtual Task<Ref<SceneInstance>> LoadScene(AssetReference assetReference, ErrorHandlingLevel errorHandlingLevel,
                                             LoadSceneMode loadSceneMode, bool activateOnLoad) = 0;

  // Both keep the assets: others may share them, so they stay until the session ends.
  virtual void ReleaseAsset(const std::string& key) = 0;
  virtual void ReleaseAssets(const std::string& releaseTrigger) = 0;

  // Forgets the load that is cached under exactly this id.
  virtual void ReleaseAssetNew(const std::string& key) = 0;
  virtual bool IsCached(const std::string& key) const = 0;

  virtual Task<Ref<ILocatorContainer>> ActivateCatalog(const std::string& catalogId, CatalogsType catalogsType) = 0;
  virtual Task<> LoadDuplicateCatalogAssetsInMemory(const std::string& catalogId) = 0;
  virtual std::vector<std::string> GetKeysForPreload(const std::string& catalogId, CatalogsType catalogsType) = 0;
  virtual void DeactivateActiveCatalogs(CatalogsType catalogsType) = 0;

  // A catalogue straight from a URL, whose keys are then mapped as "News". False when its hash is empty.
  virtual Task<bool> LoadCatalog(std::string catalogPath, std::string catalogHashPath,
                                 ErrorHandlingLevel errorHandlingLevel) = 0;

  // The stored catalogue of that id, updated from the server when it has a newer one.
  virtual Task<> LoadCatalog(const std::string& catalogId, CatalogsType catalogsType) = 0;

  virtual void RegisterMapping(const std::string& uid, const Ref<IContentCatalogMappingConfig>& mappingConfig) = 0;

  // The first replacement of an id holds.
  virtual void RegisterAbTestGuids(const GuidReplacements& guidReplacements) = 0;
};

}  // namespace Tidewell
