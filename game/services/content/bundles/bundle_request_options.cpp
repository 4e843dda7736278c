/*
 * Reads a bundle's download options from the catalogue's JSON, applies its limits to a request,
 * and works out from the cache how many bytes a download would cost.
 */
#include "game/services/content/bundles/bundle_request_options.h"

#include "base/json/json.h"
#include "engine/content/bundle_cache.h"
#include "engine/content/content_catalog.h"
#include "engine/web/web.h"

namespace Tidewell {

bool IsRemotePath(std::string_view path) { return path.starts_with("https://") || path.starts_with("http://"); }

BundleRequestOptions BundleRequestOptions::FromJson(const Json& json) {
  return {.Hash = json.Get<std::string>("m_Hash"),
          .Crc = json.Get<uint32_t>("m_Crc"),
          .Timeout = json.Get<int>("m_Timeout"),
          .RedirectLimit = json.Get<int>("m_RedirectLimit", -1),
          .RetryCount = json.Get<int>("m_RetryCount"),
          .BundleName = json.Get<std::string>("m_BundleName"),
          .BundleSize = json.Get<int64_t>("m_BundleSize"),
          .UseCrcForCachedBundle = json.Get<bool>("m_UseCrcForCachedBundles")};
}

bool BundleRequestOptions::HasValidHash() const { return Hash.size() == 32 && IsGuid(Hash); }

bool BundleRequestOptions::IsCached() const { return HasValidHash() && BundleCache::Has(BundleName, Hash); }

void BundleRequestOptions::ApplyTo(WebRequest& request) const {
  if (Timeout > 0) request.Timeout = std::chrono::seconds(Timeout);
  // A catalogue without this field reads as -1, so the request keeps its own limit; 0 does the
  // same.
  if (RedirectLimit > 0) request.MaxRedirects = RedirectLimit;
}

int64_t BundleRequestOptions::ComputeSize(const std::string& path) const {
  if (!IsRemotePath(path) || BundleName.empty()) return 0;
  // With a valid hash only that very version counts: an older copy under the same name still costs
  // the full BundleSize.
  return (HasValidHash() ? IsCached() : BundleCache::HasAnyVersion(BundleName)) ? 0 : BundleSize;
}

}  // namespace Tidewell
