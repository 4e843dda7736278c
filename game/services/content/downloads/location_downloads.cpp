/*
 * Supplies event locations for download and gets one location's content ready before it opens. The
 * module loads the configs of its goods at initialisation, and a GetLocations call sends the
 * counts held at that moment with the request. The process works separately, through the
 * preloading and resources services, and shares no state with the module.
 */
#include "game/services/content/downloads/location_downloads.h"

#include "game/core/processes/base_process.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/network/commands/get_locations_advanced_command.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/i_resources_service.h"
#include "game/services/content/preloading/i_preloading_service.h"

namespace Tidewell {

Task<> DownloadLocationsModule::OnInitialize() {
  std::vector<Ref<IConsumableConfig>> configs;
  for (const auto& reference : _consumables) {
    // Invalid references and loads that give null are left out, so the request carries no count
    // for those goods.
    if (!AssetReferenceIsValid(reference)) continue;
    if (auto config = co_await Load<IConsumableConfig>(reference)) configs.push_back(std::move(config));
  }
  // Replaced in one step after the last load, so a call to GetLocations during the loading does
  // not see half a list.
  _consumableConfigs = std::move(configs);
}

Task<std::vector<Ref<EventLocationData>>> DownloadLocationsModule::GetLocations() {
  ConsumableCounts counts;
  for (const auto& config : _consumableConfigs)
    counts.push_back(
        {config->Uid(), static_cast<int>(static_cast<uint32_t>(ConsumableUtility::GetConsumableCount(config->Uid())))});
  return GetLocationsAdvancedCommand(std::move(counts)).Execute();
}

std::vector<AssetUid> DownloadableItemTrait::GetAssets() const {
  // An invalid reference gives an empty list, not a list with an unusable id.
  if (!AssetReferenceIsValid(_assetReference)) return {};
  return {AssetUid(_assetReference)};
}

// Before a location opens: its content preloaded, downloaded under the progress dialog when it is missing, and its
// catalogue's own assets loaded.
class DownloadLocationDependenciesProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    const auto parameters = New<PreloaderParameters>(_preloadingPriority);
    parameters->SkipPreloadingInMemory = true;
    parameters->ShowLoadingPopup = true;
    co_await Session::Service::Get<IPreloadingService>()->StartPreloading(_locationUid, _preloadingType, parameters);
    // Reached only once preloading has ended without an exception; with _activateCatalog false the
    // process stops there.
    if (_activateCatalog)
      co_await Session::Service::Get<IResourcesService>()->LoadDuplicateCatalogAssetsInMemory(_locationUid);
  }

  std::string _locationUid;
  bool _activateCatalog = true;
  PreloadingType _preloadingType = PreloadingType::EventLocation;
  PreloadingPriority _preloadingPriority = PreloadingPriority::Immediate;

  STORED(DownloadLocationDependenciesProcess, BaseProcess, _locationUid, _activateCatalog, _preloadingType,
         _preloadingPriority);
};

REGISTER_STORED(DownloadLocationsModule);
REGISTER_STORED(DownloadableItemTrait);
REGISTER_STORED(DownloadLocationDependenciesProcess);

}  // namespace Tidewell
