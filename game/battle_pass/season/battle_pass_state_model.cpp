/*
 * Keeps season records in the player's state, with a list of copies in memory for readers. The
 * setters write to the state through the pipe, then read the season's record back into the list,
 * so the two agree. The list is filled from the state on first use. A migration rewrites older
 * records in the state alone, so it has to run before the list is first filled.
 */
#include "game/battle_pass/season/battle_pass_state_model.h"

#include "base/text/text.h"
#include "game/battle_pass/season/battle_pass_config.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/battle_pass/tasks/i_battle_pass_task.h"
#include "game/profile/models/nested_models.h"

namespace Tidewell {

namespace BattlePassStateKeys {

bool IsSeasonKey(const std::string& key) { return !key.empty() && !key.starts_with(OVERRIDE_UID_VALUE); }

bool IsOpen(const Json& record) {
  const Json* closed = record.IsObject() ? record.Find("closed") : nullptr;
  // Only a boolean true closes a record: a missing flag, a flag of another type or a record that
  // is not an object all count as open.
  return !closed || !closed->IsBool() || !closed->As<bool>();
}

}  // namespace BattlePassStateKeys

namespace {

Json RewardsToJson(const BattlePassRewards& rewards) {
  Json array = Json::Array();
  for (const auto& reward : rewards)
    if (reward) array.Add(reward->ToRecord());
  return array;
}

}  // namespace

class BattlePassStateModel final : public BaseModel, public IBattlePassStateModel {
public:
  using BaseModel::BaseModel;

  // The list itself stays in place, but a write may add, replace or erase entries, so iterators
  // and references into it must not be held across a write.
  const SeasonEntries& Entries() override { return Events(); }

  void SetScore(const std::string& uid, int value) override { WriteField(uid, "score", value); }
  void SetScoreSeen(const std::string& uid, int value) override { WriteField(uid, "scoreSeen", value); }
  void SetPremium(const std::string& uid, bool value) override { WriteField(uid, "premium", value); }
  void SetRewards(const std::string& uid, const BattlePassRewards& rewards) override {
    WriteField(uid, "rewards", RewardsToJson(rewards));
  }
  void SetGeneratedRewards(const std::string& uid, const BattlePassRewards& rewards) override {
    WriteField(uid, "generatedRewards", RewardsToJson(rewards));
  }

  // Fields are written one at a time, so those not named here, such as "premium", keep what an
  // existing record under this uid holds. The score begins at the config's start score, not at the
  // season's current one, and the seen score at 0.
  void StartSeason(const IBattlePass& season) override {
    const std::string& uid = season.Uid();
    Pipe()->Write(FieldPath(uid, "battlePassUID"), season.BattlePassUid());
    Pipe()->Write(FieldPath(uid, "startTime"), season.StartTime());
    Pipe()->Write(FieldPath(uid, "startedTime"), season.StartedTime());
    Pipe()->Write(FieldPath(uid, "endTime"), season.EndTime());
    Pipe()->Write(FieldPath(uid, "score"), season.Config()->StartScore());
    Pipe()->Write(FieldPath(uid, "scoreSeen"), 0);
    Pipe()->Write(FieldPath(uid, "closed"), false);
    Refresh(uid);
    SetRewards(uid, season.Rewards());
    if (const auto& generated = season.GenerateRewards(); generated && !generated->empty())
      SetGeneratedRewards(uid, *generated);
  }

  void FinishSeason(const std::string& uid) override { WriteField(uid, "closed", true); }

  void UpdateTasks(const std::string& uid, const std::vector<Ref<IBattlePassStaticTask>>& staticTasks,
                   const std::vector<Ref<IBattlePassDailyTask>>& dailyTasks) override {
    Pipe()->Write(FieldPath(uid, "tasks_s"), BattlePassUtility::Serialize(staticTasks));
    Pipe()->Write(FieldPath(uid, "tasks_d"), BattlePassUtility::Serialize(dailyTasks));
    Refresh(uid);
  }

  void UpdateTask(const std::string& uid, bool isDaily, const Ref<IBattlePassTask>& task) override {
    // Replaces one task inside its map and leaves the others: a daily task t1 of season s1 goes to
    // "events.s1.tasks_d.t1". The task must not be null.
    Pipe()->Write(FieldPath(uid, isDaily ? "tasks_d" : "tasks_s") + "." + task->Uid(),
                  BattlePassUtility::Serialize(task));
    Refresh(uid);
  }

  void RemoveSeason(const std::string& uid) override {
    Pipe()->TryRemove(SeasonPath(uid));
    std::erase_if(Events(), [&](const auto& entry) { return entry.first == uid; });
  }

