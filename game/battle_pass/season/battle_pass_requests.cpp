/*
 * Reads the stored season entries for requests. One method sorts them into started and completed
 * records by comparing their end time with the current time, and the other looks for the latest
 * end among seasons not yet over. Both pass over keys that are not seasons, and log and skip
 * entries whose needed fields are missing.
 */
#include "game/battle_pass/season/battle_pass_requests.h"

#include <optional>

#include "game/battle_pass/season/battle_pass_state_model.h"
#include "game/core/log/log.h"

namespace Tidewell {

namespace {

// A record that is not an object, a missing key and a value that is not an integer all give no
// value, so callers have one case to handle.
std::optional<int64_t> ReadSeasonTime(const Json& record, std::string_view key) {
  const Json* value = record.IsObject() ? record.Find(key) : nullptr;
  if (!value || !value->IsInteger()) return std::nullopt;
  return value->As<int64_t>();
}

}  // namespace

BattlePassRequests::Records BattlePassRequests::GetBattlePasses(IBattlePassStateModel& battlePasses,
                                                                DateTime currentTime) {
  const int64_t now = currentTime.UnixSeconds();
  Records records;
  for (const auto& [uid, record] : battlePasses.Entries()) {
    if (!BattlePassStateKeys::IsSeasonKey(uid)) continue;
    const auto started = ReadSeasonTime(record, "startedTime");
    // The checks stop at the first missing field, so a broken record logs one error and appears in
    // neither list.
    if (!started) {
      Log::Error("WriteBattlePassParametersCommand Couldn't find battle pass startedTime for " + uid);
      continue;
    }
    const auto start = ReadSeasonTime(record, "startTime");
    if (!start) {
      Log::Error("WriteBattlePassParametersCommand Couldn't find battle pass startTime for " + uid);
      continue;
    }
    const auto end = ReadSeasonTime(record, "endTime");
    if (!end) {
      Log::Error("WriteBattlePassParametersCommand Couldn't find battle pass endTime time for " + uid);
      continue;
    }
    // A season ending exactly now still counts as started; it becomes completed one second later.
    // Only completed records carry the end time.
    if (*end < now)
      records.Completed.Add(
          Json::Object({{"uid", uid}, {"startedTime", *started}, {"startTime", *start}, {"endTime", *end}}));
    else
      records.Started.Add(Json::Object({{"uid", uid}, {"startedTime", *started}, {"startTime", *start}}));
  }
  return records;
}

int64_t BattlePassRequests::GetLastStartedBattlePassEndTime(IBattlePassStateModel& battlePasses, DateTime currentTime) {
  const int64_t now = currentTime.UnixSeconds();
  int64_t result = currentTime.ToCalendar().Second;
  for (const auto& [uid, record] : battlePasses.Entries()) {
    if (!BattlePassStateKeys::IsSeasonKey(uid)) continue;
    const Json* end = record.IsObject() ? record.Find("endTime") : nullptr;
    if (!end || !end->IsInteger()) {
      Log::Error("WriteBattlePassParametersCommand Couldn't find battle pass endTime time for " + uid);
      continue;
    }
    const int64_t endTime = end->As<int32_t>();
    // Seasons already over are ignored. With now at 100 and ends at 90, 150 and 120, the result
    // becomes 150.
    if (now <= endTime && result < endTime) result = endTime;
  }
  return result;
}

}  // namespace Tidewell
