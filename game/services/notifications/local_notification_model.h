#pragma once

#include <string>

#include "base/object/enum.h"
#include "base/object/ref.h"
#include "game/core/math/range_data.h"

namespace Tidewell {

enum class LocalNotificationType { ReturnInGame, LiveRestored, DailyGift };
ENUM_NAMES(LocalNotificationType, ReturnInGame, LiveRestored, DailyGift);

// A reason to call the player back. Its window is in seconds from now, and an end of -1 is open.
class LocalNotificationModel final : public virtual Object {
public:
  LocalNotificationModel(std::string id, LocalNotificationType type, RangeData timeRange, int priority)
      : TimeRangeData(timeRange), Priority(priority), Type(type), Id(std::move(id)) {}

  static Ref<LocalNotificationModel> CreateLiveRestoreNotification(int priority, int64_t start, int64_t finish);
  static Ref<LocalNotificationModel> CreateReturnInGameNotification(int64_t start, int64_t finish);

  std::string GetTitle() const;
  std::string GetDescription() const { return {}; }
  std::string ToString() const;

  RangeData TimeRangeData;
  int Priority;  // The lower, the better.
  LocalNotificationType Type;
  bool HasSound = true;
  std::string Id;
  bool ShowInFirstThreeDays = true;

private:
  std::string _localeTitleId;
};

// When a notification goes off, within the part of its window that lies on one day.
struct LocalNotificationSchedule {
  std::string ToString() const;

  Ref<LocalNotificationModel> Model;
  RangeData TimeRange;
  int64_t ScheduledTime = TimeRange.From();
};

}  // namespace Tidewell
