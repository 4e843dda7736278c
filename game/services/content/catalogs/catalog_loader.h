#pragma once

#include "base/time/time_span.h"
#include "game/services/content/catalogs/i_catalogs_container.h"

namespace Tidewell {

// One load of a catalogue. The copy in the data folder is seeded from the built-in one, replaced when the server's hash
// differs, and then read; a server that cannot be reached leaves it in use.
class CatalogLoader final : public virtual Object {
public:
  static constexpr int REQUEST_RETRIES_COUNT = 5;
  static constexpr std::chrono::milliseconds REQUEST_RETRY_TIMEOUT{1000};

  // Below the data folder.
  static std::string GetCatalogPath(const std::string& catalogName) { return "catalogs/" + catalogName + ".json"; }
  static std::string GetCatalogHashPath(const std::string& catalogName) { return "catalogs/" + catalogName + ".hash"; }

  explicit CatalogLoader(std::string catalogId) : _catalogId(std::move(catalogId)), _name("catalog_" + _catalogId) {}

  CatalogTask Load();

private:
  struct CatalogFiles {
    std::string Hash;
    std::string Document;
  };

  void SeedFromBuiltIn() const;
  std::optional<CatalogFiles> TryLoadBuiltInCatalog() const;
  Task<> TryUpdateLocalCatalog();
  static Task<std::string> LoadCatalogHash(std::string hashUrl);
  bool CompareCatalogs(const std::string& remoteHash) const;
  Task<std::string> LoadRemoteCatalog(std::string remotePath, std::string remoteHash);
  void Store(const CatalogFiles& files) const;
  Ref<ContentCatalogData> LoadLocalCatalog() const;

  std::string _catalogId;
  std::string _name;
  std::string _nameWithVersion;
};

}  // namespace Tidewell
