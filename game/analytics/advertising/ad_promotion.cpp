/*
 * Decides who may be offered an ad, in which time window and how often, from a config, one of its
 * intervals and the saved state of its rules group. A config matches by placement and audience,
 * then yields a window; AdPromotion joins both with the state. In an availability check
 * CheckAndDropCounters comes first, because IsAlive and CanStartByTime read the counts and times
 * that it corrects, and Start comes last, because it overwrites them.
 */
#include "game/analytics/advertising/ad_promotion.h"

#include <algorithm>

#include "engine/device/device_info.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/nodes/condition_checks.h"

namespace Tidewell {

bool AdIntervalConfig::IsMatch(uint32_t now, DateTime date) const {
  if (!IsMatch(now)) return false;
  if (!_checkDays || _daysOfWeek.empty()) return true;
  const auto day = static_cast<size_t>(date.DayOfWeek());
  // A day past the end of a short list is allowed: with five entries, Friday (5) and Saturday (6)
  // pass.
  return day >= _daysOfWeek.size() || _daysOfWeek.at(day);
}

bool AdPromotionalConfig::IsMatch(AdPlacementType placement, int level, AdCohorts cohort,
                                  uint32_t realMoneySpent) const {
  if (!IsMatch(placement)) return false;
  if (!_simpleConditions) return true;
  const AdPromotionalConditions& conditions = *_simpleConditions;
  return level >= conditions.Level && std::ranges::find(conditions.Cohorts, cohort) != conditions.Cohorts.end() &&
         (realMoneySpent == 0 || !conditions.NeverPaid);
}

Ref<AdIntervalConfig> AdPromotionalConfig::TryGetInterval(uint32_t now, DateTime date) const {
  // Where windows overlap, the first in configured order wins.
  for (const auto& interval : _intervals)
    if (interval && interval->IsMatch(now, date)) return interval;
  return nullptr;
}

Task<bool> AdPromotionalConfig::CheckAdvancedConditions() const {
  if (_advancedConditions.empty()) co_return true;
  const std::optional<CheckResult> result = co_await ConditionExtensions::CheckAll(_advancedConditions, true);
  co_return result && result->Result;
}

std::vector<AssetUid> AdPromotionalConfig::GetAssets() const {
  std::vector<AssetUid> assets = AssetsOf(_triggers);
  AppendAssetsOf(assets, _advancedConditions);
  return assets;
}

REGISTER_STORED(AdIntervalConfig);
REGISTER_STORED(AdPromotionalConditions);
REGISTER_STORED(AdPromotionalConfig);
REGISTER_STORED(AdPromotionalCafeteriaConfig);

namespace {

// A start at 100 counts as late as 104, not at 105. One later than now wraps to a huge difference
// and does not count.
bool StartedLately(uint32_t lastStarted, uint32_t now) { return lastStarted == 0 || now - lastStarted < 5; }

}  // namespace

AdPromotion::AdPromotion(Ref<AdPromotionalConfig> config, Ref<AdIntervalConfig> interval,
                         Ref<AdPromotionalStateModel> state, uint32_t now)
    : _config(std::move(config)), _interval(std::move(interval)), _state(std::move(state)) {
  UpdateFirstTimeStarted(now);
}

void AdPromotion::UpdateFirstTimeStarted(uint32_t now) {
  _isFirstTimeStarted = StartedLately(_state->LastStartedTime, now);
}

bool AdPromotion::NeedRestartInterrupted() const {
  const auto& conditions = _config->SimpleConditions();
  return _state->State == AdPromotionalState::Interrupted && conditions && conditions->RestartIfInterrupted;
}

void AdPromotion::CheckAndDropCounters(DateTime localNow) {
  AdPromotionalStateModel& state = *_state;
  // An interrupted ad that is to start again gives its count back. The window and the day are judged by the start
  // that it had, which is forgotten only afterwards: judging them by no start would drop the day's limit.
  const bool restarts = NeedRestartInterrupted();
  const auto dropTimes = [&] {
    if (!restarts) return;
    // Counts of 2 today and 5 in all become 1 and 4. The zeroed start makes IsAlive fail, while
    // the state stays Interrupted, so CanStartByTime lets the ad begin anew.
    state.DayCount = std::max(0, state.DayCount - 1);
    state.ShowedCount = std::max(0, state.ShowedCount - 1);
    state.LastStartedTime = 0;
    state.LastActivatedTime = 0;
  };
  if (state.DayCount == 0 && state.ShowedCount == 0) return dropTimes();
  // The last start lies outside the current window, so both counts belong to an earlier one.
  if (!_interval->IsMatch(state.LastStartedTime)) {
    state.DayCount = 0;
    state.ShowedCount = 0;
    return dropTimes();
  }
  const DateTime::Calendar started =
      (DateTime::FromUnixSeconds(state.LastStartedTime) + DeviceInfo::Current().UtcOffset).ToCalendar();
  const DateTime::Calendar today = localNow.ToCalendar();
  if (started.Day != today.Day || started.Month != today.Month || started.Year != today.Year) state.DayCount = 0;
  dropTimes();
}

bool AdPromotion::IsAlive(uint32_t now) const {
  const AdPromotionalStateModel& state = *_state;
  if (state.State == AdPromotionalState::Seen || state.State == AdPromotionalState::Stopped) return false;
  if (state.LastStartedTime == 0) return false;
  const uint32_t duration = _interval->Duration();
  // The sum is taken in 64 bits so that it cannot wrap. Activated at 1000 with a duration of 60,
  // the promotion lives through 1059; without an activation this clock does not run.
  if (duration != 0 && state.LastActivatedTime != 0 && now >= uint64_t{state.LastActivatedTime} + duration)
    return false;
  const auto& conditions = _config->SimpleConditions();
  return !(state.State == AdPromotionalState::Interrupted && conditions && conditions->BreakIfInterrupted);
}

bool AdPromotion::CanStartByTime(uint32_t now) const {
  if (NeedRestartInterrupted()) return true;
  const AdPromotionalStateModel& state = *_state;
  const uint32_t next = state.LastActivatedTime + _interval->Duration() + _interval->Interval();
  // Both limits must leave room, so a limit of 0 allows no start. Activated at 1000, with a
  // duration of 60 and an interval of 300, the next start is due at 1360.
  return int64_t{state.ShowedCount} < int64_t{_interval->Repeat()} &&
         int64_t{state.DayCount} < int64_t{_interval->RepeatPerDay()} && now >= next;
}

void AdPromotion::Start(uint32_t now) {
  // Has to precede the next line: judged by the new start time, the answer would be true each
  // time.
  UpdateFirstTimeStarted(now);
  _state->LastStartedTime = now;
  _state->LastActivatedTime = _config->AutoActivation() ? now : 0;
  _state->State = AdPromotionalState::Idle;
}

const std::vector<ConsumableAmount>& AdPromotion::GetRewards() {
  // Converted once, on first use; rewards set earlier through SetRewards are kept.
  if (!_rewards) _rewards = ToAmounts(_config->Rewards());
  return *_rewards;
}

}  // namespace Tidewell