  void Clear() override {
    Pipe()->TryRemove(PathOf(BattlePassStateKeys::EVENTS_KEY));
    // An engaged but empty list, so the next Events() call does not read the state again.
    _events.emplace();
  }

  BasicEventData GetBasicEventData(const std::string& uid) override {
    const Json record = Pipe()->Read<Json>(SeasonPath(uid));
    if (!record.IsObject()) return {};
    BasicEventData data;
    const Json* location = record.Find("battlePassUID");
    if (location && location->IsString()) data.LocationUid = location->String();
    const int64_t end = ReadInteger(record, "endTime");
    // An end of 0 also stands for a missing or non-integer one, so a record needs both a non-zero
    // end and a non-empty location to count as a season. Closed and End are filled in either way.
    data.HasSeason = end != 0 && data.LocationUid && !data.LocationUid->empty();
    const Json* closed = record.Find("closed");
    data.Closed = closed && closed->IsBool() && closed->As<bool>();
    data.End = DateTime::FromUnixSeconds(end);
    return data;
  }

private:
  // Records kept under the feed's prefixed id move to their bare uid, and every record gets its times and its
  // closed flag; one without times ends a second after it began, and so counts as long over.
  Task<> OnInitializeFirstTimeMigration() override {
    const std::string eventsPath = PathOf(BattlePassStateKeys::EVENTS_KEY);
    const Json events = Pipe()->Read<Json>(eventsPath);
    if (!events.IsObject()) co_return;
    // Walks the value read before the loop while the state changes. A record at "battlepass:s1" is
    // written to "s1" before the old key goes, and replaces what "s1" held.
    for (const auto& [key, record] : events.Members()) {
      if (!key.starts_with(BattlePassStateKeys::OVERRIDE_UID_VALUE)) continue;
      Pipe()->Write(eventsPath + "." + ReplaceAll(key, BattlePassStateKeys::OVERRIDE_UID_VALUE, ""), record);
      Pipe()->TryRemove(eventsPath + "." + key);
    }
    // Read again so that the records just moved are filled in as well.
    const Json moved = Pipe()->Read<Json>(eventsPath);
    if (!moved.IsObject()) co_return;
    for (const auto& [key, record] : moved.Members()) {
      if (!record.IsObject()) continue;
      const Json* started = record.Find("startedTime");
      const bool hasStarted = started && started->IsInteger();
      if (!hasStarted) Pipe()->Write(eventsPath + "." + key + ".startedTime", int64_t{0});
      const Json* end = record.Find("endTime");
      // Based on the start the record had before the write above: a start of 500 gives an end of
      // 501, and no start gives 1.
      if (!end || !end->IsInteger())
        Pipe()->Write(eventsPath + "." + key + ".endTime", (hasStarted ? started->As<int64_t>() : 0) + 1);
      const Json* closed = record.Find("closed");
      if (!closed || !closed->IsBool()) Pipe()->Write(eventsPath + "." + key + ".closed", false);
    }
  }

  static int64_t ReadInteger(const Json& record, std::string_view key) {
    const Json* value = record.Find(key);
    return value && value->IsInteger() ? value->As<int64_t>() : 0;
  }

  std::string SeasonPath(const std::string& uid) const { return PathOf(BattlePassStateKeys::EVENTS_KEY) + "." + uid; }
  std::string FieldPath(const std::string& uid, std::string_view key) const {
    return SeasonPath(uid) + "." + std::string(key);
  }

  template <class T>
  void WriteField(const std::string& uid, std::string_view key, const T& value) {
    Pipe()->Write(FieldPath(uid, key), value);
    Refresh(uid);
  }

  // The record as the state now holds it, as a copy of its own.
  void Refresh(const std::string& uid) {
    Json record = Pipe()->Read<Json>(SeasonPath(uid));
    auto& events = Events();
    for (auto& entry : events)
      if (entry.first == uid) {
        entry.second = std::move(record);
        return;
      }
    // A season met for the first time is added at the end. If Events() was filled only just now,
    // it already holds the new record, and the loop above merely replaces it.
    events.emplace_back(uid, std::move(record));
  }

  SeasonEntries& Events() {
    if (!_events) {
      _events.emplace();
      const Json stored = Pipe()->Read<Json>(PathOf(BattlePassStateKeys::EVENTS_KEY));
      if (stored.IsObject())
        for (const auto& [uid, record] : stored.Members()) _events->emplace_back(uid, record);
    }
    return *_events;
  }

  std::optional<SeasonEntries> _events;
};

REGISTER_STATE_MODEL(BattlePassStateModel, "battlepass");

}  // namespace Tidewell
