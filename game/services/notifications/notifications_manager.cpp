/*
 * Follows the game's pauses. On leaving, it takes a schedule from the collector, hands each entry
 * to the device and notes it in the cache; on the return, it settles the cache and cancels what
 * the device still holds. Pauses are ignored until Start has been called.
 */
#include "game/services/notifications/notifications_manager.h"

#include "base/async/scope_guard.h"
#include "base/diagnostics/console.h"
#include "base/text/format.h"
#include "engine/mobile/local_notifications.h"
#include "game/services/notifications/local_notifications_collector.h"

namespace Tidewell {

REGISTER_STORED(NotificationsSettings);

void NotificationsManager::Start(bool localNotificationAvailable) {
  _isStarted = true;
  _localNotificationAvailable = localNotificationAvailable;
}

void NotificationsManager::EnableNotifications(const std::function<void(bool)>& callback) const {
  try {
    callback(_localNotificationAvailable);
  } catch (const std::exception& error) {
    Console::Error(Format("Notification Permission accept error: {}", error.what()));
  }
}

void NotificationsManager::OnApplicationPaused(bool paused) {
  // _isPaused is empty until a pause or return has been handled, so the first report gets through
  // whichever way it goes; after that a repeated state does nothing.
  if (!_isStarted || _isPaused == paused) return;

  if (!paused) {
    _localNotificationPrefCache->OnUpdate();
    CheckForOpenLocalNotification();
    ClearAndCancelNotifications();
  } else if (_localNotificationAvailable) {
    ScheduleLocalNotifications();
  }
  _isPaused = paused;
}

void NotificationsManager::ScheduleLocalNotifications() {
  // Runs when the scope is left, after the AddSchedule calls, so LastScheduleTime is stamped close
  // to the moment the delays count from.
  const ScopeGuard save([&] { _localNotificationPrefCache->Save(); });
  const auto schedules =
      LocalNotificationsCollector(_localNotificationPrefCache, LocalDays::FromNow()).GetAllNotifications();
  Console::Info(Format("Start Schedule LocalNotification, count:{}", schedules.size()));

  for (const LocalNotificationSchedule& schedule : schedules) {
    const Seconds delay = CorrectDelay(Seconds(schedule.ScheduledTime));
    SetScheduleLocalNotification(*schedule.Model, delay);
    // The corrected delay is noted, not the collector's, because OnUpdate must compare with the
    // time the device was given.
    _localNotificationPrefCache->AddSchedule(schedule.Model->Id, delay.count());
  }
}

void NotificationsManager::SetScheduleLocalNotification(const LocalNotificationModel& model, TimeSpan delay) const {
  if (!_localNotificationAvailable) return;

  LocalNotifications& scheduler = LocalNotifications::Current();
  scheduler.Send({.Id = scheduler.NextId(),
                  .Delay = delay,
                  .Title = model.GetTitle(),
                  .Sound = model.HasSound,
                  .Vibrate = model.HasSound,
                  .LargeIcon = "app_icon",
                  .CallbackData = Format("{}:{}", model.Id, EnumName(model.Type))});
}

void NotificationsManager::SetScheduleLocalNotification(const std::string& messageId, TimeSpan delay) const {
  // A short-lived model lets a bare id take the same way as the others; HasSound turns off the
  // vibration too.
  const auto silent = New<LocalNotificationModel>(messageId, LocalNotificationType::ReturnInGame, RangeData(), 0);
  silent->HasSound = false;
  SetScheduleLocalNotification(*silent, delay);
}

void NotificationsManager::CheckForOpenLocalNotification() const {
  const auto& opened = LocalNotifications::Current().OpenedCallbackData;
  if (_localNotificationAvailable && opened) Console::Info("Android LocalNotification opened: " + *opened);
}

void NotificationsManager::ClearAndCancelNotifications() const {
  Console::Info("ClearAndCancelNotifications");
  if (_localNotificationAvailable) LocalNotifications::Current().CancelAll();
}

Seconds NotificationsManager::CorrectDelay(Seconds delay) {
  const Hours hour(LocalDays::FromNow().TimeOfDay(delay.count()) / LocalDays::Hour);
  // Whole hours are added, so the minutes stay: 02:30 becomes 08:30.
  if (hour < NOTIFICATION_MIN_HOUR) return delay + NOTIFICATION_MIN_HOUR - hour;
  // At 23:30 this adds 24 + 8 - 23 = 9 hours, which gives 08:30 the next morning.
  if (hour >= NOTIFICATION_MAX_HOUR) return delay + Days(1) + NOTIFICATION_MIN_HOUR - hour;
  return delay;
}

}  // namespace Tidewell
