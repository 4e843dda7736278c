#pragma once

#include <exception>
#include <functional>
#include <string_view>

namespace Tidewell {

// Where every diagnostic line of the process ends up. Safe to write to from any thread.
class Console {
public:
  enum class Severity { Info, Warning, Error };
  using Sink = std::function<void(Severity, std::string_view)>;

  static void Info(std::string_view line) { Write(Severity::Info, line); }
  static void Warning(std::string_view line) { Write(Severity::Warning, line); }
  static void Error(std::string_view line) { Write(Severity::Error, line); }
  static void Write(Severity severity, std::string_view line);

  // For a failure that nobody is left to catch: a forgotten task's, a frame hook's. Cancellations pass in silence.
  static void ReportUnobserved(const std::exception_ptr& error);

  // Replaces the sink and returns the one before. Without a sink, lines go to standard error.
  static Sink SetSink(Sink sink);
};

// Runs `action`, and reports instead of passing on what it throws.
template <class Action>
void RunReporting(Action&& action) noexcept {
  try {
    action();
  } catch (...) {
    Console::ReportUnobserved(std::current_exception());
  }
}

}  // namespace Tidewell
