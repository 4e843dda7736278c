/*
 * Runs the engine against real time: each turn pumps the window's events, steps the engine by the
 * time since the last reading, shows the frame and sleeps until the next is due. While minimised,
 * a polling loop replaces the frames and only real time moves on. Both loops end on a signal or a
 * quit request, after which the exit frames run.
 */
#include "engine/host/window_host.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <ctime>
#include <random>
#include <thread>
#include <utility>

#include "engine/device/platform.h"
#include "engine/host/exit_delay.h"
#include "engine/loop/time.h"
#include "engine/render/screen.h"
#include "engine/sdl/sdl_audio_output.h"

namespace Tidewell {
namespace {

// At namespace scope so that the signal handler captures nothing, as std::signal takes a plain
// function pointer.
std::atomic<bool> wasSignalled = false;

bool IsAskedToQuit() { return wasSignalled || Engine::Current().IsQuitRequested(); }

// Unlike the steady clock, it runs on while the machine sleeps.
TimeSpan TimeSinceBoot() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

}  // namespace

WindowHost::WindowHost(const Options& options)
    : _window(options.Title, options.Size),
      _engine(
          {.DataFolder = options.DataFolder, .RandomSeed = std::random_device()(), .ClockShift = options.ClockShift}),
      _lastReading(TimeSinceBoot()) {
  for (const int signal : {SIGINT, SIGTERM})
    std::signal(signal, [](int) {
      wasSignalled = true;
      SdlWindow::EndMessageBoxes();
    });
  Platform::SetDesktop(_window.Desktop());
  Screen::SetDpi(_window.Dpi());
  _window.PumpEvents();
}

void WindowHost::Run() {
  Audio::SetOutput(OpenSdlAudioOutput());
  while (!IsAskedToQuit()) {
    RunFrame();
    if (_window.IsMinimized()) WaitWhileMinimized();
  }
  RunExit([this] { RunFrame(); });
}

void WindowHost::RunFrame() {
  _window.PumpEvents();
  _engine.Step(TakeElapsed());
  if (!_window.IsMinimized()) _window.ShowFrame();
  WaitForNextFrame();
}

void WindowHost::WaitWhileMinimized() {
  _engine.SetPaused(true);
  while (_window.IsMinimized() && !IsAskedToQuit()) {
    std::this_thread::sleep_for(50ms);
    // Taking the time at each poll keeps the first frame after the window returns short, instead
    // of covering the whole absence.
    _engine.Suspend(TakeElapsed());
    _window.PumpEvents();
  }
  // When quitting from here the game stays paused through its exit frames.
  if (!IsAskedToQuit()) _engine.SetPaused(false);
}

// A late frame is not made up for.
void WindowHost::WaitForNextFrame() {
  const int framesPerSecond = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
  // At 60 frames a second the next is due about 16.7 ms after the last was; if this one took 40
  // ms, the present wins and no burst of frames follows.
  _nextFrame = std::max(_nextFrame + std::chrono::nanoseconds(1s) / framesPerSecond, std::chrono::steady_clock::now());
  std::this_thread::sleep_until(_nextFrame);
}

TimeSpan WindowHost::TakeElapsed() {
  const TimeSpan now = TimeSinceBoot();
  return now - std::exchange(_lastReading, now);
}

}  // namespace Tidewell
