/*
 * Remembers which notifications were scheduled and, on the player's return, turns those whose
 * delay has run out into shown ones. The delays count from LastScheduleTime, which Save stamps, so
 * OnUpdate settles the old entries before its own Save moves that stamp.
 */
#include "game/services/notifications/local_notifications_prefs_cache.h"

#include "base/diagnostics/console.h"
#include "base/text/format.h"
#include "engine/loop/time.h"
#include "engine/storage/preferences.h"

namespace Tidewell {
namespace {

int64_t TodayInUtc() { return Time::DeviceNow().UnixSeconds() / Seconds(Days(1)).count(); }

}  // namespace

void LocalNotificationsPrefsCache::Save() {
  _prefsConfig.LastDay = TodayInUtc();
  _prefsConfig.LastScheduleTime = Time::DeviceNow().UnixSeconds();
  try {
    Preferences::SetString(PrefsKeyID, "");
    Preferences::Save();
  } catch (const std::exception& error) {
    Console::Error(Format("Save LocalNotifications config error: {}", error.what()));
    Preferences::DeleteKey(PrefsKeyID);
    ClearCurrentDayData();
  }
}

void LocalNotificationsPrefsCache::ClearCurrentDayData() {
  _prefsConfig = {.ShowedNotificationsAmount = std::move(_prefsConfig.ShowedNotificationsAmount)};
}

int LocalNotificationsPrefsCache::GetShowAmount(const std::string& id) const {
  const auto amount = _prefsConfig.ShowedNotificationsAmount.find(id);
  return amount == _prefsConfig.ShowedNotificationsAmount.end() ? 0 : amount->second;
}

void LocalNotificationsPrefsCache::OnUpdate() {
  for (const auto& [id, delay] : _prefsConfig.ScheduledNotifications) {
    // Strictly later counts: scheduled at 1000 with a delay of 60, an entry is shown from 1061 on.
    if (_prefsConfig.LastScheduleTime + delay >= Time::DeviceNow().UnixSeconds()) continue;
    IncreaseAmount(id);
    _prefsConfig.ShowedNotifications.insert(id);
  }
  // Comes after the loop, so ids due before a change of UTC day still raise their amounts, which
  // outlive the clearing.
  if (_prefsConfig.LastDay != TodayInUtc()) ClearCurrentDayData();
  _prefsConfig.ScheduledNotifications.clear();
  Save();
}

}  // namespace Tidewell
