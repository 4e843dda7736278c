#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/time/time_span.h"
#include "game/core/configs/base_config.h"
#include "game/services/notifications/local_notifications_prefs_cache.h"

namespace Tidewell {

class LocalNotificationModel;

class NotificationsSettings final : public BaseConfig {
public:
  const std::string& GetPushServiceId() const { return _pushServiceDevId; }

private:
  std::string _pushServiceDevId;
  std::string _pushServiceProdId;

  STORED(NotificationsSettings, BaseConfig, _pushServiceDevId, _pushServiceProdId);
};

// Schedules the notifications that call the player back when the game is left, and cancels them on the return. It is
// for a host that can deliver them, which starts it and tells it of pauses; the desktop has none.
class NotificationsManager final : public virtual Object {
public:
  static constexpr Hours NOTIFICATION_MIN_HOUR{8};
  static constexpr Hours NOTIFICATION_MAX_HOUR{23};

  void Start(bool localNotificationAvailable);
  bool LocalNotificationAvailable() const { return _localNotificationAvailable; }
  void EnableNotifications(const std::function<void(bool)>& callback) const;
  void OnApplicationPaused(bool paused);

  void ScheduleLocalNotifications();
  void SetScheduleLocalNotification(const LocalNotificationModel& model, TimeSpan delay) const;
  void SetScheduleLocalNotification(const std::string& messageId, TimeSpan delay) const;
  void CheckForOpenLocalNotification() const;
  void ClearAndCancelNotifications() const;

  // Moves a time in the night to the morning, by whole hours.
  static Seconds CorrectDelay(Seconds delay);

private:
  std::optional<bool> _isPaused;
  bool _isStarted = false;
  bool _localNotificationAvailable = false;
  Ref<LocalNotificationsPrefsCache> _localNotificationPrefCache = New<LocalNotificationsPrefsCache>();
};

}  // namespace Tidewell
