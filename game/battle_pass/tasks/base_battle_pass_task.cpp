/*
 * Carries a battle pass task from activation to completion. Activation sets a goal and a score; a
 * progress check that finds the goal reached moves the task from active to waiting and gives the
 * score, and completion moves it on from waiting. The goal is a fixed count or is worked out from
 * a random difficulty through overridable steps, which the consumable task uses to value goods in
 * diamonds. Serialization covers the progress, not the configured limits.
 */
#include "game/battle_pass/tasks/base_battle_pass_task.h"

#include <algorithm>
#include <cmath>

#include "base/json/json.h"
#include "engine/loop/engine.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/commands/battle_pass_score_commands.h"
#include "game/battle_pass/hud/battle_pass_notification_popup.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/commerce/bank/discount/i_beginner_discount_provider.h"
#include "game/core/configs/base_config.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

namespace {

// A missing key or a value of another type leaves the field as it was, so a partial record keeps
// the values already in place.
template <class T>
void ReadIf(const Json& record, std::string_view key, T& field) {
  const Json* value = record.Find(key);
  if (!value) return;
  if constexpr (std::same_as<T, std::string>) {
    if (value->IsString()) field = value->String();
  } else if constexpr (std::same_as<T, bool>) {
    if (value->IsBool()) field = value->As<bool>();
  } else {
    if (value->IsInteger()) field = value->As<T>();
  }
}

}  // namespace

DateTime BaseBattlePassTask::StartTime() const { return DateTime::FromUnixSeconds(_startTime); }
DateTime BaseBattlePassTask::EndTime() const { return DateTime::FromUnixSeconds(_endTime); }

// Activation: a new goal and score over the window; the season announces it.
Task<> BaseBattlePassTask::OnActivate(int64_t start, int64_t end) {
  _currentCount = 0;
  // Awaited before the state is set to active, so that a newly activated task cannot be completed
  // against a goal still being worked out.
  _requiredCount = co_await GetInitialRequiredCount();
  _seen = false;
  _currentScore = _score;
  _state = BattlePassTaskState::ACTIVE;
  _startTime = start;
  _endTime = end;
  if (_isDaily) {
    const float factor = Engine::Current().GetRandom().Range(_scoreRandomMin, _scoreRandomMax);
    // The fraction is cut off, not rounded: a score of 50 with a factor of 1.25 gives 62.5 and is
    // stored as 62.
    _currentScore = static_cast<int>(std::trunc(static_cast<double>(factor) * _currentScore));
  }
}

Task<int> BaseBattlePassTask::GetInitialRequiredCount() {
  // A configured count is the goal as it stands: no difficulty, level addition or rounding
  // applies.
  if (_count > 0) co_return _count;
  // The + 1 is there for _maxDifficulty itself to be drawn, as an integer range commonly leaves
  // out its upper end. The max keeps the range from being empty when the maximum lies below the
  // minimum.
  const int difficulty =
      Engine::Current().GetRandom().Range(_minDifficulty, std::max(_minDifficulty, _maxDifficulty) + 1);
  // Where the drawn difficulty lies between the limits: with 10 and 30, a draw of 15 gives 0.25.
  // Equal limits would divide by zero, hence the 0.
  const double percent = _maxDifficulty == _minDifficulty
                             ? 0.0
                             : static_cast<double>(difficulty - _minDifficulty) / (_maxDifficulty - _minDifficulty);
  const double divider = co_await GetDifficultyDivider();
  double count = co_await CalculateCount(difficulty, divider, percent);
  // Levels above the base raise the goal in a straight line: with a multiplier of 0.1, base level
  // 10 and player level 15, the factor is 0.1 * 5 + 1 = 1.5, so 20 becomes 30. At or below the
  // base level the factor is 1.
  if (_levelAdditionMultiplier > 0)
    count *= _levelAdditionMultiplier * std::max(0, CurrentUserLevel() - _baseLevel) + 1;
  co_return BattlePassUtility::RoundCount(count);
}

// Difficulty 60 with dividers 2 and 10 gives 3; the result does not drop below 1, so a task asks
// for something. The last argument, the position between the limits, goes unused here and is there
// for overrides.
Task<double> BaseBattlePassTask::CalculateCount(int difficulty, double difficultyDivider, double) {
  co_return std::max(1.0, difficulty / (_additionalDifficultyDivider * difficultyDivider));
}

Task<double> BaseBattlePassTask::GetDifficultyDivider() { co_return _difficultyDivider; }

