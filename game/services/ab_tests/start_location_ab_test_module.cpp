/*
 * Prepares the start location for its cohort. Initialization applies the asset swaps and then
 * loads the replacement expedition description, which the getters offer along with the two
 * configured location uids. Features reach it through IStartLocationAbTestModule.
 */
#include "game/services/ab_tests/start_location_ab_test_module.h"

#include "game/location/config/location_description_config.h"
#include "game/services/ab_tests/ab_test_configs.h"
#include "game/services/ab_tests/ab_test_logic_module.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

class StartLocationAbTestModule final : public AbTestModuleBase<IStartLocationAbTestModule> {
  Task<> OnInitialize() override {
    // The swaps are required and used without a null check, whereas the description below goes
    // through TryLoad and may stay null.
    const auto swaps = co_await Load<IAbTestAssetReferenceReplacementConfig>(_assetReferenceReplacementConfig);
    co_await swaps->ReplaceAssetReferences();
    _descriptionReplacementConfig =
        co_await TryLoad<IPermanentExpeditionDescriptionConfig>(_locationDescriptionReplacementConfig);
  }

  // Null before OnInitialize has finished, and afterwards too if the description could not be
  // loaded, so callers must check it.
  const Ref<IPermanentExpeditionDescriptionConfig>& DescriptionReplacementConfig() const override {
    return _descriptionReplacementConfig;
  }
  const std::string& DefaultLocationUid() const override { return _defaultLocationUid; }
  const std::string& PreviousLocationUid() const override { return _previousLocationUid; }

  AssetReference _assetReferenceReplacementConfig;
  AssetReference _locationDescriptionReplacementConfig;
  std::string _defaultLocationUid;
  std::string _previousLocationUid;
  // Filled at run time and therefore absent from the STORED list; only its reference is stored.
  Ref<IPermanentExpeditionDescriptionConfig> _descriptionReplacementConfig;

  STORED(StartLocationAbTestModule, Object, _assetReferenceReplacementConfig, _locationDescriptionReplacementConfig,
         _defaultLocationUid, _previousLocationUid);
};

REGISTER_STORED(StartLocationAbTestModule);

}  // namespace Tidewell
