#pragma once

#include <optional>
#include <vector>

#include "base/json/json.h"
#include "base/time/date_time.h"
#include "game/battle_pass/season/i_battle_pass.h"

namespace Tidewell {

class IBattlePassLocationConfig;
class IBattlePassTask;
class IItemAttachment;

// Questions about a season, its tasks and rewards, at the game's current time.
namespace BattlePassUtility {

DateTime GetSeasonStartTime(const IBattlePass& season);
DateTime GetExpirationTime(const IBattlePass& season);
// Negative after the end.
TimeSpan GetExpirationInterval(const IBattlePass& season);
TimeSpan GetTimePassedFromSeasonStart(const IBattlePass& season);
// Until then the season may still be begun.
DateTime GetDeadline(const IBattlePass& season);
bool IsExpired(const IBattlePass& season);
bool HasActiveSeason(const IBattlePass& season);
bool HasStartedSession(const IBattlePass& season);
bool IsEverLaunched(const IBattlePass& season);

// Only strictly after its end.
bool IsExpired(const IBattlePassDailyTask& task);
bool IsUnseen(const IBattlePassTask& task);
bool IsWaiting(const IBattlePassTask& task);
// Until the earliest end among them; none for an empty list.
std::optional<TimeSpan> GetUpdateInterval(const std::vector<Ref<IBattlePassDailyTask>>& tasks);
// Until the next static task opens, counted from the season's start in Unix seconds; none when all are open.
std::optional<TimeSpan> TryGetUpdateInterval(const std::vector<Ref<IBattlePassStaticTask>>& tasks, int64_t startTime);
// Whole days from the start, toward zero: negative before it.
int64_t WholeDays(TimeSpan span);

// Up to a whole number below 40, to fives below 100, to tens from there.
int RoundCount(double count);

Json Serialize(const Ref<IBattlePassTask>& task);
void SerializeInto(Json& object, const Ref<IBattlePassTask>& task);
// Task uid to record; a uid twice is an error, and the later record holds.
template <class Tasks>
Json Serialize(const Tasks& tasks) {
  Json object = Json::Object();
  for (const auto& task : tasks) SerializeInto(object, task);
  return object;
}

// Reached, not claimed, and open to this season's track.
BattlePassRewards GetUnclaimedRewards(const IBattlePass& season);
bool IsRewardClaimed(const Ref<BattlePassReward>& reward, const IBattlePass& season);
// One attachment for each uid, in the order of first appearance, with the counts summed.
Task<std::vector<Ref<IItemAttachment>>> GroupAsItemAttachments(BattlePassRewards rewards);

// A season from its config, restored from its stored record when there is one, with its tasks repaired.
Ref<IBattlePass> CreateBattlePass(const Ref<IBattlePassLocationConfig>& config, const std::optional<Json>& record);
// Aligns each daily task to the season day it began in, and turns legacy states into today's.
void FixTasks(const IBattlePass& season);
void FixTasksStates(const IBattlePass& season);

// Two tasks are one when both exist and their uids agree.
struct BattlePassComparer {
  bool Equals(const Ref<IBattlePassTask>& a, const Ref<IBattlePassTask>& b) const;
  size_t Hash(const Ref<IBattlePassTask>& task) const;
};

}  // namespace BattlePassUtility

}  // namespace Tidewell