Task<Ref<BaseConfig>> BaseBattlePassTask::GetIconConfig() {
  if (!AssetReferenceIsValid(_iconConfig)) {
    Log::Error("IBattlePassTask: Invalid asset reference for " + _uid);
    co_return nullptr;
  }
  const auto loaded = co_await TryLoad<Object>(_iconConfig);
  const auto config = As<BaseConfig>(loaded);
  if (!config) Log::Error("IBattlePassTask: Couldn't load icon config " + _iconConfig.AssetGuid() + " for " + _uid);
  co_return config;
}

void BaseBattlePassTask::OnUpdateTime(int64_t start, int64_t end) {
  _startTime = start;
  _endTime = end;
  PublishUpdate(false);
}

void BaseBattlePassTask::OnComplete() {
  // Only a waiting task can be completed, so a repeated call neither changes the state nor
  // publishes again.
  if (_state != BattlePassTaskState::WAITING) return;
  _state = BattlePassTaskState::COMPLETED;
  PublishUpdate(false);
}

// Moves a task out of three states: an obsolete idle one becomes active if it has a goal and none
// otherwise, while failed and closed ones become completed. In other states it returns without a
// message; ignoreModelUpdate holds the message back after a change.
void BaseBattlePassTask::OnFixState(bool ignoreModelUpdate) {
  if (_state == BattlePassTaskState::IDLE_OBSOLETE)
    _state = _requiredCount > 0 ? BattlePassTaskState::ACTIVE : BattlePassTaskState::NONE;
  else if (_state == BattlePassTaskState::FAILED || _state == BattlePassTaskState::CLOSED)
    _state = BattlePassTaskState::COMPLETED;
  else
    return;
  if (!ignoreModelUpdate) PublishUpdate(false);
}

void BaseBattlePassTask::AddScore(int amount) {
  if (!CheatUtility::IsCheatEnabled()) return;
  // Raises the progress count, not the battle pass score; the score follows through Save if the
  // goal is reached.
  _currentCount += amount;
  Save();
}

void BaseBattlePassTask::PublishUpdate(bool gotCompleted) {
  Message::BattlePass::Task::UpdatedSpecific::Publish(Ref<IBattlePassTask>(this), _isDaily, gotCompleted);
}

// Starts the completion check and does not wait for it, so callers must not count on the score
// having been given when this returns.
void BaseBattlePassTask::Save() { CheckCompletion().Forget(); }

// The state turns to waiting before anything is awaited, so that the score is given once however many checks run.
Task<> BaseBattlePassTask::CheckCompletion() {
  bool justCompleted = false;
  bool hasNewRewards = false;
  if (_currentCount >= _requiredCount && _state == BattlePassTaskState::ACTIVE) {
    justCompleted = true;
    // Progress past the goal is cut to it: 12 of 10 becomes 10. This also lets the task pass the
    // comparison below, so that its completion is announced.
    _currentCount = _requiredCount;
    _state = BattlePassTaskState::WAITING;
    const auto season = BattlePassLocation::ActiveSeason();
    // Read before the score is added, since the comparison afterwards tells whether the rewards
    // changed with it.
    const size_t rewardsBefore = season ? season->Rewards().size() : 0;
    co_await AddBattlePassScoreCommand(_currentScore).Execute();
    hasNewRewards = season && season->Rewards().size() != rewardsBefore;
  }
  // Unfinished progress is announced here as well. Only a count above the goal stays silent, as
  // when a waiting task at 10 of 10 moves on to 11.
  if (_currentCount <= _requiredCount) {
    PublishUpdate(justCompleted);
    ShowBattlePassNotificationCommand(Ref<IBattlePassTask>(this), _currentCount, _requiredCount, hasNewRewards)
        .Execute()
        .Forget();
  }
}

std::vector<std::string> BaseBattlePassTask::Validate() const {
  std::vector<std::string> problems;
  OnValidate(problems);
  return problems;
}

void BaseBattlePassTask::OnValidate(std::vector<std::string>& problems) const {
  if (_uid.empty()) problems.push_back("BattlePassTask:_uid");
  if (_score <= 0) problems.push_back(_uid + ":_score");
  if (!DynamicIcon() && !AssetReferenceIsValid(_iconConfig)) problems.push_back(_uid + ":_iconConfig");
  ValidateDifficulty(problems);
  // The checks below concern the daily window and the random score factor, which other tasks do
  // not use.
  if (!_isDaily) return;
  if (_tier <= 0) problems.push_back(_uid + ":_tier");
  if (_durationDays <= 0) problems.push_back(_uid + ":_durationDays");
  if (_scoreRandomMin <= 0) problems.push_back(_uid + ":_scoreRandomMin");
  if (_scoreRandomMin > _scoreRandomMax) problems.push_back(_uid + ":_scoreRandomMax");
}

