#pragma once

#include <string>

#include "base/time/time_span.h"
#include "engine/loop/engine.h"
#include "engine/sdl/sdl_window.h"

namespace Tidewell {

// The engine in a resizable window, on the real clock. While the window is minimised the game is paused and no frames
// run. Closing it, SIGINT and SIGTERM all ask to quit.
class WindowHost {
public:
  struct Options {
    std::string Title;
    std::string DataFolder;
    Vector2Int Size{};      // None: 1280x720 where it fits, else the whole of the desktop, whatever its shape.
    TimeSpan ClockShift{};  // See EngineOptions.
  };

  // Throws when there is no display.
  explicit WindowHost(const Options& options);

  // Until the game has quit, and whatever delayed its exit is done.
  void Run();

private:
  void RunFrame();
  void WaitWhileMinimized();
  void WaitForNextFrame();
  TimeSpan TakeElapsed();

  SdlWindow _window;
  Engine _engine;
  TimeSpan _lastReading;
  std::chrono::steady_clock::time_point _nextFrame;
};

}  // namespace Tidewell
