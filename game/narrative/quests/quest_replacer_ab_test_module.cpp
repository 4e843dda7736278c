#include "game/services/ab_tests/ab_test_configs.h"
#include "game/services/ab_tests/ab_test_logic_module.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

// Marks the players whose quests are swapped for a cohort's.
class IQuestReplacerAbTestModule : public virtual Object {};

// Swaps quest content for the players of a cohort: from its start on, every load of a listed quest config, or of a
// location's quest list, gives the cohort's version. Nothing is undone when the test closes.
class QuestReplacerAbTestModule final : public AbTestModuleBase<IQuestReplacerAbTestModule> {
  Task<> OnInitialize() override {
    const auto swaps = co_await TryLoad<AbTestAssetReferenceReplacementConfig>(AbTestAssetReplacementConfig);
    if (Alive(swaps)) co_await swaps->ReplaceAssetReferences();
  }

  AssetReference AbTestAssetReplacementConfig;

  STORED(QuestReplacerAbTestModule, Object, AbTestAssetReplacementConfig);
};

REGISTER_STORED(QuestReplacerAbTestModule);

}  // namespace Tidewell
