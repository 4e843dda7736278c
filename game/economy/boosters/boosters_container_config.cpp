/*
 * Looks up a booster's config in a stored list by kind and uid, and loads it. The typed look-ups
 * in the header go through LoadFirstMatch, and the one that logs calls ReportMissing when the
 * result is null or of another type.
 */
#include "game/economy/boosters/boosters_container_config.h"

#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/text/strings.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

Task<Ref<Object>> BoostersContainerConfig::LoadFirstMatch(const std::string& kind, const std::string& uid) const {
  // List order matters: with kind "max_energy" and an empty uid, the first entry of that kind is
  // loaded, and later ones are not tried even if it has the wrong type.
  for (const BoosterInfo& booster : _boosters)
    if (IsEmptyOrEquals(kind, booster._kind) && IsEmptyOrEquals(uid, booster._uid))
      return Load<Object>(booster._configReference);
  return {};
}

void BoostersContainerConfig::ReportMissing(const std::string& kind, const std::string& uid) const {
  if (!IsSkippedBooster(kind)) Log::Error("Couldn't find such booster config: " + kind + " - " + uid);
}

bool BoostersContainerConfig::IsSkippedBooster(const std::string& kind) const {
  return Contains(_skipBoosterUIDs, kind);
}

std::vector<std::string> BoostersContainerConfig::Validate() const {
  std::vector<std::string> problems;
  for (size_t i = 0; i < _boosters.size(); ++i)
    if (!_boosters[i]._configReference.IsSet())
      problems.push_back("_boosters[" + std::to_string(i) +
                         "]._configReference: a booster in the catalogue needs its config");
  return problems;
}

REGISTER_CHECKED_STORED(BoostersContainerConfig);

}  // namespace Tidewell
