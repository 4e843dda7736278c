/*
 * Turns a task's stored record into live state and follows the progress of the player's own task.
 * Update() derives dates, state and ownership from the stored fields, and UpdateSelfTask() builds
 * on that result, so it runs second. Trigger firings reach OnStep(), which raises the counter,
 * saves it to the profile and ends in OnDoneEvent; the end timer leads to OnExpiredEvent instead.
 * Listeners to either event may dispose the task.
 */
#include "game/regatta/logic/regatta_task.h"

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "game/core/bus/message_bus.h"
#include "game/core/log/log.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/player_id.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/logic/regatta_models.h"
#include "game/regatta/regatta_messages.h"

namespace Tidewell {

namespace {

// Zero means no time was stored. It becomes the epoch, which lies in the past: a free, uncancelled
// task without a start time is therefore ready at once.
DateTime DateOf(int64_t seconds) { return seconds == 0 ? DateTime::UnixEpoch() : ToDateTime(seconds); }

}  // namespace

// Fills the stored fields only; state, dates and ownership keep their defaults until Update()
// runs.
Ref<RegattaTask> RegattaTask::FromJson(const Json& json) {
  if (!json.IsObject()) throw FormatError("A regatta task is no record");
  auto task = New<RegattaTask>();
  task->_number = json.Get<int32_t>("number");
  task->_tokens = json.Get<int32_t>("tokens");
  task->_score = json.Get<int32_t>("score");
  task->_difficultyUid = json.Get<std::string>("dif");
  task->_type = json.Get<std::string>("type");
  task->_consumableUid = json.Get<std::string>("consumable");
  task->_assignee = json.Get<std::string>("assignee");
  task->_canceler = json.Get<std::string>("canceler");
  task->_done = json.Get<bool>("done");
  task->_canceled = json.Get<bool>("canceled");
  task->_duration = json.Get<int64_t>("duration");
  task->_endTime = json.Get<int64_t>("endTime");
  task->_doneTime = json.Get<int64_t>("doneTime");
  task->_startTime = json.Get<int64_t>("startTime");
  task->_assignedTime = json.Get<int64_t>("assignedTime");
  return task;
}

Json RegattaTask::ToJson() const {
  Json json = Json::Object(
      {{"number", _number}, {"tokens", _tokens}, {"score", _score}, {"dif", _difficultyUid}, {"type", _type}});
  if (!_consumableUid.empty()) json.Set("consumable", _consumableUid);
  if (!_assignee.empty()) json.Set("assignee", _assignee);
  if (!_canceler.empty()) json.Set("canceler", _canceler);
  if (_done) json.Set("done", true);
  if (_canceled) json.Set("canceled", true);
  json.Set("duration", _duration);
  if (_endTime != 0) json.Set("endTime", _endTime);
  if (_doneTime != 0) json.Set("doneTime", _doneTime);
  if (_startTime != 0) json.Set("startTime", _startTime);
  if (_assignedTime != 0) json.Set("assignedTime", _assignedTime);
  return json;
}

// Fractions of a second are cut off: 90.5 seconds are kept as 90.
void RegattaTask::SetDuration(TimeSpan duration) { _duration = std::chrono::duration_cast<Seconds>(duration).count(); }

// A null config clears the loaded one but leaves the uid, so the task still names its consumable.
void RegattaTask::SetConsumableConfig(Ref<ItemConsumableConfig> config) {
  if (config && !config->Uid().empty()) _consumableUid = config->Uid();
  _consumableConfig = std::move(config);
}

void RegattaTask::SetTrigger(Ref<ITrigger> trigger) {
  ReleaseTrigger();
  _trigger = std::move(trigger);
  if (_trigger) _trigger->SetCallback(Bind(this, &RegattaTask::OnStep));
}

void RegattaTask::ReleaseTrigger() {
  if (!_trigger) return;
  // The callback goes first, so that releasing the trigger cannot count a step.
  _trigger->SetCallback({});
  _trigger->Release();
  _trigger = nullptr;
}

void RegattaTask::Update() {
  _endDate = DateOf(_endTime);
  _doneDate = DateOf(_doneTime);
  _startDate = DateOf(_startTime);
  _assignedDate = DateOf(_assignedTime);

  const DateTime now = ITimeService::Now();
  // The order decides when several flags hold: a taken task that is both done and past its end is
  // complete, not failed.
  if (_assignee.empty())
    _state = _canceled          ? RegattaTaskState::StateCanceled
             : _startDate < now ? RegattaTaskState::StateInactive
                                : RegattaTaskState::StateIdle;
  else
    _state = _done            ? RegattaTaskState::StateComplete
             : _canceled      ? RegattaTaskState::StateCanceled
             : _endDate < now ? RegattaTaskState::StateFailed
                              : RegattaTaskState::StateActive;

  const Ref<IStateModel> state = ProfileServiceUtility::GetModel<IStateModel>();
  _isSelfAssigned = !_assignee.empty() && state && PlayerId(state).Equals(_assignee);

  if (_consumableUid.empty()) return;
  // The coroutine holds its own reference to the task, which may be disposed during the load. The
  // uid is compared again so that a late answer cannot attach the config of a former consumable.
  [](this auto, Ref<RegattaTask> task, std::string uid) -> Task<> {
    Ref<ItemConsumableConfig> config = co_await ConsumableUtility::TryGetConsumableConfigByUid(uid);
    if (config && task->_consumableUid == uid) task->_consumableConfig = std::move(config);
  }(Ref<RegattaTask>(this), _consumableUid)
                                                               .Forget();
}

void RegattaTask::UpdateSelfTask() {
  if (_state == RegattaTaskState::StateActive)
    if (const auto model = ProfileServiceUtility::GetModel<ICurrentRegattaModel>()) _counter = model->TaskCounter();

  // Drops the earlier timer, so that repeated calls never leave two of them reporting the same
  // end.
  _endDateSubscription = {};
  if (_endDateTimer) _endDateTimer->Release();
  _endDateTimer = nullptr;

  if (_state != RegattaTaskState::StateActive || IsZero(_endDate)) return;
  // Started only after subscribing, because a timer already due completes within Start().
  _endDateTimer = Timer::Create(_endDate, AutoStart::No);
  _endDateSubscription = _endDateTimer->CompletedEvent.Subscribe(this, &RegattaTask::OnEndTimer);
  _endDateTimer->Start();
  if (!_endDateTimer) return;  // It was due, and the handler may have disposed the task.
  Log::Info(Format("[Regatta] Task {0} {1}: create timer timerid {2}, timeleft {3}, endtime {4}", _type,
                   EnumName(_state), _endDateTimer->Id(),
                   std::chrono::duration_cast<Seconds>(_endDateTimer->TimeLeft()).count(), _endDate.ToText()));
}

// The state stays as it was; only the next Update() turns it to StateFailed.
void RegattaTask::OnEndTimer(Ref<Timer>) {
  OnExpiredEvent.Invoke();
  Message::Regatta::FailedTask::Publish();
}

void RegattaTask::UpdateTaskStatus() { OnStep(); }

void RegattaTask::OnStep() {
  if (!_trigger) return;
  int32_t value = 1;
  if (const auto provider = As<IValueProvider<int>>(_trigger)) value = provider->Value();
  // Capped at the goal: with 8 of 10 counted, a trigger worth 5 gives 10, not 13.
  _counter = std::min(_number, _counter + value);
  const int32_t counter = _counter;
  UpdateModelCommand<ICurrentRegattaModel>(
      [counter](Ref<ICurrentRegattaModel> model) { model->SetTaskCounter(counter); })
      .Execute()
      .Forget();
  Message::Regatta::Update::Publish();
  // The trigger is checked again because a listener to the message may have released it.
  if (_counter < _number || !_trigger) return;
  // Silenced before the event, so that further firings cannot report the task done twice.
  _trigger->SetCallback({});
  OnDoneEvent.Invoke();
}

void RegattaTask::CheatComplete() {
  _counter = _number;
  OnDoneEvent.Invoke();
}

void RegattaTask::CheatOneStepToComplete() {
  // The step below adds the trigger's value: for a goal of 10, 8 becomes 9 with a value of 1,
  // while a value of 2 completes the task.
  _counter = _number - 2;
  if (_trigger) OnStep();
}

void RegattaTask::Dispose() {
  ReleaseTrigger();
  _endDateSubscription = {};
  if (_endDateTimer) _endDateTimer->Release();
  _endDateTimer = nullptr;
}

}  // namespace Tidewell
