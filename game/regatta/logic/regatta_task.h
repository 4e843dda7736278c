#pragma once

#include <cstdint>
#include <string>

#include "base/events/event.h"
#include "base/json/json.h"
#include "base/object/enum.h"
#include "base/time/date_time.h"

namespace Tidewell {

class ITrigger;
class ItemConsumableConfig;
class RegattaTaskConfig;
class Timer;

enum class RegattaTaskState {
  StateIdle = 0,      // Free, but a replacement that waits for its start time.
  StateActive = 1,    // Taken and running.
  StateComplete = 2,  // Done.
  StateCanceled = 3,  // Removed by a leader, or given up by its member.
  StateInactive = 4,  // Free and ready to be taken.
  StateFailed = 5,    // Taken, and its time ran out.
};
ENUM_NAMES(RegattaTaskState, StateIdle, StateActive, StateComplete, StateCanceled, StateInactive, StateFailed);

// One task of a clan's boat, as the server keeps it, with the progress of the player's own task.
//
// A reply replaces the boats and disposes their tasks while the board, tooltips and pending loads may still hold
// them: a disposed task stays readable and only drops its trigger and timer.
class RegattaTask final : public virtual Object {
public:
  static Ref<RegattaTask> FromJson(const Json& json);
  // The keys with a value only, as the server expects them.
  Json ToJson() const;

  int32_t Number() const { return _number; }
  void SetNumber(int32_t number) { _number = number; }
  int32_t Tokens() const { return _tokens; }
  void SetTokens(int32_t tokens) { _tokens = tokens; }
  int32_t Score() const { return _score; }
  void SetScore(int32_t score) { _score = score; }
  const std::string& DifficultyUid() const { return _difficultyUid; }
  void SetDifficultyUid(std::string uid) { _difficultyUid = std::move(uid); }
  const std::string& Type() const { return _type; }
  void SetType(std::string type) { _type = std::move(type); }
  const std::string& ConsumableUid() const { return _consumableUid; }
  const std::string& Subtype() const { return _consumableUid; }
  void SetConsumableUid(std::string uid) { _consumableUid = std::move(uid); }
  const std::string& Assignee() const { return _assignee; }
  const std::string& Canceler() const { return _canceler; }
  bool Done() const { return _done; }
  bool Canceled() const { return _canceled; }
  TimeSpan Duration() const { return std::chrono::seconds(_duration); }
  void SetDuration(TimeSpan duration);

  DateTime EndTime() const { return _endDate; }
  DateTime DoneTime() const { return _doneDate; }
  DateTime StartTime() const { return _startDate; }
  void SetStartTime(DateTime date) { _startDate = date; }
  DateTime AssignedTime() const { return _assignedDate; }

  const Ref<ItemConsumableConfig>& ConsumableConfig() const { return _consumableConfig; }
  // A config with a uid also names the task's consumable.
  void SetConsumableConfig(Ref<ItemConsumableConfig> config);

  // The index in its boat's list.
  int32_t Uid() const { return _uid; }
  void SetUid(int32_t uid) { _uid = uid; }
  int64_t NeighborhoodUid() const { return _neighborhoodUid; }
  void SetNeighborhoodUid(int64_t uid) { _neighborhoodUid = uid; }
  RegattaTaskState State() const { return _state; }
  void SetState(RegattaTaskState state) { _state = state; }
  int32_t Difficulty() const { return _difficulty; }
  void SetDifficulty(int32_t difficulty) { _difficulty = difficulty; }
  bool IsSelfAssigned() const { return _isSelfAssigned; }
  bool IsNeighborAssignee() const { return !_assignee.empty() && !_isSelfAssigned; }
  const Ref<Tidewell::RegattaTaskConfig>& RegattaTaskConfig() const { return _config; }
  void SetRegattaTaskConfig(Ref<Tidewell::RegattaTaskConfig> config) { _config = std::move(config); }
  const Ref<Timer>& EndDateTimer() const { return _endDateTimer; }
  int32_t Counter() const { return _counter; }
  void SetCounter(int32_t counter) { _counter = counter; }

  const Ref<ITrigger>& Trigger() const { return _trigger; }
  // Releases the trigger it replaces; the new one counts this task's steps.
  void SetTrigger(Ref<ITrigger> trigger);

  // The state and the owner, from what the server stored.
  void Update();
  // For the player's own running task: its stored progress and the timer of its end.
  void UpdateSelfTask();
  // One step, as the trigger's firing counts it.
  void UpdateTaskStatus();
  void Dispose();

  // For the testers' tools.
  void CheatComplete();
  void CheatOneStepToComplete();

  Event<> OnDoneEvent;
  Event<> OnExpiredEvent;

private:
  void OnStep();
  void OnEndTimer(Ref<Timer> timer);
  void ReleaseTrigger();

  int32_t _number = 0;
  int32_t _tokens = 0;
  int32_t _score = 0;
  std::string _difficultyUid;
  std::string _type;
  std::string _consumableUid;
  std::string _assignee;
  std::string _canceler;
  bool _done = false;
  bool _canceled = false;
  int64_t _duration = 0;
  int64_t _endTime = 0;
  int64_t _doneTime = 0;
  int64_t _startTime = 0;
  int64_t _assignedTime = 0;

  Ref<ItemConsumableConfig> _consumableConfig;
  int32_t _uid = 0;
  int64_t _neighborhoodUid = 0;
  DateTime _endDate = DateTime::UnixEpoch();
  DateTime _doneDate = DateTime::UnixEpoch();
  DateTime _startDate = DateTime::UnixEpoch();
  DateTime _assignedDate = DateTime::UnixEpoch();
  RegattaTaskState _state = RegattaTaskState::StateIdle;
  int32_t _difficulty = 0;
  bool _isSelfAssigned = false;
  Ref<Tidewell::RegattaTaskConfig> _config;
  Ref<ITrigger> _trigger;
  Ref<Timer> _endDateTimer;
  Subscription _endDateSubscription;
  int32_t _counter = 0;
};

}  // namespace Tidewell
