/*
 * Answers for a season's location from the season config it holds, and checks that the stored data
 * is complete. The uids and the new season model all come through _battlePass, so these calls need
 * it set; Validate reports when it is not.
 */
#include "game/battle_pass/map/battle_pass_location_config.h"

#include "engine/render/sprite.h"
#include "game/battle_pass/season/battle_pass_config.h"
#include "game/battle_pass/season/battle_pass_model.h"
#include "game/narrative/reflexes/i_reflex.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

std::vector<std::string> BattlePassSeasonViewOverrider::Validate() const {
  std::vector<std::string> problems;
  // Only these two references are checked; the sprites and the other popups may be left unset
  // without a report.
  if (!AssetReferenceIsValid(_bankItemOfferReference)) problems.push_back("_bankItemOfferReference");
  if (!AssetReferenceIsValid(_premiumPopupReference)) problems.push_back("_premiumPopupReference");
  return problems;
}

const std::string& BattlePassLocationConfig::BattlePassUid() const { return _battlePass->Uid(); }
// Mind the names: the location's uid is the season config's BattlePassUid, while BattlePassUid
// above returns its plain Uid.
const std::string& BattlePassLocationConfig::BattlePassLocationUid() const { return _battlePass->BattlePassUid(); }

Ref<IBattlePass> BattlePassLocationConfig::CreateBattlePass() const { return New<BattlePassModel>(_battlePass); }

// A season has no quest book.
const std::string& BattlePassLocationConfig::QuestBookUid() const {
  // Static, because the caller gets a reference that has to outlive the call.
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

// A plain location's rules, then the season's own, then the look's.
std::vector<std::string> BattlePassLocationConfig::Validate() const {
  // Problems are collected rather than stopping at the first, and nested ones get the field's name
  // in front, as in "_seasonViewOverrider._premiumPopupReference".
  std::vector<std::string> problems = LocationConfig::Validate();
  if (!_battlePass)
    problems.emplace_back("_battlePass: a season's location needs its season");
  else
    for (const std::string& problem : _battlePass->Validate()) problems.push_back("_battlePass." + problem);
  if (_seasonViewOverrider)
    for (const std::string& problem : _seasonViewOverrider->Validate())
      problems.push_back("_seasonViewOverrider." + problem);
  return problems;
}

REGISTER_STORED(BattlePassSeasonViewOverrider);
REGISTER_CHECKED_STORED(BattlePassLocationConfig);

}  // namespace Tidewell
