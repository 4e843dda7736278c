/*
 * Checks when local notifications are planned, moved out of the night, counted and cancelled, all
 * on a shifted device clock. The manager reacts to the game pausing and resuming, while the
 * collector picks among candidates and shares a cache of what has been shown.
 */
#include "engine/device/device_info.h"
#include "engine/loop/time.h"
#include "engine/mobile/local_notifications.h"
#include "game/services/notifications/local_notifications_collector.h"
#include "game/services/notifications/local_notifications_prefs_cache.h"
#include "game/services/notifications/notifications_manager.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

class NotificationsTest : public EngineTest {
protected:
  static void SetLocalTime(TimeSpan timeOfDay) {
    DeviceInfo::Current().UtcOffset = 2h;
    // Moves the clock by the gap between now and the wanted local time, two hours ahead of UTC.
    // For 12h at 08:30 UTC the target is 10:00 UTC, a shift of an hour and a half.
    Time::ShiftDeviceClock(Time::DeviceNow().Date() + timeOfDay - 2h - Time::DeviceNow());
  }
};

TEST_F(NotificationsTest, LeavingSchedulesTheReturnVisitsOnceAndComingBackCancelsThem) {
  SetLocalTime(12h);
  const auto manager = New<NotificationsManager>();
  manager->Start(true);
  manager->OnApplicationPaused(true);
  // A second pause without a return must not plan the visits again: five stay pending, not ten.
  manager->OnApplicationPaused(true);

  const auto& pending = LocalNotifications::Current().Pending;
  ASSERT_EQ(pending.size(), 5u);
  // From noon, a delay of 4 days and 6 hours falls at 18:00 local time.
  EXPECT_EQ(pending[0].Delay, Days(4) + 6h);
  EXPECT_EQ(pending[4].Delay, Days(59) + 6h);
  EXPECT_EQ(pending[0].CallbackData, ":ReturnInGame");

  manager->OnApplicationPaused(false);
  EXPECT_TRUE(pending.empty());
}

TEST_F(NotificationsTest, TimesInTheNightMoveToTheMorning) {
  // At local midnight a delay equals the time of day it lands on, which makes the cases easy to
  // read. 5:37 moves to 8:37 and 23:15 to 8:15 the next morning (32h 15min), so the minutes are
  // kept.
  SetLocalTime(0h);
  EXPECT_EQ(NotificationsManager::CorrectDelay(5h + 37min), 8h + 37min);
  EXPECT_EQ(NotificationsManager::CorrectDelay(22h + 59min), 22h + 59min);
  EXPECT_EQ(NotificationsManager::CorrectDelay(23h + 15min), 32h + 15min);
}

TEST_F(NotificationsTest, TodayHasRoomForTheBestOneAndANightHasNone) {
  constexpr int64_t hour = LocalDays::Hour;
  const auto candidate = [](const char* id, RangeData window, int priority) {
    return New<LocalNotificationModel>(id, LocalNotificationType::DailyGift, window, priority);
  };
  const LocalNotificationsCollector collector(New<LocalNotificationsPrefsCache>(), LocalDays(10 * hour));
  // Windows count from now, 10:00. The smaller priority number wins, so "best" beats "plain".
  // "night" has the smallest, but its window opens at 24:00 and it is left out.
  const auto schedules =
      collector.Schedule({candidate("plain", {hour, 9 * hour}, 2), candidate("best", {hour, 9 * hour}, 1),
                          candidate("night", {14 * hour, 16 * hour}, 0)});
  ASSERT_EQ(schedules.size(), 1u);
  EXPECT_EQ(schedules[0].Model->Id, "best");
  EXPECT_EQ(schedules[0].ScheduledTime, 2 * hour);
}

TEST_F(NotificationsTest, AnOpenEndedOneIsPlacedAndEachOneDueWhileAwayCountsOnce) {
  constexpr int64_t hour = LocalDays::Hour;
  const auto cache = New<LocalNotificationsPrefsCache>();
  const LocalNotificationsCollector collector(cache, LocalDays(10 * hour));
  // An end of -1 means that the window never closes.
  const auto open =
      New<LocalNotificationModel>("open", LocalNotificationType::LiveRestored, RangeData(21 * hour, -1), 1);
  const auto schedules = collector.Schedule({open});
  ASSERT_FALSE(schedules.empty());
  EXPECT_EQ(schedules[0].Model->Id, "open");

  for (int away = 1; away <= 2; ++away) {
    cache->AddSchedule("gift", 10);
    // The schedule is due after 10 seconds and the clock jumps 20, so each update finds exactly
    // one new showing.
    Time::ShiftDeviceClock(20s);
    cache->OnUpdate();
    EXPECT_EQ(cache->GetShowAmount("gift"), away);
  }
  EXPECT_TRUE(cache->IsAlreadyShownToday("gift"));
  // Planning alone is no showing: "open" went through the same cache but was never counted.
  EXPECT_EQ(cache->GetShowAmount("open"), 0);
}

}  // namespace
}  // namespace Tidewell
