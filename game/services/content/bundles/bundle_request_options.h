#pragma once

#include <cstdint>
#include <string>

namespace Tidewell {

class Json;
struct WebRequest;

bool IsRemotePath(std::string_view path);

// What a catalogue says about fetching one bundle.
struct BundleRequestOptions {
  static BundleRequestOptions FromJson(const Json& json);

  // Only a bundle with a valid hash is kept in the cache.
  bool HasValidHash() const;
  bool IsCached() const;

  // The limits that the catalogue sets above 0; the others stay as the request has them.
  void ApplyTo(WebRequest& request) const;

  // The bytes that are still to be downloaded for the bundle at that path.
  int64_t ComputeSize(const std::string& path) const;

  std::string Hash;
  uint32_t Crc = 0;  // 0: no check.
  int Timeout = 0;   // In seconds; 0: none.
  int RedirectLimit = -1;
  int RetryCount = 0;
  std::string BundleName;
  int64_t BundleSize = 0;
  bool UseCrcForCachedBundle = false;
};

}  // namespace Tidewell