void BaseBattlePassTask::ValidateDifficulty(std::vector<std::string>& problems) const {
  // The divider matters only without a fixed count, since the goal is then a division by it;
  // values close to zero are refused along with zero.
  if (std::abs(_difficultyDivider) <= 0.01f && _count <= 0) problems.push_back(_uid + ":_difficultyDivider || _count");
}

bool BaseBattlePassTask::TryDeserialize(const Json& record) {
  if (!record.IsObject()) return true;
  // Unlike the fields below, a state that is present but not a string is reset to empty instead of
  // being kept.
  if (const Json* state = record.Find(STATE_KEY)) _state = state->IsString() ? state->String() : std::string();
  ReadIf(record, COUNTER_KEY, _currentCount);
  ReadIf(record, NUMBER_KEY, _requiredCount);
  ReadIf(record, SCORE_KEY, _currentScore);
  ReadIf(record, SEEN_KEY, _seen);
  ReadIf(record, START_TIME_KEY, _startTime);
  ReadIf(record, END_TIME_KEY, _endTime);
  return true;
}

bool BaseBattlePassTask::TrySerialize(Json& record) const {
  record.Set(STATE_KEY, _state);
  record.Set(COUNTER_KEY, _currentCount);
  record.Set(NUMBER_KEY, _requiredCount);
  record.Set(SCORE_KEY, _currentScore);
  record.Set(SEEN_KEY, _seen);
  record.Set(START_TIME_KEY, _startTime);
  record.Set(END_TIME_KEY, _endTime);
  return true;
}

// Consumable tasks.

Task<> BaseBattlePassConsumableTask::OnActivate(int64_t start, int64_t end) {
  // Must come before the base activation, which asks for the difficulty divider and so needs the
  // consumable to be known.
  _consumable = co_await GetConsumable();
  co_await BaseBattlePassTask::OnActivate(start, end);
}

// A value in diamonds: the goal is as many units as are worth that many, unless the content gives a divider.
Task<double> BaseBattlePassConsumableTask::GetDifficultyDivider() {
  if (DifficultyDivider() > 0) co_return DifficultyDivider();
  // Without a consumable or its config the divider is 1, so the difficulty itself serves as the
  // number of units, before the other adjustments.
  if (!_consumable) co_return 1.0;
  const auto config = co_await ConsumableUtility::TryGetConsumableConfigByUid(*_consumable);
  if (!config) co_return 1.0;
  const auto discounts = Session::Provider::TryGet<IBeginnerDiscountProvider>();
  const float discount =
      discounts ? discounts->GetConsumableDiscountByType(*_consumable, BeginnerDiscountType::BattlePassTaskDifficulty)
                : 0.0f;
  // The price of one unit, less the discount if a provider is there. At 5 diamonds a unit, a
  // difficulty of 100 asks for 20 units when the additional divider is 1.
  co_return static_cast<double>(config->GetDiamondPrice(1, discount));
}

Task<Ref<BaseConfig>> BaseBattlePassConsumableTask::GetIconConfig() {
  // The consumable's own config supplies the icon, so the configured icon reference plays no part
  // here.
  if (!_consumable) co_return nullptr;
  co_return As<BaseConfig>(co_await ConsumableUtility::TryGetConsumableConfigByUid(*_consumable));
}

bool BaseBattlePassConsumableTask::TryDeserialize(const Json& record) {
  BaseBattlePassTask::TryDeserialize(record);
  // An absent key keeps the current consumable, while a value that is not a string clears it. That
  // matches the writer, which stores null when there is none.
  if (const Json* value = record.IsObject() ? record.Find(CONSUMABLE_KEY) : nullptr)
    _consumable = value->IsString() ? std::optional<std::string>(value->String()) : std::nullopt;
  return true;
}

bool BaseBattlePassConsumableTask::TrySerialize(Json& record) const {
  BaseBattlePassTask::TrySerialize(record);
  record.Set(CONSUMABLE_KEY, _consumable ? Json(*_consumable) : Json());
  return true;
}

REGISTER_STORED(BaseBattlePassTask);
REGISTER_STORED(BaseBattlePassConsumableTask);

}  // namespace Tidewell
