#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "base/math/vector.h"
#include "engine/loop/engine.h"

namespace Tidewell {

// The engine with no window, on a virtual clock and seeded random numbers: a run repeats exactly, and hours pass in
// moments. Without a start it runs on the real clock instead, a frame every sixtieth of a second, as a game that plays
// with others must. Nothing is drawn until SaveScreenshot or CaptureScreen asks.
class HeadlessHost {
public:
  static constexpr TimeSpan FrameLength{166'667};

  struct Options {
    std::string DataFolder;
    Vector2Int ScreenSize{1280, 720};
    uint64_t RandomSeed = 1;
    std::optional<DateTime> Start = DateTime::FromCalendar({.Year = 2026, .Month = 6, .Day = 1, .Hour = 9});
  };

  explicit HeadlessHost(const Options& options);
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // The host whose engine runs now, if the engine has one.
  static HeadlessHost* Current();

  void Step(int frames = 1);

  // A frame that advances the clocks by `length`; on the real clock, by the time it took, a frame's length at least.
  void StepBy(TimeSpan length);

  // In frames of `LongWaitFrame`.
  void RunFor(TimeSpan duration);

  // False when the condition has not come to hold within the limit.
  bool RunUntil(const std::function<bool()>& condition, TimeSpan limit);

  // Does what closing the window does: raises the quit hook, and runs on for whatever delays the exit.
  void Quit();

private:
  // What the next frame advances the clocks by: a frame's length, or on the real clock the time since the last one.
  TimeSpan NextFrameLength();

  Engine _engine;
  std::optional<std::chrono::steady_clock::time_point> _lastFrame;  // Only on the real clock.
};

// The next frame of a long wait on the virtual clock, `elapsed` into it with `left` to go. Within a minute of either
// end a frame has the usual length, so that what the steps around the wait set going runs as on a device; further in,
// frames grow with the distance to the nearer end, up to a minute each. Timers and real-time delays fall due in any
// frame, so a long frame misses none; what counts frames or game time (which each frame caps) runs as on a slow device.
TimeSpan LongWaitFrame(TimeSpan elapsed, TimeSpan left, TimeSpan shortest = HeadlessHost::FrameLength);

}  // namespace Tidewell
