/*
 * Carries the changes for the cohort with the updated tutorial. Initialization applies the asset
 * swaps and loads the shop replacements, which are then served by reference. Separately, it
 * decides whether the hard tutorial is over from the player's level and, failing that, from the
 * state of one quest.
 */
#include "game/services/ab_tests/updated_tutorial_ab_test_module.h"

#include "game/commerce/shop/catalogue/shop_configs.h"
#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/services/ab_tests/ab_test_configs.h"
#include "game/services/ab_tests/ab_test_logic_module.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

class UpdatedTutorialAbTestModule final : public AbTestModuleBase<IUpdatedTutorialAbTestModule> {
public:
  // The test starts by loading both: without either it has nothing to swap or to sell.
  std::vector<std::string> Validate() const {
    std::vector<std::string> problems;
    if (!_assetReferenceReplacementConfig.IsSet())
      problems.push_back("_assetReferenceReplacementConfig: the test needs its asset swaps");
    if (!_shopItemsReplacementConfig.IsSet())
      problems.push_back("_shopItemsReplacementConfig: the test needs its shop items");
    return problems;
  }

private:
  Task<> OnInitialize() override {
    const auto swaps = co_await Load<IAbTestAssetReferenceReplacementConfig>(_assetReferenceReplacementConfig);
    co_await swaps->ReplaceAssetReferences();
    _replaceShopItemsConfig = co_await Load<AbTestShopItemsConfig>(_shopItemsReplacementConfig);
  }

  const std::vector<ShopItemsReplacer>& ShopItemsReplacers() const override {
    // The getter returns a reference, so the empty answer given before the config is loaded needs
    // an object that outlives the call.
    static const std::vector<ShopItemsReplacer> none;
    return _replaceShopItemsConfig ? _replaceShopItemsConfig->ShopItemsReplacers() : none;
  }

  const std::string& LocationEnableQuestUid() const override { return _locationEnableQuestUid; }

  // Both the level provider and the quest service may be absent from the session; without either
  // of them the answer is false.
  Task<bool> IsHardTutorialEnded() override {
    const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
    // The level alone is enough: with the default of 10, a count of 10 ends the tutorial whatever
    // the quest says, while 9 leaves it to the quest. This also spares the quest lookup.
    if (levels && levels->LevelCount() >= _forcedCompleteHardTutorialLevel) co_return true;
    const auto quests = Session::Service::TryGet<IQuestsService>();
    if (!quests) co_return false;
    const auto state = co_await quests->GetQuestState(_endHardTutorialUid);
    // A quest without a state counts as not completed.
    co_return state&& QuestStateExtensions::IsCompleted(*state);
  }

  AssetReference _assetReferenceReplacementConfig;
  AssetReference _shopItemsReplacementConfig;
  std::string _locationEnableQuestUid = "quest_location_1_open_tutorial";
  std::string _endHardTutorialUid = "new_tutor_quest_5";
  int _forcedCompleteHardTutorialLevel = 10;
  // Left out of STORED because OnInitialize loads it from _shopItemsReplacementConfig.
  Ref<IAbTestShopItemsConfig> _replaceShopItemsConfig;

  STORED(UpdatedTutorialAbTestModule, Object, _assetReferenceReplacementConfig, _shopItemsReplacementConfig,
         _locationEnableQuestUid, _endHardTutorialUid, _forcedCompleteHardTutorialLevel);
};

REGISTER_CHECKED_STORED(UpdatedTutorialAbTestModule);

}  // namespace Tidewell
