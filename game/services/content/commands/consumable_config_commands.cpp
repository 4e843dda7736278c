/*
 * Maps consumable uids to addresses and reads the table that pairs levels with config uids. Both
 * commands go through LoadLeveledMatches, which loads the table below an address prefix; one
 * filters it by level, the other hands it over whole.
 */
#include "game/services/content/commands/consumable_config_commands.h"

#include "game/core/global/global.h"

namespace Tidewell {
namespace {

Task<std::vector<LeveledUidMatch>> LoadLeveledMatches(std::string addressPrefix) {
  const auto table =
      co_await LoadConfigCommand<LeveledUidMatchConfig>(addressPrefix + "/leveled_uid_match_config").Execute();
  co_return table->LeveledUidMatches();
}

}  // namespace

std::string ConsumableAddress(const std::string& consumableUid) {
  if (consumableUid == Global::Config::Consumable::LEGACY_EXP) return "Consumables/xp";
  if (consumableUid == Global::Config::Consumable::LEGACY_COINS) return "Consumables/coin";
  return "Consumables/" + consumableUid;
}

Task<std::vector<LeveledUid>> LoadLeveledConfigUidsCommand::Execute(this LoadLeveledConfigUidsCommand self) {
  std::vector<LeveledUid> unlocked;
  // The limit is inclusive: at level 5, matches for 3 and 5 are kept and one for 6 is dropped.
  for (const LeveledUidMatch& match : co_await LoadLeveledMatches(self._addressPrefix))
    if (match.Level() <= self._level) unlocked.push_back({match.Level(), match.ConfigUid()});
  co_return unlocked;
}

Task<std::vector<LeveledUidMatch>> LoadConsumablesLeveledUidMatchesCommand::Execute(
    this LoadConsumablesLeveledUidMatchesCommand) {
  return LoadLeveledMatches(AssetUtility::CONSUMABLE_PREFIX);
}

}  // namespace Tidewell
