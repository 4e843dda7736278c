#pragma once

#include <optional>

#include "base/async/task.h"
#include "game/core/collections/key_value_serializable_pair.h"

namespace Tidewell {

class ResourcesService;
class VersioningData;

enum class VersioningType { Core, Full };

// Where the catalogues are; the "initialization" of content/pack.json.
struct CatalogInitializationData {
  static CatalogInitializationData FromJson(const Json& json);

  std::string ServerBase() const { return ServerUrl + "/" + ContainerId; }
  std::string ServerFolder() const { return ServerBase() + "/" + BuildTarget; }
  std::string NonCdnFolder() const { return ServerNonCdnUrl + "/" + ContainerId + "/" + BuildTarget; }

  std::string VersioningUrl;
  std::string ServerUrl;
  std::string ServerNonCdnUrl;
  std::string BuildTarget;
  std::string ContainerId;
  VersioningType Versioning = VersioningType::Core;
  std::vector<KeyValueSerializablePair<std::string, std::string>> Parameters;
};

// What the last initialisation has learnt; it outlives sessions.
namespace CatalogsUtility {

void Initialize(CatalogInitializationData catalogInitializationData);
void InitializeVersioning(const Ref<VersioningData>& versioningData);

const std::optional<CatalogInitializationData>& GetCatalogInitializationData();
Ref<VersioningData> GetVersioningData();
std::optional<std::string> GetProfileValue(const std::string& profileValueKey);

}  // namespace CatalogsUtility

// Runs before the first load: asks which versions this build uses, loads the main and the shared catalogue, and
// activates the shared one.
Task<> InitializeCatalogs(Ref<ResourcesService> service);

}  // namespace Tidewell
