/*
 * Runs one battle pass season in memory: its score, pending rewards, premium flag, tasks and
 * timers. Setters change the field first, then await a write to the stored state model, and
 * publish their message once that write is done. Task updates run in a chain through
 * InitializeTasks, which activates static and daily tasks from the config and arms a timer for the
 * next update. The task objects belong to the config and are shared with it, so progress restored
 * or earned here lives in those same objects. A second timer, set by SetupTimer, announces the end
 * of the season.
 */
#include "game/battle_pass/season/battle_pass_model.h"

#include <algorithm>
#include <map>

#include "engine/loop/engine.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/season/battle_pass_config.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/battle_pass_state_model.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/battle_pass/tasks/i_battle_pass_task.h"
#include "game/core/log/log.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/player/i_consumables_model.h"
#include "game/ui/framework/commands/mark_commands.h"

namespace Tidewell {

namespace {

using StateUpdate = std::function<void(Ref<IBattlePassStateModel>)>;

// The update is taken by value because the coroutine can suspend, and a reference to the caller's
// temporary lambda would not outlive that.
Task<> WriteState(StateUpdate update) {
  co_await UpdateModelCommand<IBattlePassStateModel>(std::move(update)).Execute();
}

// Array items that are not objects are skipped, so one bad item does not cost the player the other
// rewards.
BattlePassRewards ReadRewards(const Json& array) {
  BattlePassRewards rewards;
  for (const Json& item : array.Items())
    if (item.IsObject()) rewards.push_back(BattlePassReward::FromRecord(item));
  return rewards;
}

// Restores the stored tasks into the config's own task objects; records of tasks the config no longer has go.
template <class TaskType>
std::vector<Ref<TaskType>> DeserializeTasks(const Json& stored, const std::vector<Ref<TaskType>>& configTasks) {
  // The result follows the order of the stored members, not that of the config, and an input that
  // is not an object gives an empty list.
  std::vector<Ref<TaskType>> restored;
  if (!stored.IsObject()) return restored;
  for (const auto& [uid, record] : stored.Members()) {
    const auto found = std::ranges::find_if(configTasks, [&](const auto& task) { return task && task->Uid() == uid; });
    if (found == configTasks.end()) continue;
    (*found)->TryDeserialize(record);
    // The config's own reference goes into the list, so later changes to the task show in the
    // config as well.
    restored.push_back(*found);
  }
  return restored;
}

// A value that is not an integer reads as 0, the same as a time that was not set.
int64_t ReadTime(const Json& value) {
  // Stored times are read as 32-bit numbers, as the records have always held them.
  return value.IsInteger() ? static_cast<int64_t>(value.As<int32_t>()) : 0;
}

// Callers that loop over a member list pass a copy, because releasing or initializing a task may
// run code that changes the member and would invalidate the iteration.
template <class Tasks>
void StopCounting(const Tasks& tasks) {
  for (const auto& task : tasks)
    if (task) task->Release();
}

template <class Tasks>
void StartCounting(const Tasks& tasks) {
  for (const auto& task : tasks)
    if (task) task->Initialize();
}

}  // namespace

// The config must not be null, as it is read at once. Its uid and times are only starting values,
// which a stored record or downloaded event data can replace.
BattlePassModel::BattlePassModel(Ref<IBattlePassConfig> config)
    : _config(std::move(config)),
      _uid(_config->Uid()),
      _startTime(_config->StartTime()),
      _endTime(_config->EndTime()) {}

const std::string& BattlePassModel::BattlePassUid() const { return _config->BattlePassUid(); }

// A config without a final reward has no maximum, so the answer is then false at any score.
bool BattlePassModel::IsMaxScoreReached() const {
  const auto& final = _config->FinalReward();
  return final && _score >= final->Score();
}

// Pending premium rewards count only for a premium player: with one premium reward waiting, a free
// player gets false and a premium player gets true.
bool BattlePassModel::HasRewards() const {
  return std::ranges::any_of(_rewards, [](const auto& reward) { return reward && reward->IsDefault(); }) ||
         (!_rewards.empty() && _isPremium);
}

// Score and rewards.

Task<> BattlePassModel::StartSeason(Ref<BattlePassRewardsGeneratorConfig> generator) {
  // The score has to be set before the loop below, which compares each reward with it.
  _score = _config->StartScore();
  // The rewards at or below the start score are reached at once: a placeholder among them is there as the reward
  // drawn for it, so that the map and the season's end find the goods the player really gets.
  GenerateReward(generator);
  // The list is rebuilt from nothing, so rewards left from an earlier state do not carry over.
  _rewards.clear();
  for (const auto& reward : _config->Rewards()) {
    if (!reward || reward->Score() > _score) continue;
    Ref<BattlePassReward> given = reward;
    // A drawn reward replaces the config's one when score and type both match. The type is needed
    // because a free and a premium reward can share a score.
    if (_generateRewards)
      for (const auto& generated : *_generateRewards)
        if (generated->Score() == reward->Score() && generated->Type() == reward->Type()) {
          given = generated;
          break;
        }
    _rewards.push_back(given);
  }
  // This reference is captured by the update, which reads the whole model when it runs and not
  // just a few copied values.
  const Ref<BattlePassModel> self(this);
  co_await WriteState([self](const Ref<IBattlePassStateModel>& model) { model->StartSeason(*self); });
  Message::BattlePass::Started::Publish(Ref<IBattlePass>(this));
}

// Placeholders are config rewards whose uid equals a tier's uid. For a tier with two free
// candidates and three placeholders, the first two placeholders get one candidate each and the
// third gets the tier's default.
void BattlePassModel::GenerateReward(const Ref<BattlePassRewardsGeneratorConfig>& generator) {
  if (!generator) return;
  const auto consumables = ProfileServiceUtility::GetModel<IConsumablesModel>();
  Random& random = Engine::Current().GetRandom();
  const std::vector<BattlePassTierRewards::Info> tiers = generator->TierRewards();
  // Maps each tier uid to the shuffled goods still open for drawing, which shrink as placeholders
  // take them.
  std::map<std::string, std::vector<std::string>> candidates;
  for (const auto& tier : tiers) {
    if (candidates.contains(tier.Uid)) {
      Log::Error("BattlePassModel: the rewards generator lists tier '" + tier.Uid + "' twice; the first holds.");
      continue;
    }
    std::vector<std::string> kept;
    // Goods for which the consumables model finds a town count are left out of the draw. Without
    // that model nothing is filtered.
    for (const auto& uid : tier.Rewards)
      if (!consumables || !consumables->TryGetTownConsumableCount(uid)) kept.push_back(uid);
    // Each position swaps with any position, the way the draw has always been made.
    const int count = static_cast<int>(kept.size());
    for (int i = 0; i < count; ++i) std::swap(kept[i], kept[random.Range(0, count)]);
    candidates.emplace(tier.Uid, std::move(kept));
  }
  BattlePassRewards generated;
  for (const auto& reward : _config->Rewards()) {
    if (!reward) continue;
    const auto found = candidates.find(reward->Uid());
    // A reward whose uid names no tier is an ordinary one. It stays out of the drawn list, and
    // readers take it from the config.
    if (found == candidates.end()) continue;
    if (!found->second.empty()) {
      // The drawn good keeps the placeholder's score, count and type, which StartSeason needs to
      // match it with its place on the track.
      generated.push_back(
          New<BattlePassReward>(found->second.back(), reward->Score(), reward->Count(), reward->Type()));
      // Taking the good off the list keeps one list entry from being handed to two placeholders.
      found->second.pop_back();
      continue;
    }
    // The search cannot fail, since the candidate keys come from these same tiers, and it finds
    // the first tier of that uid, the one whose goods were kept above.
    const auto tier = std::ranges::find_if(tiers, [&](const auto& info) { return info.Uid == reward->Uid(); });
    generated.push_back(
        New<BattlePassReward>(tier->DefaultConsumable, reward->Score(), tier->DefaultCount, reward->Type()));
  }
  // The finished list replaces the old one in one step, so a second call draws afresh and does not
  // add to the first draw.
  _generateRewards = std::move(generated);
}

Task<> BattlePassModel::FinishSeason() {
  _closed = true;
  // The uid is copied because ApplyDownloadedModel can change the member while the write is
  // pending.
  const std::string uid = _uid;
  co_await WriteState([uid](const Ref<IBattlePassStateModel>& model) { model->FinishSeason(uid); });
  Message::BattlePass::Finished::Publish(Ref<IBattlePass>(this));
}

Task<> BattlePassModel::SetScore(int value) {
  _score = value;
  const std::string uid = _uid;
  co_await WriteState([uid, value](const Ref<IBattlePassStateModel>& model) { model->SetScore(uid, value); });
  // The field is read after the write, so if another SetScore ran meanwhile, the message carries
  // the newer score.
  Message::BattlePass::Score::Updated::Publish(_score);
}

Task<> BattlePassModel::SetScoreSeen(int value) {
  _scoreSeen = value;
  const std::string uid = _uid;
  co_await WriteState([uid, value](const Ref<IBattlePassStateModel>& model) { model->SetScoreSeen(uid, value); });
  Message::BattlePass::Score::Seen::Publish(_scoreSeen);
}

// Turning premium on also announces the premium rewards already pending, which were reached
// earlier but were closed to the player until now. Turning it off announces only the toggle.
Task<> BattlePassModel::SetPremium(bool value) {
  _isPremium = value;
  const std::string uid = _uid;
  co_await WriteState([uid, value](const Ref<IBattlePassStateModel>& model) { model->SetPremium(uid, value); });
  Message::BattlePass::Premium::Toggle::Publish(value);
  if (!value) co_return;
  // The loop runs over a copy because a subscriber may remove or add rewards while the messages go
  // out.
  for (const auto& reward : BattlePassRewards(_rewards))
    if (reward && reward->IsPremium()) Message::BattlePass::Reward::Unlocked::Publish(Ref<IBattlePass>(this), reward);
}

// Each reward is checked against the growing list, so a duplicate inside the argument is dropped
// as well as one already pending. If A is pending and the call brings A, B, B, the result is A, B.
Task<> BattlePassModel::UnlockRewards(BattlePassRewards rewards) {
  for (const auto& reward : rewards)
    if (std::ranges::none_of(_rewards, [&](const auto& pending) { return SameReward(pending, reward); }))
      _rewards.push_back(reward);
  const std::string uid = _uid;
  // The state model receives the full list and not the difference, taken as a snapshot so that
  // later changes to the member do not alter this write.
  const BattlePassRewards all = _rewards;
  co_await WriteState([uid, all](const Ref<IBattlePassStateModel>& model) { model->SetRewards(uid, all); });
}

Task<> BattlePassModel::RemoveReward(Ref<BattlePassReward> reward) {
  const auto found = std::ranges::find_if(_rewards, [&](const auto& pending) { return SameReward(pending, reward); });
  // At most one match is erased. With no match the list is still written, unchanged.
  if (found != _rewards.end()) _rewards.erase(found);
  const std::string uid = _uid;
  const BattlePassRewards all = _rewards;
  co_await WriteState([uid, all](const Ref<IBattlePassStateModel>& model) { model->SetRewards(uid, all); });
}

// The end of the season.

void BattlePassModel::SetupTimer() {
  // Calling this again replaces the old timer. Its subscription goes first, so releasing the timer
  // cannot reach OnEventTimeout.
  if (const auto timer = std::exchange(_eventTimer, nullptr)) {
    _eventTimerSubscription = {};
    timer->Release();
  }
  // The deadline is computed here once, so after the season's times change this has to run again
  // for the timer to follow. A season expiring at 12:00:00 fires at 12:00:02.
  const auto timer = Tidewell::Timer::Create(
      BattlePassUtility::GetExpirationTime(*this) + Seconds(EVENT_ENDING_TIMER_FLOAT_ERROR_GAP_SECONDS), AutoStart::No);
  _eventTimerSubscription = timer->CompletedEvent.Subscribe(this, &BattlePassModel::OnEventTimeout);
  _eventTimer = timer;
  // Started last, when the subscription and the member are in place, so that a completion cannot
  // come before anyone listens.
  timer->Start();
}

void BattlePassModel::OnEventTimeout() {
  _eventTimerSubscription = {};
  Message::BattlePass::Timeout::Publish();
}

// Takes the uid and times from the downloaded event data over those of the config; state writes
// made afterwards use the new uid. Null data leaves everything as it was.
void BattlePassModel::ApplyDownloadedModel(const Ref<EventLocationData>& data) {
  if (!data) return;
  _uid = data->Uid;
  _startTime = data->StartTime.UnixSeconds();
  _endTime = data->EndTime.UnixSeconds();
}

// Both subscriptions are dropped before either timer is released, so no handler of this model runs
// during the teardown.
void BattlePassModel::ReleaseTimers() {
  _tasksTimerSubscription = {};
  _eventTimerSubscription = {};
  if (const auto timer = std::exchange(_tasksUpdateTimer, nullptr)) timer->Release();
  if (const auto timer = std::exchange(_eventTimer, nullptr)) timer->Release();
}

void BattlePassModel::Release() {
  // Only current daily tasks are stopped here, because older activated ones were already stopped
  // when an update replaced them.
  StopCounting(std::vector(_currentDailyTasks));
  StopCounting(std::vector(_activatedStaticTasks));
  ReleaseTimers();
}

// The record.

bool BattlePassModel::TryDeserialize(const Json& input) {
  // Anything but an object counts as an empty record: the fields keep their present values and the
  // result is still true.
  if (!input.IsObject()) return true;
  // An absent key leaves its field alone, while a number or flag of the wrong kind resets its
  // field to 0 or false. An unknown key is logged and does not fail the load.
  for (const auto& [key, value] : input.Members()) {
    if (key == "startTime")
      _startTime = ReadTime(value);
    else if (key == "endTime")
      _endTime = ReadTime(value);
    else if (key == "startedTime")
      _startedTime = ReadTime(value);
    else if (key == "closed")
      _closed = value.IsBool() && value.As<bool>();
    else if (key == "premium")
      _isPremium = value.IsBool() && value.As<bool>();
    else if (key == "score")
      _score = value.IsInteger() ? value.As<int>() : 0;
    else if (key == "scoreSeen")
      _scoreSeen = value.IsInteger() ? value.As<int>() : 0;
    else if (key == "scoreNotified")
      _scoreNotified = value.IsInteger() ? value.As<int>() : 0;
    else if (key == "tasksScoreSeen")
      _tasksScoreSeen = value.IsInteger() ? value.As<int>() : 0;
    else if (key == "rewards") {
      // Unlike the numbers, a value that is not an array leaves the present list in place.
      if (value.IsArray()) _rewards = ReadRewards(value);
    } else if (key == "generatedRewards") {
      if (value.IsArray()) _generateRewards = ReadRewards(value);
    } else if (key == "tasks_s")
      _activatedStaticTasks = DeserializeTasks(value, _config->StaticTasks());
    else if (key == "tasks_d")
      _activatedDailyTasks = DeserializeTasks(value, _config->DailyTasks());
    else if (key != "battlePassUID")
      Log::Warning(" Unknown BattlePass input key: " + key);
  }
  return true;
}

bool BattlePassModel::TrySerialize(Json& output) const {
  output.Set("battlePassUID", BattlePassUid());
  output.Set("startTime", _startTime);
  output.Set("startedTime", _startedTime);
  output.Set("endTime", _endTime);
  output.Set("closed", _closed);
  output.Set("score", _score);
  output.Set("scoreSeen", _scoreSeen);
  output.Set("scoreNotified", _scoreNotified);
  output.Set("tasksScoreSeen", _tasksScoreSeen);
  output.Set("tasks_s", BattlePassUtility::Serialize(_activatedStaticTasks));
  // The current daily tasks need no key of their own: each is also in the activated list, and the
  // first update after loading chooses them again by tier.
  output.Set("tasks_d", BattlePassUtility::Serialize(_activatedDailyTasks));
  return true;
}

// Tasks.

std::vector<Ref<IBattlePassDailyTask>> BattlePassModel::IncompleteDailyTasks() const {
  std::vector<Ref<IBattlePassDailyTask>> incomplete;
  // Entries are used without a null check because UpdateDailyTasks puts only real choices into the
  // list.
  for (const auto& task : _currentDailyTasks)
    if (!task->Completed() && !task->IsWaiting()) incomplete.push_back(task);
  return incomplete;
}

bool BattlePassModel::HasUnseenTasks() const {
  return std::ranges::any_of(_activatedStaticTasks, [](const auto& task) { return !task->Seen(); }) ||
         std::ranges::any_of(_activatedDailyTasks, [](const auto& task) { return !task->Seen(); });
}

bool BattlePassModel::HasWaitingTasks() const {
  return std::ranges::any_of(_activatedStaticTasks, [](const auto& task) { return task->IsWaiting(); }) ||
         std::ranges::any_of(_activatedDailyTasks, [](const auto& task) { return task->IsWaiting(); });
}

bool BattlePassModel::HasIncompleteDailyTasks() const { return !IncompleteDailyTasks().empty(); }

int64_t BattlePassModel::ElapsedDays() const {
  return BattlePassUtility::WholeDays(ITimeService::Now() - BattlePassUtility::GetSeasonStartTime(*this));
}

// One update at a time: a request made during one waits for it, and then runs.
Task<> BattlePassModel::InitializeTasks(bool allowStart) {
  // The previous update is taken out and handed to the new one, which is then stored for the next
  // caller. Requests A, B and C thus form a chain in which C waits for B and B for A.
  Tidewell::Task<> update = UpdateAfter(std::exchange(_taskUpdate, std::nullopt), allowStart);
  _taskUpdate = update;
  co_await update;
}

Task<> BattlePassModel::UpdateAfter(std::optional<Tidewell::Task<>> previous, bool allowStart) {
  if (previous) co_await previous->Settled();
  co_await UpdateTasks(allowStart);
}

Task<> BattlePassModel::UpdateTasks(bool allowStart) {
  // The timer goes before the first await, so that it cannot ask for another update while this one
  // is running.
  _tasksTimerSubscription = {};
  if (const auto timer = std::exchange(_tasksUpdateTimer, nullptr)) timer->Release();
  const bool staticChanged = co_await UpdateStaticTasks(allowStart);
  // A player at the maximum score gets no new daily tasks, but static tasks still start and daily
  // ones already chosen stay.
  const bool dailyChanged = co_await UpdateDailyTasks(allowStart && !IsMaxScoreReached());
  if (staticChanged || dailyChanged) Message::BattlePass::Task::Updated::Publish();
  // Without a current daily task no timer is armed, even if a static task is due later.
  if (!_currentDailyTasks.empty()) ArmTasksUpdateTimer();
}

Task<bool> BattlePassModel::UpdateStaticTasks(bool allowStart) {
  bool changed = false;
  // Counting stops for the whole list and starts again at the end, so tasks already active are not
  // initialized twice in a row without a release.
  StopCounting(std::vector(_activatedStaticTasks));
  if (allowStart) {
    const int64_t days = ElapsedDays();
    std::vector<Ref<IBattlePassStaticTask>> fresh;
    for (const auto& task : _config->StaticTasks()) {
      // With two whole days elapsed, a task delayed by two days starts now and one delayed by
      // three waits.
      if (!task || task->DelayDays() > days) continue;
      if (std::ranges::any_of(_activatedStaticTasks, [&](const auto& active) { return active->Uid() == task->Uid(); }))
        continue;
      fresh.push_back(task);
    }
    changed = !fresh.empty();
    // The new tasks join the list before the awaits below, so anyone reading the model during
    // activation already sees them.
    _activatedStaticTasks.insert(_activatedStaticTasks.end(), fresh.begin(), fresh.end());
    const DateTime start = BattlePassUtility::GetSeasonStartTime(*this);
    for (const auto& task : fresh) {
      // The start is counted from the season start plus the delay, not from now, so a player who
      // returns late gets the same window as everyone else.
      co_await task->Activate((start + Days(task->DelayDays())).UnixSeconds(), _endTime);
      Message::BattlePass::Task::Activated::Publish(Ref<IBattlePass>(this), Ref<IBattlePassTask>(task), false);
    }
  }
  StartCounting(std::vector(_activatedStaticTasks));
  co_return changed;
}

Task<bool> BattlePassModel::UpdateDailyTasks(bool allowStart) {
  bool changed = false;
  StopCounting(std::vector(_currentDailyTasks));
  // One group per tier, in the order in which tiers first appear in the config. A group is created
  // with its first task, so front() is valid.
  std::vector<std::vector<Ref<IBattlePassDailyTask>>> tiers;
  for (const auto& task : _config->DailyTasks()) {
    if (!task) continue;
    const auto group =
        std::ranges::find_if(tiers, [&](const auto& tier) { return tier.front()->Tier() == task->Tier(); });
    if (group == tiers.end())
      tiers.push_back({task});
    else
      group->push_back(task);
  }
  // Emptying the list here matters for the choices below: CurrentHasType then sees only tasks
  // picked in this update.
  for (const auto& task : std::exchange(_currentDailyTasks, {}))
    if (!task->Completed() && !task->IsWaiting() && BattlePassUtility::IsExpired(*task))
      Message::BattlePass::Task::Expired::Publish(Ref<IBattlePass>(this), task);
  for (const auto& tier : tiers) {
    // Tiers are handled one after another because each new pick avoids the types already chosen
    // for the earlier tiers.
    const TierChoice choice = co_await GetTaskForTier(tier, allowStart);
    if (!choice.Task) continue;
    changed = changed || choice.Started;
    _currentDailyTasks.push_back(choice.Task);
    // Removing the task and adding it again below keeps a repeated or retained task from standing
    // in the activated list twice.
    std::erase_if(_activatedDailyTasks, [&](const auto& task) { return task->Uid() == choice.Task->Uid(); });
  }
  _activatedDailyTasks.insert(_activatedDailyTasks.end(), _currentDailyTasks.begin(), _currentDailyTasks.end());
  // A daily task counts only within its day. One kept on offer past its end (its completion not yet seen, or no
  // leave to start the next day's) keeps what it earned, but what is played after its day does not count for it.
  std::vector<Ref<IBattlePassDailyTask>> running;
  for (const auto& task : _currentDailyTasks)
    if (!BattlePassUtility::IsExpired(*task)) running.push_back(task);
  StartCounting(running);
  co_return changed;
}

bool BattlePassModel::CurrentHasType(const std::string& type) const {
  return std::ranges::any_of(_currentDailyTasks, [&](const auto& task) { return task->Type() == type; });
}

Task<BattlePassModel::TierChoice> BattlePassModel::GetTaskForTier(std::vector<Ref<IBattlePassDailyTask>> tierTasks,
                                                                  bool allowStart) {
  const int tier = tierTasks.front()->Tier();
  Ref<IBattlePassDailyTask> latest;
  // The latest end time marks the tier's most recent task, so list order does not matter here.
  for (const auto& task : _activatedDailyTasks)
    if (task->Tier() == tier && (!latest || task->EndTime() > latest->EndTime())) latest = task;
  // An expired task whose completion the player has not seen stays on offer, and without leave to start even an
  // expired one stays.
  if (latest && (!allowStart || !BattlePassUtility::IsExpired(*latest) || latest->IsWaiting()))
    co_return TierChoice{false, latest};
  // Without leave to start, a tier that has had no task yet stays empty.
  if (!allowStart) co_return TierChoice{};

  std::vector<Ref<IBattlePassDailyTask>> pool;
  for (const auto& task : tierTasks) {
    if (std::ranges::any_of(_activatedDailyTasks, [&](const auto& used) { return used->Uid() == task->Uid(); }))
      continue;
    // The type check covers only tasks being newly started; a retained task is accepted above
    // whatever its type.
    if (CurrentHasType(task->Type())) continue;
    pool.push_back(task);
  }
  Ref<IBattlePassDailyTask> task = TryGetTaskFromPool(pool);
  // Reached when the tier has no unused task left, and also when the unused ones clash in type or
  // need a higher level than the player has.
  if (!task) task = GetTaskFromActivated(tier);
  if (!task) {
    Log::Error("Couldn't find daily task!");
    co_return TierChoice{};
  }
  // Days are counted from the season start, not from local midnight. At 2 days and 5 hours into
  // the season the task runs from hour 48 to hour 72, so a late start shortens the player's time.
  const DateTime dayStart = BattlePassUtility::GetSeasonStartTime(*this) + Days(ElapsedDays());
  co_await task->Activate(dayStart.UnixSeconds(), (dayStart + Days(1)).UnixSeconds());
  Message::BattlePass::Task::Activated::Publish(Ref<IBattlePass>(this), Ref<IBattlePassTask>(task), true);
  co_return TierChoice{true, task};
}

// The highest level the player has reached among the pool's tasks decides; one of those is drawn.
Ref<IBattlePassDailyTask> BattlePassModel::TryGetTaskFromPool(
    const std::vector<Ref<IBattlePassDailyTask>>& pool) const {
  if (pool.empty()) return nullptr;
  const int level = CurrentUserLevel();
  std::optional<int> top;
  // A player at level 12 with a pool requiring 5, 10, 10 and 15 gets a top of 10, and one of the
  // two tasks at 10 is drawn. If every task needs more than 12, the result is null.
  for (const auto& task : pool)
    if (task->RequiredLevel() <= level && (!top || task->RequiredLevel() > *top)) top = task->RequiredLevel();
  if (!top) return nullptr;
  std::vector<Ref<IBattlePassDailyTask>> candidates;
  for (const auto& task : pool)
    if (task->RequiredLevel() == *top) candidates.push_back(task);
  return candidates[Engine::Current().GetRandom().Range(0, static_cast<int>(candidates.size()))];
}

// Once a tier has used all its tasks, the one whose last activation began earliest comes again.
Ref<IBattlePassDailyTask> BattlePassModel::GetTaskFromActivated(int tier) const {
  Ref<IBattlePassDailyTask> result;
  DateTime best = DateTime::Max();
  for (const auto& task : _activatedDailyTasks) {
    // An equal start time is not skipped, so among ties the later entry in the list wins.
    if (task->StartTime() > best) continue;
    if (task->Tier() == tier && !CurrentHasType(task->Type())) {
      result = task;
      best = task->StartTime();
    }
  }
  return result;
}

// The nearer of the next daily and static changes wins: 3600 seconds for daily and 1200 for static
// gives 1200. An interval of zero or less gives no value, so the timer cannot fire in a tight
// loop.
std::optional<TimeSpan> BattlePassModel::GetTasksUpdateInterval() const {
  std::optional<TimeSpan> interval = BattlePassUtility::GetUpdateInterval(_currentDailyTasks);
  const auto statics = BattlePassUtility::TryGetUpdateInterval(_config->StaticTasks(), _startTime);
  if (statics && (!interval || *statics < *interval)) interval = statics;
  if (!interval || *interval <= TimeSpan::zero()) return std::nullopt;
  return interval;
}

void BattlePassModel::ArmTasksUpdateTimer() {
  const auto interval = GetTasksUpdateInterval();
  if (!interval) return;
  // A day's tasks end at its last moment and count as run out only after it, so the renewal waits that much longer.
  const auto timer = Tidewell::Timer::Create(*interval + TASKS_RENEWAL_GAP, Repeat::No, AutoStart::No);
  _tasksTimerSubscription = timer->CompletedEvent.Subscribe(this, &BattlePassModel::OnUpdateTasksTimer);
  _tasksUpdateTimer = timer;
  timer->Start();
}

void BattlePassModel::OnUpdateTasksTimer() { RenewOnTimer().Forget(); }

// New tasks start on the timer only while the player looks at the tasks.
Task<> BattlePassModel::RenewOnTimer() {
  const bool shown = co_await CheckElementShowedCommand(BATTLEPASS_TASKS_POPUP_MARK).Execute();
  // The update runs even when the popup is closed. Run-out daily tasks then stay current but no
  // longer count, and none are replaced.
  InitializeTasks(shown).Forget();
}

}  // namespace Tidewell
