#include "game/core/log/log_settings_config.h"

#include <algorithm>

#include "base/text/format.h"

namespace Tidewell {

REGISTER_STORED(LogSettingsConfig);

void LogSettingsConfig::ApplySettings() const {
  const auto options = std::ranges::find(_logOptions, GetLogLevel(), &LogOptions::GetLogBuild);
  if (options == _logOptions.end())
    throw Error(Format("Not found log build type settings: {0}", EnumName(GetLogLevel())));
  Log::UpdateSettings(options->GetLogFlags());
}

}  // namespace Tidewell
