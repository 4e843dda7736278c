/*
 * Checks the table that ties player levels to config uids, and gathers the problems of all entries
 * under their index.
 */
#include "game/economy/consumables/leveled_uid_match_config.h"

#include "base/text/format.h"
#include "base/text/text.h"

namespace Tidewell {

std::vector<std::string> LeveledUidMatch::Validate() const {
  std::vector<std::string> problems;
  // The field's default of 0 fails here, so an entry whose level was left unset is reported.
  if (_level <= 0) problems.push_back("_level: a good opens at level 1 or above");
  if (IsBlank(_configUid)) problems.push_back("_configUid: an entry needs the uid of its good");
  return problems;
}

std::vector<std::string> LeveledUidMatchConfig::Validate() const {
  std::vector<std::string> problems;
  // A blank uid in the second entry reads "_leveledUidMatches[1]._configUid: ...".
  for (size_t index = 0; index < _leveledUidMatches.size(); ++index)
    for (const std::string& problem : _leveledUidMatches[index].Validate())
      problems.push_back(Format("_leveledUidMatches[{}].{}", index, problem));
  return problems;
}

REGISTER_CHECKED_STORED(LeveledUidMatchConfig);

}  // namespace Tidewell
