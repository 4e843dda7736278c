/*
 * Adds up running time over any number of Start and Stop pairs. The destructor stops once more, so
 * the callback also runs at the end of the scope after an explicit Stop.
 */
#include "game/core/time/stopwatch_scope.h"

#include "base/diagnostics/console.h"

namespace Tidewell {

StopwatchScope::StopwatchScope(bool start, std::function<void(float)> onStop) : _onStop(std::move(onStop)) {
  if (start) Start();
}

StopwatchScope::~StopwatchScope() {
  RunReporting([this] { Stop(); });
}

void StopwatchScope::Start() {
  // A second Start while running keeps the first starting point.
  if (!_isRunning) _startedAt = Clock::now();
  _isRunning = true;
}

void StopwatchScope::Stop() {
  // Read before the flag falls, or the current stretch would be lost.
  _elapsedBefore = Elapsed();
  _isRunning = false;
  if (_onStop) _onStop(ElapsedSeconds());
}

void StopwatchScope::Reset() {
  _elapsedBefore = {};
  _isRunning = false;
}

int64_t StopwatchScope::ElapsedMilliseconds() const { return Elapsed() / std::chrono::milliseconds(1); }

StopwatchScope::Clock::duration StopwatchScope::Elapsed() const {
  return _isRunning ? _elapsedBefore + (Clock::now() - _startedAt) : _elapsedBefore;
}

}  // namespace Tidewell
