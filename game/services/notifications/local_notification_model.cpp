/*
 * Makes the two ready kinds of notification, for restored lives and for a return to the game, and
 * words notifications and their schedules for the log. The factories differ in whether the
 * collector's three-day limit applies.
 */
#include "game/services/notifications/local_notification_model.h"

#include "base/text/format.h"
#include "engine/device/device_info.h"
#include "game/core/time/duration_text.h"

namespace Tidewell {
namespace {

// The values are seconds from now, so the log shows a delay and not an hour of the day.
std::string ClockText(int64_t seconds) { return ToTimeStringHMMSS(Seconds(seconds), false); }

}  // namespace

// ShowInFirstThreeDays stays true, so the collector drops this one if it starts after the third
// day, and otherwise cuts its window to end there.
Ref<LocalNotificationModel> LocalNotificationModel::CreateLiveRestoreNotification(int priority, int64_t start,
                                                                                  int64_t finish) {
  return New<LocalNotificationModel>("", LocalNotificationType::LiveRestored, RangeData(start, finish), priority);
}

Ref<LocalNotificationModel> LocalNotificationModel::CreateReturnInGameNotification(int64_t start, int64_t finish) {
  const auto model = New<LocalNotificationModel>("", LocalNotificationType::ReturnInGame, RangeData(start, finish), 1);
  // Exempts the model from the three-day limit, which would otherwise drop a visit planned for day
  // 5 or later.
  model->ShowInFirstThreeDays = false;
  return model;
}

std::string LocalNotificationModel::GetTitle() const {
  return _localeTitleId.empty() ? DeviceInfo::Current().ProductName : "";
}

std::string LocalNotificationModel::ToString() const {
  return Format("local_notification:{},from:{}", Id, ClockText(TimeRangeData.From()));
}

std::string LocalNotificationSchedule::ToString() const {
  return Format("Model:{0}, scheduleTime:{1}, timeRangeFrom:{2}", Model->ToString(), ClockText(ScheduledTime),
                ClockText(TimeRange.From()));
}

}  // namespace Tidewell
