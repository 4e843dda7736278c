/*
 * Gives battle pass tasks one common body: content fields listed in STORED, progress fields kept
 * apart from them, and public interface calls that pass straight on to protected hooks. A kind
 * overrides the hooks it needs, adds to _currentCount from its message handlers and then calls
 * Save, which leads to the completion check. The consumable layer adds a chosen uid on top and
 * asks each of its kinds for one through GetConsumable. Progress passes through TryDeserialize and
 * TrySerialize as a Json record.
 */
#pragma once

#include <optional>
#include <string>

#include "base/events/subscription.h"
#include "base/stored/stored.h"
#include "game/battle_pass/tasks/i_battle_pass_task.h"

namespace Tidewell {

// What every task shares: its content, its activation with a drawn goal and score, its check for completion, its
// states and its record. A kind only counts: it raises CurrentCount and calls Save.
class BaseBattlePassTask : public Node, public IBattlePassStaticTask, public IBattlePassDailyTask {
public:
  // These are plain pointers, so compare them with the std::string from State(); == between two
  // const char pointers would compare addresses, not text.
  static constexpr const char* STATE_IDLE_OBSOLETE = BattlePassTaskState::IDLE_OBSOLETE;
  static constexpr const char* STATE_NONE = BattlePassTaskState::NONE;
  static constexpr const char* STATE_ACTIVE = BattlePassTaskState::ACTIVE;
  static constexpr const char* STATE_COMPLETED = BattlePassTaskState::COMPLETED;
  static constexpr const char* STATE_WAITING = BattlePassTaskState::WAITING;
  static constexpr const char* STATE_FAILED = BattlePassTaskState::FAILED;
  static constexpr const char* STATE_CLOSED = BattlePassTaskState::CLOSED;
  static constexpr char COUNTER_KEY[] = "counter";
  static constexpr char NUMBER_KEY[] = "number";
  static constexpr char SCORE_KEY[] = "score";
  static constexpr char SEEN_KEY[] = "seen";
  static constexpr char START_TIME_KEY[] = "startTime";
  static constexpr char END_TIME_KEY[] = "endTime";
  static constexpr char STATE_KEY[] = "state";

  const std::string& Uid() const override { return _uid; }
  // Gives the score of the current activation, not the content's _score, so it is 0 until one is
  // set.
  int Score() const override { return _currentScore; }
  int RequiredCount() const override { return _requiredCount; }
  int CurrentCount() const override { return _currentCount; }
  // False for a waiting task although its goal is reached; ask IsWaiting as well to learn whether
  // the goal was met.
  bool Completed() const override { return _state == BattlePassTaskState::COMPLETED; }
  bool IsWaiting() const override { return _state == BattlePassTaskState::WAITING; }
  Task<Ref<BaseConfig>> IconConfig() override { return GetIconConfig(); }
  bool Seen() const override { return _seen; }
  void SetSeen(bool seen) override { _seen = seen; }
  DateTime StartTime() const override;
  DateTime EndTime() const override;
  const std::string& Type() const override { return _type; }
  const std::string& State() const override { return _state; }
  Task<> Activate(int64_t start, int64_t end) override { return OnActivate(start, end); }
  std::vector<std::string> Validate() const override;
  void AddScore(int amount) override;
  void Complete() override { OnComplete(); }
  void FixState(bool ignoreModelUpdate) override { OnFixState(ignoreModelUpdate); }

  int Tier() const override { return _tier; }
  int DurationDays() const override { return _durationDays; }
  int RequiredLevel() const override { return _requiredLevel; }
  void UpdateTime(int64_t start, int64_t end) override { OnUpdateTime(start, end); }
  int DelayDays() const override { return _delayDays; }

  // Every task here derives from both the static and the daily interface, so a cast to
  // IBattlePassDailyTask succeeds for static ones too. This flag tells them apart, not the cast.
  bool IsDaily() const { return _isDaily; }
  int MinDifficulty() const { return _minDifficulty; }
  int MaxDifficulty() const { return _maxDifficulty; }
  // The icon is the chosen consumable's.
  virtual bool DynamicIcon() const { return false; }

