/*
 * Declares the service that answers content requests: assets by key or guid, scenes, downloads,
 * catalogues and skins. Asset requests meet in one cache, catalogue calls by type go to one
 * container per type, and skin calls go to the skins module. The package, the mapping and the
 * skins module are created by OnRun, so the methods that use them need a running service.
 */
#pragma once

#include <map>
#include <unordered_map>

#include "game/core/services/base_service.h"
#include "game/services/content/i_resources_service.h"
#include "game/services/content/resource_operation_module.h"
#include "game/services/content/skins/skin_assets_module.h"

namespace Tidewell {

class IContentCatalogMapping;
class ContentCatalogMappingConfig;
class ContentPackage;
class ICatalogsContainer;
class LocationMap;

// The content service. Its catalogues end with the session, so a reload also picks up what has been published since.
class ResourcesService final : public BaseService, public IResourcesService, public ISkinResourceContainer {
public:
  Ref<ISkinAssetsModule> SkinsModule() const override { return _skinsModule; }
  Task<bool> DownloadDependencies(std::vector<std::string> keys, Ref<DownloadingProgress> progress) override;
  // Empty when the key is unknown. The reference may point into the mapping, so copy the text
  // before a call that can change the mapping.
  const std::string& GetGuidByKey(const std::string& key) const override;
  Task<Ref<Object>> LoadAsset(const std::string& key, ErrorHandlingLevel errorHandlingLevel,
                              const std::string& releaseTrigger, const std::string& priorityCatalog) override;
  Task<Ref<Object>> LoadAssetByGuid(const std::string& guid, ErrorHandlingLevel errorHandlingLevel,
                                    const std::string& releaseTrigger, const std::string& priorityCatalog) override;
  Task<Ref<SceneInstance>> LoadScene(AssetReference assetReference, ErrorHandlingLevel errorHandlingLevel,
                                     LoadSceneMode loadSceneMode, bool activateOnLoad) override;
  // Neither this nor ReleaseAssets touches the cache; entries go through ReleaseAssetNew,
  // RemoveDuplicateToCache or the release of the service.
  void ReleaseAsset(const std::string&) override {}
  void ReleaseAssets(const std::string&) override {}
  void ReleaseAssetNew(const std::string& key) override;
  // Also true while the load is still running, since its entry is made first.
  bool IsCached(const std::string& key) const override { return _cachedResources.contains(key); }

  Task<Ref<ILocatorContainer>> ActivateCatalog(const std::string& catalogId, CatalogsType catalogsType) override;
  Task<> LoadDuplicateCatalogAssetsInMemory(const std::string& catalogId) override;
  std::vector<std::string> GetKeysForPreload(const std::string& catalogId, CatalogsType catalogsType) override;
  void DeactivateActiveCatalogs(CatalogsType catalogsType) override;
  Task<bool> LoadCatalog(std::string catalogPath, std::string catalogHashPath, ErrorHandlingLevel) override;
  Task<> LoadCatalog(const std::string& catalogId, CatalogsType catalogsType) override;

  void RegisterMapping(const std::string& uid, const Ref<IContentCatalogMappingConfig>& mappingConfig) override;
  void UnregisterMapping(const std::string& uid);
  void RegisterAbTestGuids(const GuidReplacements& guidReplacements) override;

  Task<bool> ActivateSkin(const std::string& uid) override { return _skinsModule->Activate(uid); }
  Task<bool> DeactivateSkin(const std::string& uid) override { return _skinsModule->Deactivate(uid); }
  std::optional<std::string> TryOverrideAsset(const std::string& primaryKey) const override;

  // For the catalogues: a load that waits for no initialisation, and the cache of a location's assets.
  Task<> LoadOrUpdateCatalog(const std::string& catalogId, CatalogsType catalogsType);
  // Returns false when the key already has an entry, which then belongs to someone else and is not
  // the caller's to remove.
  bool AddDuplicateToCache(const std::string& key, const Ref<Object>& asset);
  void RemoveDuplicateToCache(const std::string& key);
  const Ref<ContentPackage>& Package() const { return _package; }
  const Ref<ResourceOperationModule>& OperationModule() const { return _operationModule; }

private:
  Task<> OnRun() override;
  void OnRelease() override;

  Ref<ICatalogsContainer> FindContainer(CatalogsType catalogsType) const;
  Ref<ICatalogsContainer> GetOrCreateContainer(CatalogsType catalogsType);

  Ref<ResourceOperationModule> _operationModule;
  // Null once OnRun has made the mapping from it.
  Ref<ContentCatalogMappingConfig> _mappingConfig;

  // Doubles as the sign that the service has run: OnRelease does nothing while it is null.
  Ref<ContentPackage> _package;
  std::map<CatalogsType, Ref<ICatalogsContainer>> _catalogContainers;
  // Keyed by guid after the A/B replacement, so an original and its replacement share one entry.
  std::unordered_map<std::string, CachedResource> _cachedResources;
  // Keyed by catalogue path, to find the locator that a reload of that path replaces.
  std::map<std::string, Ref<LocationMap>> _cachedResourceLocators;
  // Original guid to replacement; the first one registered stays until the release.
  std::unordered_map<std::string, std::string> _abTestGuids;
  Ref<IContentCatalogMapping> _contentCatalogMapping;
  Ref<SkinAssetsModule> _skinsModule;

  STORED(ResourcesService, BaseService, _operationModule, _mappingConfig);
};

}  // namespace Tidewell
