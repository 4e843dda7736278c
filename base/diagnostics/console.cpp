#include "base/diagnostics/console.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "base/diagnostics/errors.h"

namespace Tidewell {
namespace {

struct ConsoleState {
  std::recursive_mutex Mutex;
  Console::Sink Sink;
};

ConsoleState& TheConsole() {
  static auto* const state = new ConsoleState();
  return *state;
}

}  // namespace

void Console::Write(Severity severity, std::string_view line) {
  const std::lock_guard lock(TheConsole().Mutex);
  if (TheConsole().Sink)
    TheConsole().Sink(severity, line);
  else
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Console::ReportUnobserved(const std::exception_ptr& error) {
  if (!IsCancellation(error)) Error("Unobserved error: " + MessageOf(error));
}

Console::Sink Console::SetSink(Sink sink) {
  const std::lock_guard lock(TheConsole().Mutex);
  return std::exchange(TheConsole().Sink, std::move(sink));
}

}  // namespace Tidewell
