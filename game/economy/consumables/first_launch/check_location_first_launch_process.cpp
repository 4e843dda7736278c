/*
 * Takes a location from Idle to Started, adds the goods of an optional config and then announces
 * the first launch. The state in ILocationModel decides whether there is anything to do, so it is
 * also what prevents a second gift. The config is loaded before the state changes and released by
 * hand after the goods are added.
 */
#include "game/core/global/global_constants.h"
#include "game/core/processes/base_process.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/first_launch/location_first_launch_config.h"
#include "game/location/config/location_config_holder.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location_items/attachments/attachment.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

// Starts a location that has never been played, and gives the player its starting goods.
class CheckLocationFirstLaunchProcess final : public BaseProcess, public ILocationConfigHolder, public IAssetsHolder {
  const AssetReference& LocationConfigReference() const override { return _locationFirstLaunchConfig; }
  void SetLocationConfigReference(const AssetReference& reference) override { _locationFirstLaunchConfig = reference; }
  const std::type_info& GetConfigReferenceType() const override { return typeid(ILocationFirstLaunchConfig); }

  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets;
    AppendAssets(assets, {_locationFirstLaunchConfig});
    return assets;
  }

  Task<> OnExecute(Ref<ProcessContext>) override {
    const auto location = ProfileServiceUtility::GetModel<ILocationModel>();
    // A location in another state leaves here, before the loading message, so a later run changes
    // nothing and announces nothing.
    if (location->GetLocationState() != LocationState::Idle) co_return;
    SendLoadingMessage(false, true);

    // Loaded first: were the location marked as started before a load that fails, the goods would be lost for good.
    Ref<ILocationFirstLaunchConfig> config;
    // A reference that is not valid is allowed: the location still starts and is announced, but
    // without goods.
    if (AssetReferenceIsValid(_locationFirstLaunchConfig))
      config = co_await Load<ILocationFirstLaunchConfig>(_locationFirstLaunchConfig, Global::MANUAL_RELEASE_TRIGGER);

    // The state changes before the goods are awaited, so a run that begins during that wait finds
    // the location started and adds nothing.
    location->SetLocationState(LocationState::Started);
    location->SetStartedTime(ITimeService::Now());
    if (config) {
      co_await AddConsumablesCommand{.Consumables = ToAmounts(config->ConsumableAttachments()),
                                     .SourceActionName = "initialize"}
          .Execute();
      // The load asked for manual release, so the asset has to be given back here. This comes
      // after the goods are added, since the attachments are read from the config.
      co_await ReleaseAssetCommand(_locationFirstLaunchConfig).Execute();
    }

    SendLoadingMessage(true, true);
    // Published last, so listeners find the state, the start time and the goods already in place.
    Message::Location::FirstLaunch::Publish(location->Uid());
  }

  AssetReference _locationFirstLaunchConfig;

  STORED(CheckLocationFirstLaunchProcess, BaseProcess, _locationFirstLaunchConfig);
};

REGISTER_STORED(CheckLocationFirstLaunchProcess);

}  // namespace Tidewell
