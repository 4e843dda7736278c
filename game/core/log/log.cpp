/*
 * Filters log lines by level and tag and hands those that pass to the console. The public calls
 * end in Write, which asks IsEnabled before it builds the line. The two masks are shared by the
 * whole process and are replaced through UpdateSettings.
 */
#include "game/core/log/log.h"

#include <atomic>

#include "base/diagnostics/console.h"
#include "base/text/format.h"

namespace Tidewell {
namespace {

constexpr LogFlags NoFilter{~LogType{}, ~LogTag{}};

std::atomic<LogType> typeMask = NoFilter.Type;
std::atomic<LogTag> tagMask = NoFilter.TagMask;

Console::Severity SeverityOf(LogType type) {
  // Error and Exception share one severity; the name in the line still tells them apart.
  if (type == LogType::Info) return Console::Severity::Info;
  return type == LogType::Warning ? Console::Severity::Warning : Console::Severity::Error;
}

}  // namespace

void Log::UpdateSettings(LogFlags flags) {
  typeMask = flags.Type;
  tagMask = flags.TagMask;
}

void Log::Exception(const std::exception& error, LogTag tag) { Write(LogType::Exception, error.what(), tag); }

void Log::Exception(const std::exception_ptr& error, LogTag tag) { Write(LogType::Exception, MessageOf(error), tag); }

bool Log::IsEnabled(LogType type, LogTag tag) {
  // A full mask passes whatever the tag's bits are; a narrower one needs a shared bit, so 12
  // admits Network (8) but not Editor (16).
  const bool tagPasses = tagMask == NoFilter.TagMask || HasAnyFlag(tag, tagMask.load());
  return tagPasses && HasAnyFlag(type, typeMask.load());
}

void Log::Write(LogType type, std::string_view message, LogTag tag) {
  if (IsEnabled(type, tag))
    Console::Write(SeverityOf(type), Format("[{} ({})] {}", EnumName(type), EnumName(tag), message));
}

void LogUnknownArgumentError(std::string_view argumentName, std::string_view argument) {
  Log::Error(Format("Unknown argument \"{0}\": \"{1}\"!", argumentName, argument));
}

void LogNotFoundError(std::string_view argumentName, std::string_view argument) {
  Log::Error(Format("Value is not found \"{0}\": \"{1}\"!", argumentName, argument));
}

}  // namespace Tidewell
