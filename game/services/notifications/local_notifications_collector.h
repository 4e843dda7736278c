#pragma once

#include <set>
#include <vector>

#include "base/containers/ordered_map.h"
#include "base/time/date_time.h"
#include "game/services/notifications/local_notification_model.h"

namespace Tidewell {

class LocalNotificationsPrefsCache;

using NotificationCandidates = std::vector<Ref<LocalNotificationModel>>;
using NotificationSchedules = std::vector<LocalNotificationSchedule>;

// The days and hours of the device's clock, as seconds from one moment. Day 0 is the day of that moment.
class LocalDays {
public:
  static constexpr int64_t Hour = 3600;
  static constexpr int64_t Day = 24 * Hour;

  static LocalDays FromNow();

  explicit LocalDays(int64_t sinceMidnight) : _sinceMidnight(sinceMidnight) {}

  int64_t DayOf(int64_t time) const { return (_sinceMidnight + time) / Day; }
  int64_t TimeOfDay(int64_t time) const { return (_sinceMidnight + time) % Day; }
  // What has passed of those hours is cut off.
  RangeData Window(int64_t day, const RangeData& hours) const;
  int64_t EndOf(int64_t day) const { return (day + 1) * Day - _sinceMidnight - 1; }

private:
  int64_t _sinceMidnight;
};

namespace LocalNotificationsBuilder {

void FillReturnVisitNotifications(NotificationCandidates& candidates, const LocalDays& days);

}  // namespace LocalNotificationsBuilder

// Places notifications in the waking hours. In the first three days it allows only a few, in the hours when people
// play.
class LocalNotificationsCollector {
public:
  LocalNotificationsCollector(Ref<LocalNotificationsPrefsCache> cache, LocalDays days)
      : _cache(std::move(cache)), _days(days) {}

  NotificationSchedules GetAllNotifications() const;
  NotificationSchedules Schedule(NotificationCandidates candidates) const;

private:
  using SchedulePack = OrderedMap<int64_t, NotificationSchedules>;

  void FilterInvalidNotifications(NotificationCandidates& candidates) const;
  // Null for one that passes.
  const char* ReasonToDrop(const LocalNotificationModel& candidate) const;
  SchedulePack FillNotificationsSchedulePack(const NotificationCandidates& candidates) const;
  static void CheckForDistribution(NotificationSchedules& schedules, std::set<std::string>& distributedIds);
  NotificationSchedules PlaceInHotHours(int64_t day, NotificationSchedules pending) const;
  bool PlaceBest(int64_t day, const RangeData& hours, int pass, NotificationSchedules& pending,
                 NotificationSchedules& placed) const;

  Ref<LocalNotificationsPrefsCache> _cache;
  LocalDays _days;
};

}  // namespace Tidewell