  bool TryDeserialize(const Json& record) override;
  bool TrySerialize(Json& record) const override;

protected:
  // Overrides append to problems and call the base version first, so the shared findings stay in
  // the list.
  virtual void OnValidate(std::vector<std::string>& problems) const;
  // A hook of its own, so that a kind can drop this check and keep the rest of its validation.
  virtual void ValidateDifficulty(std::vector<std::string>& problems) const;
  virtual Task<> OnActivate(int64_t start, int64_t end);
  virtual void OnUpdateTime(int64_t start, int64_t end);
  virtual void OnComplete();
  // Kinds use whichever arguments suit them: the cafeteria kind takes the percent, the market
  // selling kind the difficulty and its divider, the market earning kind none. It is a coroutine
  // because a kind may have to await a config first.
  virtual Task<double> CalculateCount(int difficulty, double difficultyDivider, double difficultyPercent);
  virtual Task<double> GetDifficultyDivider();
  virtual Task<Ref<BaseConfig>> GetIconConfig();

  Task<int> GetInitialRequiredCount();
  // Not virtual, unlike the hooks above: a method of this name in a kind would only hide it, and
  // FixState would still call this one.
  void OnFixState(bool ignoreModelUpdate);
  // Checks for completion after a change of the count, without waiting for the check.
  void Save();
  void PublishUpdate(bool gotCompleted);

  double DifficultyDivider() const { return _difficultyDivider; }
  double AdditionalDifficultyDivider() const { return _additionalDifficultyDivider; }

  // Kinds add to this directly and without a cap, so one large step can carry it past
  // _requiredCount.
  int _currentCount = 0;
  int _requiredCount = 0;
  int _currentScore = 0;

private:
  Task<> CheckCompletion();

  std::string _uid;
  bool _isDaily = false;
  int _score = 0;
  AssetReference _iconConfig;
  int _count = 0;
  float _difficultyDivider = 0;
  float _additionalDifficultyDivider = 1;
  int _minDifficulty = 0;
  int _maxDifficulty = 0;
  float _levelAdditionMultiplier = 0;
  int _baseLevel = 0;
  std::string _type;
  int _delayDays = 0;
  int _tier = 0;
  int _durationDays = 0;
  int _requiredLevel = 0;
  float _scoreRandomMin = 1;
  float _scoreRandomMax = 1;

  // The fields from here to _state change in play and are left out of STORED. A new one that must
  // survive a restart has to be handled in TryDeserialize and TrySerialize.
  bool _seen = false;
  int64_t _startTime = 0;
  int64_t _endTime = 0;
  std::string _state = BattlePassTaskState::NONE;

  STORED(BaseBattlePassTask, Node, _uid, _isDaily, _score, _iconConfig, _count, _difficultyDivider,
         _additionalDifficultyDivider, _minDifficulty, _maxDifficulty, _levelAdditionMultiplier, _baseLevel, _type,
         _delayDays, _tier, _durationDays, _requiredLevel, _scoreRandomMin, _scoreRandomMax);
};

// A task about one consumable, chosen at each activation.
class BaseBattlePassConsumableTask : public BaseBattlePassTask {
public:
  static constexpr char CONSUMABLE_KEY[] = "consumable";

  // Empty until the first activation.
  const std::optional<std::string>& Consumable() const { return _consumable; }
  bool DynamicIcon() const override { return true; }

  bool TryDeserialize(const Json& record) override;
  bool TrySerialize(Json& record) const override;

protected:
  // An empty result means there was nothing to choose from, as when a kind's candidate list is
  // empty.
  virtual Task<std::optional<std::string>> GetConsumable() = 0;

  void ValidateDifficulty(std::vector<std::string>&) const override {}
  Task<> OnActivate(int64_t start, int64_t end) override;
  Task<double> GetDifficultyDivider() override;
  Task<Ref<BaseConfig>> GetIconConfig() override;

  // False while nothing is chosen, so messages that arrive before the first activation count for
  // nothing.
  bool IsConsumable(const std::string& uid) const { return _consumable && *_consumable == uid; }

private:
  std::optional<std::string> _consumable;

  // No fields are listed: _consumable is picked in play and is not part of the content.
  STORED(BaseBattlePassConsumableTask, BaseBattlePassTask);
};

}  // namespace Tidewell
