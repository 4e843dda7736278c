/*
 * Answers questions about a season's clock, tasks and rewards, and rebuilds a season from its
 * config and stored record. The time questions are worked out afresh from the game's clock at each
 * call. CreateBattlePass restores the record first, then picks one of two repair passes for the
 * tasks, unless the season is closed.
 */
#include "game/battle_pass/season/battle_pass_utility.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/async/when.h"
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/season/battle_pass_config.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/tasks/i_battle_pass_task.h"
#include "game/core/log/log.h"
#include "game/core/time/i_time_service.h"
#include "game/location_items/attachments/attachment.h"
#include "game/services/content/commands/item_description_commands.h"

namespace Tidewell::BattlePassUtility {

DateTime GetSeasonStartTime(const IBattlePass& season) { return DateTime::FromUnixSeconds(season.StartTime()); }
DateTime GetExpirationTime(const IBattlePass& season) { return DateTime::FromUnixSeconds(season.EndTime()); }
TimeSpan GetExpirationInterval(const IBattlePass& season) { return GetExpirationTime(season) - ITimeService::Now(); }
TimeSpan GetTimePassedFromSeasonStart(const IBattlePass& season) {
  return ITimeService::Now() - GetSeasonStartTime(season);
}

DateTime GetDeadline(const IBattlePass& season) {
  return DateTime::FromUnixSeconds(season.EndTime() - season.Config()->MinTimeRemaining());
}

bool IsExpired(const IBattlePass& season) { return ITimeService::Now() >= GetExpirationTime(season); }

bool HasActiveSeason(const IBattlePass& season) {
  if (season.IsClosed()) return false;
  const int64_t now = ITimeService::Now().UnixSeconds();
  // Both ends are included. With an end of 1000 and a minimum of 100 remaining, the season is
  // active up to and including 900, while IsExpired turns true only at 1000.
  return season.StartTime() <= now && now <= season.EndTime() - season.Config()->MinTimeRemaining();
}

bool HasStartedSession(const IBattlePass& season) { return season.StartedTime() >= 1 && !season.IsClosed(); }
bool IsEverLaunched(const IBattlePass& season) { return season.ScoreSeen() > 0; }

bool IsExpired(const IBattlePassDailyTask& task) { return ITimeService::Now() > task.EndTime(); }
bool IsUnseen(const IBattlePassTask& task) { return !task.Seen(); }
bool IsWaiting(const IBattlePassTask& task) { return task.IsWaiting(); }

bool BattlePassComparer::Equals(const Ref<IBattlePassTask>& a, const Ref<IBattlePassTask>& b) const {
  return a && b && a->Uid() == b->Uid();
}

size_t BattlePassComparer::Hash(const Ref<IBattlePassTask>& task) const {
  return task ? std::hash<std::string>{}(task->Uid()) : 0;
}

std::optional<TimeSpan> GetUpdateInterval(const std::vector<Ref<IBattlePassDailyTask>>& tasks) {
  if (tasks.empty()) return std::nullopt;
  DateTime earliest = DateTime::Max();
  for (const auto& task : tasks) earliest = std::min(earliest, task->EndTime());
  // Negative once the earliest task has ended.
  return earliest - ITimeService::Now();
}

int64_t WholeDays(TimeSpan span) { return std::chrono::duration_cast<Days>(span).count(); }

std::optional<TimeSpan> TryGetUpdateInterval(const std::vector<Ref<IBattlePassStaticTask>>& tasks, int64_t startTime) {
  const TimeSpan elapsed = ITimeService::Now() - DateTime::FromUnixSeconds(startTime);
  const int64_t days = WholeDays(elapsed);
  std::optional<int> next;
  // A delay equal to the whole days passed counts as open. At 2 days 5 hours, delays of 0, 2 and 5
  // leave 5 as the next, and the result is 2 days 19 hours.
  for (const auto& task : tasks)
    if (task && task->DelayDays() > days && (!next || task->DelayDays() < *next)) next = task->DelayDays();
  if (!next) return std::nullopt;
  return TimeSpan(Days(*next)) - elapsed;
}

int RoundCount(double count) {
  // NaN and infinities give 0, since converting them to int is undefined. Below, 12.3 gives 13, 41
  // gives 45, 96 gives 100 and 101 gives 110.
  if (!std::isfinite(count)) return 0;
  if (count < 40) return static_cast<int>(std::ceil(count));
  if (count < 100) return static_cast<int>(std::ceil(count / 5) * 5);
  return static_cast<int>(std::ceil(count / 10) * 10);
}

Json Serialize(const Ref<IBattlePassTask>& task) {
  Json record = Json::Object();
  task->TrySerialize(record);
  return record;
}

void SerializeInto(Json& object, const Ref<IBattlePassTask>& task) {
  if (!task) return;
  if (object.Contains(task->Uid())) Log::Error("Task with such id already exists: " + task->Uid());
  object.Set(task->Uid(), Serialize(task));
}

BattlePassRewards GetUnclaimedRewards(const IBattlePass& season) {
  BattlePassRewards unclaimed;
  // A premium reward can be pending in a season without premium; it is left out here until the
  // season turns premium.
  for (const auto& reward : season.Rewards())
    if (reward && reward->Score() <= season.Score() && (reward->IsDefault() || season.IsPremium()))
      unclaimed.push_back(reward);
  return unclaimed;
}

bool IsRewardClaimed(const Ref<BattlePassReward>& reward, const IBattlePass& season) {
  if (!reward || season.Score() < reward->Score() || !(reward->IsDefault() || season.IsPremium())) return false;
  // The season lists only pending rewards, so one that is reached, open to the player and no
  // longer listed has been claimed. The count is ignored in the match.
  return std::ranges::none_of(season.Rewards(), [&](const auto& pending) { return SameReward(pending, reward); });
}

namespace {

// Takes the uid by value, so the coroutine keeps its own copy while the config loads.
Task<Ref<IItemAttachment>> MergeRewards(std::string uid, int count) {
  const auto config = co_await TryLoadItemConfigCommand(uid).Execute();
  co_return Ref<IItemAttachment>(New<ItemAttachment>(config, count));
}

}  // namespace

Task<std::vector<Ref<IItemAttachment>>> GroupAsItemAttachments(BattlePassRewards rewards) {
  std::vector<std::pair<std::string, int>> groups;
  for (const auto& reward : rewards) {
    if (!reward) continue;
    // A linear search over a vector keeps the order of first appearance: wood 5, gem 1, wood 3
    // become wood 8, gem 1.
    const auto found = std::ranges::find_if(groups, [&](const auto& group) { return group.first == reward->Uid(); });
    if (found == groups.end())
      groups.emplace_back(reward->Uid(), reward->Count());
    else
      found->second += reward->Count();
  }
  std::vector<Task<Ref<IItemAttachment>>> merges;
  for (const auto& [uid, count] : groups) merges.push_back(MergeRewards(uid, count));
  co_return co_await WhenAll(std::move(merges));
}

Ref<IBattlePass> CreateBattlePass(const Ref<IBattlePassLocationConfig>& config, const std::optional<Json>& record) {
  const Ref<IBattlePass> season = config->CreateBattlePass();
  if (!record || !record->IsObject()) return season;
  season->TryDeserialize(*record);
  // A closed season keeps its tasks as restored. An expired one gets only its task states fixed,
  // and only a running one has its daily windows realigned.
  if (season->IsClosed()) return season;
  if (IsExpired(*season))
    FixTasksStates(*season);
  else
    FixTasks(*season);
  return season;
}

void FixTasks(const IBattlePass& season) {
  const auto tasks = season.ActivatedTasks();
  const DateTime seasonStart = GetSeasonStartTime(season);
  // The lists are references into the season, so each loop runs over a copy and stays valid if a
  // fix changes them.
  for (const auto& task : std::vector(tasks.Daily)) {
    const TimeSpan offset = task->StartTime() - seasonStart;
    const TimeSpan whole = Days(WholeDays(offset));
    const TimeSpan length = task->EndTime() - task->StartTime();
    // A task that began 2 days 3 hours into the season is moved back to day 2 and ends at day 3.
    // One that begins on a whole day and lasts a day or less keeps its times.
    if (offset - whole > TimeSpan::zero() || length > Days(1)) {
      const DateTime start = seasonStart + whole;
      task->UpdateTime(start.UnixSeconds(), (start + Days(1)).UnixSeconds());
    }
    task->FixState(false);
  }
  for (const auto& task : std::vector(tasks.Static)) task->FixState(false);
}

void FixTasksStates(const IBattlePass& season) {
  const auto tasks = season.ActivatedTasks();
  for (const auto& task : std::vector(tasks.Daily)) task->FixState(true);
  for (const auto& task : std::vector(tasks.Static)) task->FixState(true);
}

}  // namespace Tidewell::BattlePassUtility
