/*
 * Brings up the content catalogues at the start of a session. InitializeCatalogs reads the
 * built-in settings, publishes them through CatalogsUtility, and then fetches the versioning data,
 * loads the main and the shared catalogue and activates the shared one. Each step relies on the
 * one before, and an exception from any of them ends the sequence. The settings and the versioning
 * data live in an engine module, where the static functions of CatalogsUtility find them.
 */
#include "game/services/content/catalogs/catalog_initialization.h"

#include "base/text/format.h"
#include "engine/content/built_in_content.h"
#include "engine/content/content_package.h"
#include "engine/loop/engine.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/version/version_utility.h"
#include "game/network/commands/get_versioning_data_command.h"
#include "game/services/content/resources_service.h"
#include "game/services/device/device_service.h"

namespace Tidewell {
namespace {

// Both members are empty until their initialise call, so readers must be ready for that.
struct CatalogsState final : EngineModule {
  std::optional<CatalogInitializationData> Settings;
  Ref<VersioningData> Versioning;
};

Task<> LoadCatalogVersions(CatalogInitializationData settings, CancellationToken token) {
  // The device service has to be running first, because the request names the platform.
  const auto device = co_await Session::Service::RunAndGet<IDeviceService>();
  const auto reply =
      co_await SafeAwait(GetVersioningDataCommand(settings.VersioningUrl, settings.ContainerId, device->PlatformId(),
                                                  VersionUtility::GetSemanticVersion())
                             .Execute());
  // Checked before the reply, so that a cancelled session ends as cancelled and is not reported as
  // missing versioning data.
  token.ThrowIfCancelled();
  if (!reply || !reply->Data) throw Error("Versioning is not loaded!");
  CatalogsUtility::InitializeVersioning(reply->Data);
}

Task<> LoadFirstCatalogs(Ref<ResourcesService> service, CancellationToken token) {
  // Both loads are created before either is awaited, and both are awaited before either result is
  // judged, so the log can give the two results together.
  const Task<bool> main = SafeAwait(service->LoadOrUpdateCatalog(Global::MAIN_CATALOG_ID, CatalogsType::Main));
  const Task<bool> shared = SafeAwait(service->LoadOrUpdateCatalog(Global::SHARED_CATALOG_ID, CatalogsType::Shared));
  const bool hasMain = co_await main;
  const bool hasShared = co_await shared;
  // Cancellation goes first here too; otherwise a session that ends during the load would be
  // logged as a catalogue error.
  token.ThrowIfCancelled();
  if (hasMain && hasShared) co_return;
  Log::Error(Format("CatalogInitialization error: Main result: {0}, Shared result: {1}", hasMain ? "True" : "False",
                    hasShared ? "True" : "False"));
  throw Error("The catalogues are not loaded.");
}

}  // namespace

CatalogInitializationData CatalogInitializationData::FromJson(const Json& json) {
  CatalogInitializationData data{.VersioningUrl = json.Get<std::string>("versioningUrl"),
                                 .ServerUrl = json.Get<std::string>("_serverUrl"),
                                 .ServerNonCdnUrl = json.Get<std::string>("_serverNonCdnUrl"),
                                 .BuildTarget = json.Get<std::string>("_buildTarget"),
                                 .ContainerId = json.Get<std::string>("_containerId"),
                                 .Versioning = json.Get<VersioningType>("_versioningType")};
  for (const Json& parameter : json.Get<std::vector<Json>>("_parametersDictionary"))
    data.Parameters.push_back({parameter.Get<std::string>("Key"), parameter.Get<std::string>("Value")});
  return data;
}

void CatalogsUtility::Initialize(CatalogInitializationData catalogInitializationData) {
  Engine::Module<CatalogsState>().Settings = std::move(catalogInitializationData);
}

void CatalogsUtility::InitializeVersioning(const Ref<VersioningData>& versioningData) {
  // Initialised before it is published, so GetVersioningData does not hand out data that is still
  // unprepared. If this throws, the earlier data stays in place.
  versioningData->Initialize();
  Engine::Module<CatalogsState>().Versioning = versioningData;
}

// A reference into the module's state: a later Initialize changes what the caller sees through it.
const std::optional<CatalogInitializationData>& CatalogsUtility::GetCatalogInitializationData() {
  return Engine::Module<CatalogsState>().Settings;
}

Ref<VersioningData> CatalogsUtility::GetVersioningData() { return Engine::Module<CatalogsState>().Versioning; }

// Nothing comes back in two cases: before Initialize, which is logged as an error, and for an
// unknown key, which is silent.
std::optional<std::string> CatalogsUtility::GetProfileValue(const std::string& profileValueKey) {
  const auto& settings = GetCatalogInitializationData();
  if (!settings) {
    Log::Error("[CatalogsUtility] Not yet initialized.");
    return std::nullopt;
  }
  // The parameters keep the order of the JSON list, so the first of two equal keys wins.
  for (const auto& [key, value] : settings->Parameters)
    if (key == profileValueKey) return value;
  return std::nullopt;
}

Task<> InitializeCatalogs(Ref<ResourcesService> service) {
  const auto settings = CatalogInitializationData::FromJson(Json::Parse(BuiltInContent::InitializationData()));
  // Passed as a copy, because the settings are still needed below.
  CatalogsUtility::Initialize(settings);
  // Set before the first catalogue is requested, so the loads below already find the server's
  // folder.
  service->Package()->SetRemoteFolder(settings.ServerFolder());

  // Taken once, before the first wait, so that both steps watch the same token even if the session
  // changes meanwhile.
  const CancellationToken token = Session::Token();
  co_await LoadCatalogVersions(settings, token);
  co_await LoadFirstCatalogs(service, token);
  // Reached only when both catalogues have loaded, since LoadFirstCatalogs throws otherwise. The
  // main catalogue is loaded but not activated here.
  co_await service->ActivateCatalog(Global::SHARED_CATALOG_ID, CatalogsType::Shared);
}

}  // namespace Tidewell
