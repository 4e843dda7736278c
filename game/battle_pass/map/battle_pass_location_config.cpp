#include "game/battle_pass/map/battle_pass_location_config.h"

#include "engine/render/sprite.h"
#include "game/battle_pass/season/battle_pass_config.h"
#include "game/battle_pass/season/battle_pass_model.h"
#include "game/narrative/reflexes/i_reflex.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

std::vector<std::string> BattlePassSeasonViewOverrider::Validate() const {
  std::vector<std::string> problems;
  if (!AssetReferenceIsValid(_bankItemOfferReference)) problems.push_back("_bankItemOfferReference");
  if (!AssetReferenceIsValid(_premiumPopupReference)) problems.push_back("_premiumPopupReference");
  return problems;
}

const std::string& BattlePassLocationConfig::BattlePassUid() const { return _battlePass->Uid(); }
const std::string& BattlePassLocationConfig::BattlePassLocationUid() const { return _battlePass->BattlePassUid(); }

Ref<IBattlePass> BattlePassLocationConfig::CreateBattlePass() const { return New<BattlePassModel>(_battlePass); }

// A season has no quest book.
const std::string& BattlePassLocationConfig::QuestBookUid() const {
  static const std::string none;
  return none;
}
const Ref<Sprite>& BattlePassLocationConfig::QuestBookIcon() const {
  static const Ref<Sprite> none;
  return none;
}
const AssetReference& BattlePassLocationConfig::QuestBookPopupReference() const {
  static const AssetReference none;
  return none;
}

std::vector<std::string> BattlePassLocationConfig::Validate() const {
  std::vector<std::string> problems = LocationConfig::Validate();
  const auto add = [&problems](const std::vector<std::string>& more) {
    problems.insert(problems.end(), more.begin(), more.end());
  };
  add(_battlePass ? _battlePass->Validate() : std::vector<std::string>{"_battlePass"});
  if (_seasonViewOverrider) add(_seasonViewOverrider->Validate());
  return problems;
}

REGISTER_STORED(BattlePassSeasonViewOverrider);
REGISTER_CHECKED_STORED(BattlePassLocationConfig);

}  // namespace Tidewell
