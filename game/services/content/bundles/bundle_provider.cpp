/*
 * Loads asset bundles and reports how much of them is still to come. Provide makes a
 * BundleResource from the location's options, remembers it by path and runs Start, which picks the
 * source. A remote path tries the cache first and then downloads through the provider's queue,
 * with retries. The bundle is mounted when GetBundle first hands it out, and Release unmounts it.
 * RemainingBytes combines the catalogue's size with the progress of a resource that is still
 * alive.
 */
#include "game/services/content/bundles/bundle_provider.h"

#include "base/events/bind.h"
#include "base/math/scalar.h"
#include "base/text/format.h"
#include "engine/assets/assets.h"
#include "engine/content/built_in_content.h"
#include "engine/content/bundle.h"
#include "engine/content/bundle_cache.h"
#include "game/core/files/file_utility.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/network/transport/engine_web_request.h"

namespace Tidewell {

Task<> BundleResource::Start() {
  // The order decides which source wins: a built-in bundle hides a file at the same path.
  if (IsRemotePath(_path))
    co_await LoadRemote();
  else if (const auto builtIn = BuiltInContent::FindBundle(_path))
    _bundle = New<Bundle>(*builtIn, _options.Crc);
  else if (FileUtility::Exists(_path))
    _bundle = New<Bundle>(FileUtility::ReadBytes(_path), _options.Crc);
  else
    throw Error("Invalid path in BundleProvider: '" + _path + "'.");
  // Reached only when loading has succeeded; it also completes the sources that report no progress
  // on the way.
  _progress = 1;
}

Ref<Bundle> BundleResource::GetBundle() {
  // The bundle is tested first, so a call before loading has ended leaves the flag unset and a
  // later call can still mount.
  if (_bundle && !std::exchange(_isMounted, true)) Assets::Mount(_bundle);
  return _bundle;
}

void BundleResource::Unload() {
  // Unmounting needs the bundle, so it comes before the reference is dropped. A second call finds
  // the flag cleared and unmounts nothing.
  if (std::exchange(_isMounted, false)) Assets::Unmount(_bundle);
  _bundle = nullptr;
}

Task<> BundleResource::LoadRemote() {
  // Read before TryLoadCached, which removes a spoilt copy; asked afterwards, the cache could no
  // longer tell that a try was spent on it.
  const bool wasCached = _options.IsCached();
  if (wasCached && TryLoadCached()) co_return;

  // A spoilt copy in the cache counts as a try, but is always followed by a download.
  for (int retries = wasCached ? 1 : 0;; ++retries) {
    try {
      co_return co_await Download();
    } catch (const CancelledError&) {
      // Cancellation is passed on at once and never counts as a failure to retry.
      throw;
    } catch (const std::exception& error) {
      // With a RetryCount of 3, an uncached bundle gets four downloads (retries 0 to 3), and one
      // with a spoilt copy gets three (1 to 3).
      if (retries >= _options.RetryCount)
        throw Error(Format("BundleProvider unable to load from url {0}, result='{1}'.", _path, error.what()));
      Log::Info(Format("Web request {0} failed with error '{1}', retrying ({2}/{3})...", _path, error.what(), retries,
                       _options.RetryCount));
    }
  }
}

bool BundleResource::TryLoadCached() try {
  _bundle = New<Bundle>(BundleCache::Read(_options.BundleName, _options.Hash).value_or(""),
                        _options.UseCrcForCachedBundle ? _options.Crc : 0);
  return true;
} catch (const Error& error) {
  Log::Info(
      Format("Web request {0} failed to load from cache with error '{1}'. The cached bundle will be cleared "
             "from the cache and re-downloaded. Retrying...",
             _path, error.what()));
  BundleCache::Remove(_options.BundleName);
  return false;
}

Task<> BundleResource::Download() {
  const WebResponse response = co_await _queue->QueueRequest(CreateWebRequest(), Session::Token());
  if (!response.IsSuccess()) throw Error(response.Error);
  // Built before it is stored, so a body on which the constructor throws does not reach the cache.
  _bundle = New<Bundle>(response.Body, _options.Crc);
  if (_options.HasValidHash()) BundleCache::Store(_options.BundleName, _options.Hash, response.Body);
}

WebRequest BundleResource::CreateWebRequest() {
  WebRequest request{.Url = _path};
  _options.ApplyTo(request);
  request.OnProgress = Bind(this, [this](int64_t received, int64_t total) {
    // A total of 0 or less gives no share to work out, and the progress stays at 0. 250 of 1000
    // bytes give 0.25.
    _progress = total > 0 ? static_cast<float>(received) / static_cast<float>(total) : 0;
  });
  return TagBuild(std::move(request));
}

Task<Ref<IBundleResource>> BundleProvider::Provide(Ref<BundleLocation> location, std::string path) {
  const auto resource = New<BundleResource>(path, BundleRequestOptions::FromJson(location->Data), _queue);
  // Entered before the wait, so that RemainingBytes can follow the download while it runs. Another
  // call for the same path replaces the entry.
  _resources[path] = resource;
  co_await resource->Start();
  co_return resource;
}

int64_t BundleProvider::RemainingBytes(const BundleLocation& location, const std::string& path) const {
  const int64_t size = BundleRequestOptions::FromJson(location.Data).ComputeSize(path);
  const auto resource = _resources.contains(path) ? _resources.at(path).Lock() : nullptr;
  // A size of 1000 at a progress of 0.25 leaves 750. With no living resource the full computed
  // size counts, which is 0 for a cached bundle.
  return resource ? TruncateToInt64(static_cast<double>(size) * (1 - resource->PercentComplete())) : size;
}

void BundleProvider::Release(const Ref<BundleLocation>& location, const Ref<IBundleResource>& asset) {
  if (!asset)
    Log::Warning(
        Format("Releasing null asset bundle from location {0}.  This is an indication that the bundle failed to load.",
               location->InternalId));
  if (const auto resource = As<BundleResource>(asset)) resource->Unload();
}

}  // namespace Tidewell
