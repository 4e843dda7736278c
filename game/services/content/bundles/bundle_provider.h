/*
 * Declares the loader of a single bundle and the provider that creates such loaders, tracks them
 * by path and lets them share one download queue.
 */
#pragma once

#include "engine/content/content_package.h"
#include "game/services/content/bundles/bundle_request_options.h"
#include "game/services/content/bundles/web_request_queue.h"

namespace Tidewell {

// One bundle, from its file, the cache or the server.
class BundleResource final : public IBundleResource {
public:
  BundleResource(std::string path, BundleRequestOptions options, Ref<WebRequestQueue> queue)
      : _path(std::move(path)), _options(std::move(options)), _queue(std::move(queue)) {}

  // Throws when the path leads to no bundle or the last download try fails.
  Task<> Start();
  float PercentComplete() const { return _progress; }
  // Null before the bundle has loaded and again after Unload.
  Ref<Bundle> GetBundle() override;
  void Unload();

private:
  Task<> LoadRemote();
  // False means that the copy was unusable and has been removed, and that the caller has to
  // download.
  bool TryLoadCached();
  Task<> Download();
  WebRequest CreateWebRequest();

  std::string _path;
  BundleRequestOptions _options;
  Ref<WebRequestQueue> _queue;
  Ref<Bundle> _bundle;
  float _progress = 0;
  bool _isMounted = false;
};

class BundleProvider final : public IBundleProvider {
public:
  Task<Ref<IBundleResource>> Provide(Ref<BundleLocation> location, std::string path) override;
  int64_t RemainingBytes(const BundleLocation& location, const std::string& path) const override;
  void Release(const Ref<BundleLocation>& location, const Ref<IBundleResource>& asset) override;

private:
  // Shared by the provider's resources, so the limit on requests holds for all of them together.
  Ref<WebRequestQueue> _queue = New<WebRequestQueue>();
  // Weak, so that the map does not keep a bundle alive that its users have let go.
  std::map<std::string, Weak<BundleResource>> _resources;  // By path.
};

}  // namespace Tidewell
