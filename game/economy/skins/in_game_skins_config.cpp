/*
 * Checks the configured skins and looks up the item that a skin dresses. Validation gathers all
 * problems instead of stopping at the first: each skin reports its own missing fields, and the
 * config prefixes them with the skin's index and adds repeated uids, which a single skin cannot
 * detect.
 */
#include "game/economy/skins/in_game_skins_config.h"

#include <set>

#include "base/text/text.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(InGameSkinsConfig);

std::vector<std::string> InGameSkinData::Validate() const {
  std::vector<std::string> problems;
  if (IsBlank(_uid)) problems.emplace_back("_uid: a skin needs its uid");
  if (IsBlank(_type)) problems.emplace_back("_type: a skin needs its type");
  if (IsBlank(_group)) problems.emplace_back("_group: a skin needs its family");
  if (IsBlank(_targetItem)) problems.emplace_back("_targetItem: a skin needs the item it dresses");
  if (IsBlank(_consumableID)) problems.emplace_back("_consumableID: a skin needs the consumable that unlocks it");
  if (IsBlank(_localizationId)) problems.emplace_back("_localizationId: a skin needs its name");
  if (!_iconSkinReference.IsSet()) problems.emplace_back("_iconSkinReference: a skin needs its icon");
  return problems;
}

// A skin is found by its uid alone, in the player's record as in the look-up of its item.
std::vector<std::string> InGameSkinsConfig::Validate() const {
  std::vector<std::string> problems;
  std::set<std::string> uids;
  for (size_t i = 0; i < _inGameSkinData.size(); ++i) {
    const InGameSkinData& skin = _inGameSkinData[i];
    const std::string place = "_inGameSkinData[" + std::to_string(i) + "].";
    for (const std::string& problem : skin.Validate()) problems.push_back(place + problem);
    // Blank uids are left out, as the skin's own check has reported them. For uids a, b, a the
    // third insert fails, so index 2 is reported and index 0 is not.
    if (!IsBlank(skin.Uid()) && !uids.insert(skin.Uid()).second)
      problems.push_back(place + "_uid: " + skin.Uid() + " is the uid of another skin");
  }
  return problems;
}

std::optional<std::string> InGameSkinsConfig::GetSkinTarget(const std::string& skinUid) const {
  // Where a uid is repeated, the first entry in the list wins.
  for (const InGameSkinData& skin : _inGameSkinData)
    if (skin.Uid() == skinUid) return skin.TargetItem();
  return std::nullopt;
}

}  // namespace Tidewell
