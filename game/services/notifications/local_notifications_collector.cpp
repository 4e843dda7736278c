/*
 * Plans when local notifications go off. Candidates are filtered, cut into the allowed hours of
 * each local day, and gathered by day. On the first three days each id is used once, the best
 * candidates are placed in the hot hours, and the number is capped. Later days keep the start of
 * their range as the time. Times are seconds from now, and LocalDays converts between them and
 * local hours.
 */
#include "game/services/notifications/local_notifications_collector.h"

#include <algorithm>
#include <array>
#include <ranges>

#include "base/diagnostics/console.h"
#include "engine/device/device_info.h"
#include "engine/loop/time.h"
#include "game/services/notifications/local_notifications_prefs_cache.h"

namespace Tidewell {
namespace {

constexpr int64_t FIRST_NOTIFICATION_SHOW_DELAY = 300;
// The step between passes over one hot period: pass 0 schedules at its start, pass 1 half an hour
// later.
constexpr int64_t LOCAL_NOTIFICATION_MIN_INTERVAL_SEC = 1800;
constexpr int64_t FirstDays = 3;

// These are local hours. The quiet ones are the first and last hour of AllowedHours, and the hot
// periods lie between them.
const std::array NoSoundPeriods{RangeData(8, 9), RangeData(21, 22)};
const std::array HotPeriods{RangeData(9, 10), RangeData(12, 14), RangeData(17, 21)};
const RangeData AllowedHours(8, 22);

// Days count from 0, today: one notification today, two tomorrow, three the day after.
size_t GetNotificationsAmountForFirstThreeDays(int64_t day) { return static_cast<size_t>(day) + 1; }

}  // namespace

// Adding the offset before taking the remainder gives seconds since local midnight: 23:30 UTC at
// an offset of one hour is 00:30, so 1800.
LocalDays LocalDays::FromNow() {
  return LocalDays((Time::DeviceNow() + DeviceInfo::Current().UtcOffset).UnixSeconds() % Day);
}

// Hours already past become 0, so a window never starts before now. At 10:00, 8 to 22 today gives
// 0 to 43200; a window wholly past shrinks to 0 and 0.
RangeData LocalDays::Window(int64_t day, const RangeData& hours) const {
  const auto at = [&](int64_t hour) { return std::max<int64_t>(0, day * Day + hour * Hour - _sinceMidnight); };
  return {at(hours.From()), at(hours.To())};
}

void LocalNotificationsBuilder::FillReturnVisitNotifications(NotificationCandidates& candidates,
                                                             const LocalDays& days) {
  for (const int visit : {5, 10, 21, 30, 60}) {
    // Today is day 0, so the fifth day has index 4. At 10:00 its evening starts 4 * 86400 + 8 *
    // 3600 = 374400 seconds from now.
    const RangeData evening = days.Window(visit - 1, {18, 19});
    candidates.push_back(LocalNotificationModel::CreateReturnInGameNotification(evening.From(), evening.To()));
  }
}

NotificationSchedules LocalNotificationsCollector::GetAllNotifications() const {
  NotificationCandidates candidates;
  LocalNotificationsBuilder::FillReturnVisitNotifications(candidates, _days);
  return Schedule(std::move(candidates));
}

NotificationSchedules LocalNotificationsCollector::Schedule(NotificationCandidates candidates) const {
  FilterInvalidNotifications(candidates);
  SchedulePack pack = FillNotificationsSchedulePack(candidates);

  // Shared by the three days, which are taken in order: an id met on one day is removed from the
  // days after it.
  std::set<std::string> distributedIds;
  for (int64_t day = 0; day < FirstDays; ++day) {
    if (!pack.contains(day)) continue;
    CheckForDistribution(pack[day], distributedIds);
    pack[day] = PlaceInHotHours(day, pack[day]);
  }

  NotificationSchedules all;
  for (const auto& [day, schedules] : pack) all.insert(all.end(), schedules.begin(), schedules.end());
  return all;
}

void LocalNotificationsCollector::FilterInvalidNotifications(NotificationCandidates& candidates) const {
  std::erase_if(candidates, [&](const auto& candidate) {
    const char* reason = ReasonToDrop(*candidate);
    if (reason) Console::Info(candidate->ToString() + reason);
    return reason != nullptr;
  });

  // Runs after the drop, so ReasonToDrop still sees open ends. The cut is made in the model
  // itself, and an end of -1 becomes the end of the third day.
  const int64_t limit = _days.EndOf(FirstDays - 1);
  for (const auto& candidate : candidates) {
    RangeData& window = candidate->TimeRangeData;
    if (candidate->ShowInFirstThreeDays) window.SetTo(window.To() < 0 ? limit : std::min(window.To(), limit));
  }
}

// Null means keep. The first test applies to every candidate, the rest only to those bound to the
// first three days; a negative end is open and so never counts as finished.
const char* LocalNotificationsCollector::ReasonToDrop(const LocalNotificationModel& candidate) const {
  const RangeData& window = candidate.TimeRangeData;
  if (window.To() >= 0 && window.To() < FIRST_NOTIFICATION_SHOW_DELAY) return " already finished.";
  if (!candidate.ShowInFirstThreeDays) return nullptr;

  const int64_t limit = _days.EndOf(FirstDays - 1);
  if (limit < window.From()) return " can't show in first 3 days";

  const int64_t start = _days.TimeOfDay(window.From());
  const int64_t length = (window.To() < 0 ? limit : window.To()) - window.From();
  // Hours are counted from the midnight of the starting day and may exceed 24. A window from 6:00
  // to 7:00 gives 6 to 7, misses 8 to 22 and is dropped.
  const RangeData hours(start / LocalDays::Hour, (start + length) / LocalDays::Hour);
  if (!hours.IntersectWithRange(AllowedHours)) return " not in allowed time";
  return _cache->IsAlreadyShownToday(candidate.Id) ? " already shown" : nullptr;
}

auto LocalNotificationsCollector::FillNotificationsSchedulePack(const NotificationCandidates& candidates) const
    -> SchedulePack {
  SchedulePack pack;
  for (const auto& candidate : candidates) {
    RangeData range = candidate->TimeRangeData;
    // Only candidates outside the three-day limit can still be open here; they get two days from
    // their start.
    if (range.To() < 0) range.SetTo(range.From() + 2 * LocalDays::Day);
    // One candidate can yield a part for each day it touches: 20:00 today to 10:00 tomorrow
    // becomes 20 to 22 today and 8 to 10 tomorrow.
    for (int64_t day = _days.DayOf(range.From()); day <= _days.DayOf(range.To()); ++day)
      if (const auto part = _days.Window(day, AllowedHours).GetIntersectionWithRange(range))
        pack[day].push_back({candidate, *part});
  }
  return pack;
}

// Keeps the last of several schedules with one id: erasing keeps the first it meets, hence the
// reversal before, and the one after restores the order. So a, b, a becomes b, a.
void LocalNotificationsCollector::CheckForDistribution(NotificationSchedules& schedules,
                                                       std::set<std::string>& distributedIds) {
  std::ranges::reverse(schedules);
  std::erase_if(schedules, [&](const auto& schedule) { return !distributedIds.insert(schedule.Model->Id).second; });
  std::ranges::reverse(schedules);
}

NotificationSchedules LocalNotificationsCollector::PlaceInHotHours(int64_t day, NotificationSchedules pending) const {
  NotificationSchedules placed;
  // Each pass offers every hot period one more notification. A pick leaves `pending`, so the
  // passes run out; the first pass without a pick ends the loop.
  for (int pass = 0, picked = 1; picked > 0; ++pass) {
    picked = 0;
    for (const RangeData& hours : HotPeriods) picked += PlaceBest(day, hours, pass, pending, placed);
  }
  for (LocalNotificationSchedule& rest : pending) {
    // What fits no hot period goes to the middle of its own range, but no sooner than 300 seconds
    // from now.
    rest.ScheduledTime = std::max(rest.TimeRange.GetCenter(), FIRST_NOTIFICATION_SHOW_DELAY);
    placed.push_back(rest);
  }
  // Hot-hour picks were added first, so the cut takes the leftovers before them.
  placed.resize(std::min(placed.size(), GetNotificationsAmountForFirstThreeDays(day)));
  return placed;
}

bool LocalNotificationsCollector::PlaceBest(int64_t day, const RangeData& hours, int pass,
                                            NotificationSchedules& pending, NotificationSchedules& placed) const {
  const RangeData window = _days.Window(day, hours);
  auto fitting =
      pending | std::views::filter([&](const auto& one) { return one.TimeRange.IntersectWithRange(window); });
  // The lowest Priority wins, and the earlier one in a tie. base() turns the filtered position
  // into one in `pending`, which is its end when nothing fits.
  const auto best = std::ranges::min_element(fitting, {}, [](const auto& one) { return one.Model->Priority; }).base();
  if (best == pending.end()) return false;

  // The whole range is tested, not the chosen time, and the flag belongs to the model, so its
  // other schedules share it.
  for (const RangeData& quiet : NoSoundPeriods)
    if (_days.Window(day, quiet).IntersectWithRange(best->TimeRange)) best->Model->HasSound = false;
  // In the 12 to 14 period pass 1 gives 12:30, unless the model's own window starts later; then
  // that start is used.
  best->ScheduledTime =
      std::max(window.From() + pass * LOCAL_NOTIFICATION_MIN_INTERVAL_SEC, best->Model->TimeRangeData.From());
  placed.push_back(*best);
  pending.erase(best);
  return true;
}

}  // namespace Tidewell
