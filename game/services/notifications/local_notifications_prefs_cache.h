#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "base/object/ref.h"

namespace Tidewell {

struct LocalNotificationsPrefsConfig {
  int64_t LastDay = 0;                                    // Days since 1970.
  int64_t LastScheduleTime = 0;                           // Seconds since 1970.
  std::map<std::string, int64_t> ScheduledNotifications;  // From id to delay.
  std::set<std::string> ShowedNotifications;
  std::map<std::string, int> ShowedNotificationsAmount;
};

// Which notifications have gone off. It remembers for as long as the program runs: only an empty text is stored.
class LocalNotificationsPrefsCache final : public virtual Object {
public:
  static constexpr char PrefsKeyID[] = "ostra.localnotifications.config";

  void Save();
  void ClearCurrentDayData();
  void AddSchedule(const std::string& id, int64_t seconds) { _prefsConfig.ScheduledNotifications[id] = seconds; }
  bool IsAlreadyShownToday(const std::string& id) const { return _prefsConfig.ShowedNotifications.contains(id); }
  int GetShowAmount(const std::string& id) const;
  void IncreaseAmount(const std::string& id) { ++_prefsConfig.ShowedNotificationsAmount[id]; }

  // On coming back: whatever was due meanwhile counts as shown.
  void OnUpdate();

private:
  LocalNotificationsPrefsConfig _prefsConfig;
};

}  // namespace Tidewell
