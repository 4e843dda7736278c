#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/json/json.h"
#include "base/math/vector.h"

namespace Tidewell {

class BaseAttachment;
class GiveRewardDecorationCommand;
class ICompendiumQuest;
class ICompendiumReward;
class IEventLocationDescriptionConfig;
class IItemConsumableAttachment;
class ILocationConfig;
class IQuestManagerConfig;

// What an event location's close needs of its compendium: the quest, what it still owes, and the claim.
namespace CompendiumUtility {

// The location's quest set, or null.
Task<Ref<IQuestManagerConfig>> GetLocationQuestsConfig(Ref<ILocationConfig> locationConfig);
// The running compendium quest of the location; in the town, one rebuilt from the player's state. Null when there
// is none, and on the location when it is idle or skipped.
Task<Ref<ICompendiumQuest>> FindOrCreateCompendiumQuest(Ref<IEventLocationDescriptionConfig> descriptionConfig,
                                                        Ref<IQuestManagerConfig> questsConfig);
// The goods of the rewards that are open and not claimed, reward by reward.
Task<std::vector<Ref<IItemConsumableAttachment>>> GetUnclaimedConsumables(Ref<ICompendiumQuest> quest);
// Grants every open reward that is not claimed, in the ladder's order, as GrantRewards, and then shows the popups of
// their decorations.
Task<> ClaimRewards(Ref<ICompendiumQuest> quest, Vector3 position, std::function<void()> alsoMark = {});
// Grants the rewards, of each its goods and the first of its decorations. Their claims, the stored quest and
// `alsoMark` (a flag of the close) go in the write of the goods; the goods then fly from the position. Answers the
// decorations, whose popups the caller shows.
Task<std::vector<Ref<GiveRewardDecorationCommand>>> GrantRewards(Ref<ICompendiumQuest> quest,
                                                                 std::vector<Ref<ICompendiumReward>> rewards,
                                                                 Vector3 position, std::function<void()> alsoMark = {});
// The goods among a reward's attachments.
std::vector<Ref<IItemConsumableAttachment>> ConsumablesOf(const std::vector<Ref<BaseAttachment>>& attachments);
// A detached copy of the quest, read from the player's stored quests; the caller owns it.
Task<Ref<ICompendiumQuest>> CreateCompendiumQuest(std::vector<std::pair<std::string, Json>> entries,
                                                  Ref<IEventLocationDescriptionConfig> descriptionConfig);

}  // namespace CompendiumUtility

}  // namespace Tidewell
