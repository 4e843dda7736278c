#pragma once

#include <functional>
#include <map>
#include <optional>

#include "base/async/task.h"
#include "engine/content/content_catalog.h"

namespace Tidewell {

class Bundle;

// A bundle that has arrived.
class IBundleResource : public virtual Object {
public:
  // The first call makes its assets loadable, over those of any bundle before it.
  virtual Ref<Bundle> GetBundle() = 0;
};

// Fetches bundles; `path` is a local file or a URL.
class IBundleProvider : public virtual Object {
public:
  virtual Task<Ref<IBundleResource>> Provide(Ref<BundleLocation> location, std::string path) = 0;
  virtual int64_t RemainingBytes(const BundleLocation& location, const std::string& path) const = 0;
  virtual void Release(const Ref<BundleLocation>& location, const Ref<IBundleResource>& asset) = 0;
};

// Loads assets through catalogues: it finds a key's bundles, has each fetched once, and then reads the asset.
class ContentPackage final : public virtual Object {
public:
  // `initialize` adds the first locators. It runs before the first load, and again before the next if it has failed.
  ContentPackage(Ref<IBundleProvider> provider, std::function<Task<>()> initialize)
      : _provider(std::move(provider)), _initialize(std::move(initialize)) {}

  Task<> Initialize();

  // Where the bundles are that did not come with the program.
  void SetRemoteFolder(std::string url) { _remoteFolder = std::move(url); }
  std::string TransformInternalId(const BundleLocation& location) const;

  void AddResourceLocator(Ref<LocationMap> locator) { _locators.push_back(std::move(locator)); }
  void RemoveResourceLocator(const Ref<LocationMap>& locator) { std::erase(_locators, locator); }
  Ref<LocationMap> FindResourceLocator(const std::string& locatorId) const;

  // Locators are asked oldest first, after the one that `priorityCatalog` names.
  Task<Ref<Object>> LoadAsset(std::string key, std::string priorityCatalog = {});

  // The bundles that the keys of assets and of bundles need, each once. Unknown keys need none.
  std::vector<Ref<BundleLocation>> DependenciesOf(const std::vector<std::string>& keys) const;

  Task<> Download(std::vector<std::string> keys);

  // What Download has still to fetch; nothing while the catalogues are not ready.
  std::optional<int64_t> RemainingBytes(const std::vector<std::string>& keys) const;

  // A bundle stays until it is released, and the templates loaded from it go with it.
  Task<Ref<IBundleResource>> LoadBundle(const Ref<BundleLocation>& location);
  void ReleaseBundle(const Ref<BundleLocation>& location);
  void Release();

private:
  struct BundleLoad {
    Ref<BundleLocation> Location;
    Task<Ref<IBundleResource>> Resource;
  };

  const AssetLocation* Locate(const std::string& key, const std::string& priorityCatalog = {}) const;

  Ref<IBundleProvider> _provider;
  std::function<Task<>()> _initialize;
  std::optional<Task<>> _initialization;
  std::string _remoteFolder;
  std::vector<Ref<LocationMap>> _locators;
  std::map<std::string, BundleLoad> _bundles;  // By internal id.
};

}  // namespace Tidewell
