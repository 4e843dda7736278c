#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"

namespace Tidewell {

class ILocationConfig;
class IQuestConfig;

// The configs of the quests that some locations name, for the items whose states wait for quests.
struct LocationConfigExtensions {
  using LocationQuests = std::vector<std::pair<std::string, std::vector<std::string>>>;

  // The config of the last of the location's quests that is listed; null when none is.
  static Task<Ref<IQuestConfig>> TryGetQuestConfig(Ref<ILocationConfig> config, LocationQuests locationQuests);
  // Those of all its listed quests, in order; an unlisted one is logged. Nothing when none is listed.
  static Task<std::optional<std::vector<Ref<IQuestConfig>>>> TryGetQuestConfigs(Ref<ILocationConfig> config,
                                                                                LocationQuests locationQuests);
};

}  // namespace Tidewell
