#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/object/object.h"

namespace Tidewell {

class Json;

// Which version of each content catalogue the server wants this build to use.
class VersioningData final : public virtual Object {
public:
  struct CatalogItem {
    std::string uid;
    std::string version;
  };

  static Ref<VersioningData> FromJson(const Json& json);

  // The preference with which a tester overrides a catalogue's version.
  static std::string GetCatalogKey(const std::string& catalogId);

  // Indexes the catalogues for the look-ups below. A uid that comes twice is an Error.
  void Initialize();

  std::optional<std::string> TryFindCatalogVersion(const std::string& catalogId) const;

  // The id and its version, which falls back to the build's: "main_1.2.0".
  std::string GetCatalogName(const std::string& catalogId) const;

  std::string platform;
  int minVersion = 0;
  int maxVersion = 0;
  std::string minVersionFormat;
  std::string maxVersionFormat;
  std::vector<CatalogItem> catalogs;
  std::string versionsId;

private:
  std::unordered_map<std::string, CatalogItem> _catalogsDictionary;
};

}  // namespace Tidewell
