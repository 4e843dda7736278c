/*
 * Picks the log options for the stored build level and makes them the logger's filter. The level
 * is read from the preferences on each call.
 */
#include "game/core/log/log_settings_config.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global_constants.h"

namespace Tidewell {

REGISTER_STORED(LogSettingsConfig);

LogBuild LogSettingsConfig::GetLogLevel() {
  const int stored =
      Preferences::GetInt(Global::Preferences::LOG_LEVEL_PLAYER_PREFS_KEY, static_cast<int>(LogBuild::Debug));
  // A stored number outside 1 to 3, such as 7, would match no LogBuild, so it counts as Debug.
  if (stored < static_cast<int>(LogBuild::Debug) || stored > static_cast<int>(LogBuild::Editor)) return LogBuild::Debug;
  return static_cast<LogBuild>(stored);
}

void LogSettingsConfig::ApplySettings() const {
  // With duplicate entries for one level, the first wins.
  const auto options = std::ranges::find(_logOptions, GetLogLevel(), &LogOptions::GetLogBuild);
  if (options == _logOptions.end())
    throw Error(Format("Not found log build type settings: {0}", EnumName(GetLogLevel())));
  Log::UpdateSettings(options->GetLogFlags());
}

}  // namespace Tidewell
