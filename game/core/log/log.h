#pragma once

#include <exception>
#include <string_view>

#include "base/diagnostics/errors.h"
#include "base/object/enum.h"

namespace Tidewell {

enum class LogType { Info = 2, Warning = 4, Error = 8, Exception = 16 };
ENUM_NAMES(LogType, Info, Warning, Error, Exception);
ENUM_FLAGS(LogType);

enum class LogTag {
  Default = 1,
  Common = 2,
  Commands = 4,
  Network = 8,
  Editor = 16,
  Quests = 32,
  Analytic = 64,
  Assets = 128,
  Input = 256,
  Time = 512,
  Process = 1024,
};
ENUM_NAMES(LogTag, Default, Common, Commands, Network, Editor, Quests, Analytic, Assets, Input, Time, Process);
ENUM_FLAGS(LogTag);

// The levels and the tags that may reach the console.
struct LogFlags {
  LogType Type;
  LogTag TagMask;
};

// The game's one logger. A line reads "[Error (Network)] Timeout". Until there are settings, every line is written.
class Log {
public:
  static void UpdateSettings(LogFlags flags);

  static void Info(std::string_view message, LogTag tag = LogTag::Default) { Write(LogType::Info, message, tag); }
  static void Warning(std::string_view message, LogTag tag = LogTag::Default) { Write(LogType::Warning, message, tag); }
  static void Error(std::string_view message, LogTag tag = LogTag::Default) { Write(LogType::Error, message, tag); }
  static void Exception(const std::exception& error, LogTag tag = LogTag::Default);
  static void Exception(const std::exception_ptr& error, LogTag tag = LogTag::Default);

  // Whether a line of this level and tag reaches the console: a line that is dear to build is built only then.
  static bool IsEnabled(LogType type, LogTag tag = LogTag::Default);

private:
  static void Write(LogType type, std::string_view message, LogTag tag);
};

void LogUnknownArgumentError(std::string_view argumentName, std::string_view argument);
void LogNotFoundError(std::string_view argumentName, std::string_view argument);

}  // namespace Tidewell
