#pragma once

#include <optional>
#include <string>

namespace Tidewell {

// Downloaded bundles in the data folder: the newest version of each name. An unsafe name or hash is a FormatError.
struct BundleCache {
  static bool Has(const std::string& name, const std::string& hash);
  static bool HasAnyVersion(const std::string& name);
  static std::optional<std::string> Read(const std::string& name, const std::string& hash);
  static void Store(const std::string& name, const std::string& hash, std::string_view bytes);
  static void Remove(const std::string& name);
};

}  // namespace Tidewell
