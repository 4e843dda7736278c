#pragma once

#include "base/stored/asset.h"
#include "base/stored/stored.h"
#include "game/core/log/log.h"

namespace Tidewell {

enum class LogBuild { Debug = 1, Release = 2, Editor = 3 };
ENUM_NAMES(LogBuild, Debug, Release, Editor);

// What one kind of build writes to the console.
class LogOptions {
public:
  LogBuild GetLogBuild() const { return _logBuild; }
  LogFlags GetLogFlags() const { return {_logType, _logTag}; }

private:
  LogBuild _logBuild = LogBuild::Debug;
  LogType _logType{};
  LogTag _logTag{};

  STORED_RECORD(_logBuild, _logType, _logTag);
};

class LogSettingsConfig final : public Asset {
public:
  void ApplySettings() const;

private:
  // The one a tester chose ("logLevel" in the preferences), else Debug.
  static LogBuild GetLogLevel();

  std::vector<LogOptions> _logOptions;

  STORED(LogSettingsConfig, Asset, _logOptions);
};

}  // namespace Tidewell
