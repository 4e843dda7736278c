/*
 * Declares the season model, which answers queries straight from its fields and makes its stored
 * changes through awaited calls. The constructor fills the identity and times from the config,
 * TryDeserialize lays a stored record over them, and InitializeTasks and SetupTimer then bring
 * tasks and timers to life. Release stops both again. The public getters for lists return
 * references or views of the model's state, while the private methods carry the task update from
 * choice to timer.
 */
#pragma once

#include "base/events/subscription.h"
#include "game/battle_pass/season/i_battle_pass.h"

namespace Tidewell {

// The mark of the tasks popup, for the timer that renews the tasks while the popup shows.
inline constexpr char BATTLEPASS_TASKS_POPUP_MARK[] = "battlepass_tasks_popup";

// The live season over its config.
class BattlePassModel final : public IBattlePass {
public:
  // The end timer runs that much past the end, so that the season has surely ended when it fires.
  static constexpr int EVENT_ENDING_TIMER_FLOAT_ERROR_GAP_SECONDS = 2;
  // Added to the renewal delay, so that a task ending at second 86400 is looked at again at 86401,
  // when it counts as expired.
  static constexpr TimeSpan TASKS_RENEWAL_GAP = Seconds(1);

  explicit BattlePassModel(Ref<IBattlePassConfig> config);

  Json ModelToken() const override { return Json::Object(); }
  void Initialize() override {}
  void Release() override;
  // The same value as Uid(), so it too changes when downloaded event data is applied.
  const std::string& SourceUid() const override { return _uid; }
  bool TryDeserialize(const Json& input) override;
  bool TrySerialize(Json& output) const override;

  const std::string& Uid() const override { return _uid; }
  // Comes from the config on every call, unlike Uid(), which reads a field that can be replaced.
  const std::string& BattlePassUid() const override;
  const Ref<IBattlePassConfig>& Config() const override { return _config; }
  int64_t StartTime() const override { return _startTime; }
  int64_t StartedTime() const override { return _startedTime; }
  // Changes the field only; unlike the awaited setters it neither writes the state model nor
  // publishes a message.
  void SetStartedTime(int64_t time) override { _startedTime = time; }
  int64_t EndTime() const override { return _endTime; }
  int Score() const override { return _score; }
  int ScoreSeen() const override { return _scoreSeen; }
  bool IsMaxScoreReached() const override;
  const BattlePassRewards& Rewards() const override { return _rewards; }
  const std::optional<BattlePassRewards>& GenerateRewards() const override { return _generateRewards; }
  bool IsClosed() const override { return _closed; }
  bool IsPremium() const override { return _isPremium; }
  ActivatedTaskLists ActivatedTasks() const override { return {_activatedStaticTasks, _activatedDailyTasks}; }
  // Returns the timer of the season's end, null until SetupTimer has run. This method hides the
  // class of the same name in here, hence the qualified Tidewell::Timer.
  const Ref<Tidewell::Timer>& Timer() const override { return _eventTimer; }
  const std::vector<Ref<IBattlePassDailyTask>>& CurrentDailyTasks() const override { return _currentDailyTasks; }
  std::vector<Ref<IBattlePassDailyTask>> IncompleteDailyTasks() const override;
  const std::vector<Ref<IBattlePassStaticTask>>& ActiveStaticTasks() const override { return _activatedStaticTasks; }
  bool HasUnseenTasks() const override;
  bool HasIncompleteDailyTasks() const override;
  bool HasWaitingTasks() const override;
  bool HasRewards() const override;
  const std::optional<BattlePassRewards>& AllRewards() const override { return _allRewards; }
  // Passing an empty optional clears the list.
  void SetAllRewards(std::optional<BattlePassRewards> rewards) override { _allRewards = std::move(rewards); }

  Task<> StartSeason(Ref<BattlePassRewardsGeneratorConfig> generator) override;
  Task<> FinishSeason() override;
  Task<> SetScore(int value) override;
  Task<> SetScoreSeen(int value) override;
  Task<> SetPremium(bool value) override;
  Task<> UnlockRewards(BattlePassRewards rewards) override;
  Task<> RemoveReward(Ref<BattlePassReward> reward) override;
  Task<> InitializeTasks(bool allowStart) override;
  void SetupTimer() override;
  void ApplyDownloadedModel(const Ref<EventLocationData>& data) override;

  // Draws the placeholders of the track from the tiers; with no generator the drawn list stays as it was.
  void GenerateReward(const Ref<BattlePassRewardsGeneratorConfig>& generator);

private:
  // The outcome for one tier: a task with Started false was kept, one with Started true was
  // activated just now, and a null task means the tier has nothing to offer.
  struct TierChoice {
    bool Started = false;
    Ref<IBattlePassDailyTask> Task;
  };

  Task<> UpdateAfter(std::optional<Tidewell::Task<>> previous, bool allowStart);
  Task<> UpdateTasks(bool allowStart);
  Task<bool> UpdateStaticTasks(bool allowStart);
  Task<bool> UpdateDailyTasks(bool allowStart);
  Task<TierChoice> GetTaskForTier(std::vector<Ref<IBattlePassDailyTask>> tierTasks, bool allowStart);
  Ref<IBattlePassDailyTask> TryGetTaskFromPool(const std::vector<Ref<IBattlePassDailyTask>>& pool) const;
  Ref<IBattlePassDailyTask> GetTaskFromActivated(int tier) const;
  bool CurrentHasType(const std::string& type) const;
  std::optional<TimeSpan> GetTasksUpdateInterval() const;
  void ArmTasksUpdateTimer();
  void OnUpdateTasksTimer();
  Task<> RenewOnTimer();
  void OnEventTimeout();
  int64_t ElapsedDays() const;
  void ReleaseTimers();

  // Declared first because members are initialized in declaration order, and the uid and both
  // times are read from it.
  Ref<IBattlePassConfig> _config;
  std::string _uid;
  // This and the other times are in Unix seconds.
  int64_t _startTime = 0;
  int64_t _endTime = 0;
  int64_t _startedTime = 0;
  bool _closed = false;
  bool _isPremium = false;
  int _score = 0;
  int _scoreSeen = 0;
  int _scoreNotified = 0;
  int _tasksScoreSeen = 0;
  // Grows during the season, as static tasks are added by an update and not taken out by it.
  std::vector<Ref<IBattlePassStaticTask>> _activatedStaticTasks;
  // Every daily task started so far, including the current ones. It tells which tasks a tier has
  // used up and which comes round again.
  std::vector<Ref<IBattlePassDailyTask>> _activatedDailyTasks;
  // At most one task per tier, rebuilt by each update.
  std::vector<Ref<IBattlePassDailyTask>> _currentDailyTasks;
  // Rewards unlocked and not yet removed.
  BattlePassRewards _rewards;
  Ref<Tidewell::Timer> _tasksUpdateTimer;
  Ref<Tidewell::Timer> _eventTimer;
  Subscription _tasksTimerSubscription;
  Subscription _eventTimerSubscription;
  // No value means that no draw was made, which differs from an empty list, the result of a draw
  // that met no placeholder.
  std::optional<BattlePassRewards> _generateRewards;
  std::optional<BattlePassRewards> _allRewards;
  // The last requested task update, which the next request waits for.
  std::optional<Tidewell::Task<>> _taskUpdate;
};

}  // namespace Tidewell
