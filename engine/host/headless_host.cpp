/*
 * Drives an engine without a window by choosing how far each frame moves the clocks. Whether
 * _lastFrame is set decides the mode: empty, the lengths are computed and nothing sleeps; set,
 * each frame waits for its turn and reports the time that really passed.
 */
#include "engine/host/headless_host.h"

#include <algorithm>
#include <thread>

#include "engine/host/exit_delay.h"
#include "engine/loop/time.h"
#include "engine/render/screen.h"

namespace Tidewell {

namespace {

HeadlessHost* Running = nullptr;

}  // namespace

HeadlessHost::HeadlessHost(const Options& options)
    : _engine({.DataFolder = options.DataFolder, .RandomSeed = options.RandomSeed, .VirtualStart = options.Start}) {
  Screen::SetSize(options.ScreenSize);
  if (!options.Start) _lastFrame = std::chrono::steady_clock::now();
  Running = this;
}

HeadlessHost::~HeadlessHost() {
  // A later host may have taken the place already, and must keep it.
  if (Running == this) Running = nullptr;
}

HeadlessHost* HeadlessHost::Current() { return Running; }

TimeSpan HeadlessHost::NextFrameLength() {
  if (!_lastFrame) return FrameLength;
  std::this_thread::sleep_until(*_lastFrame +
                                std::chrono::duration_cast<std::chrono::steady_clock::duration>(FrameLength));
  const auto now = std::chrono::steady_clock::now();
  const TimeSpan elapsed = std::chrono::duration_cast<TimeSpan>(now - *_lastFrame);
  _lastFrame = now;
  return elapsed;
}

void HeadlessHost::Step(int frames) {
  for (; frames > 0; --frames) _engine.Step(NextFrameLength());
}

void HeadlessHost::StepBy(TimeSpan length) { _engine.Step(_lastFrame ? NextFrameLength() : length); }

void HeadlessHost::RunFor(TimeSpan duration) {
  const TimeSpan start = Time::RealTime();
  // What is left is read back from the clock, because a real frame may take longer than was asked.
  for (TimeSpan left = duration; left > TimeSpan::zero(); left = start + duration - Time::RealTime())
    _engine.Step(_lastFrame ? NextFrameLength() : LongWaitFrame(duration - left, left));
}

bool HeadlessHost::RunUntil(const std::function<bool()>& condition, TimeSpan limit) {
  // The condition is tested before the limit, so one that already holds succeeds without a frame,
  // even with a limit of zero.
  for (const TimeSpan end = Time::RealTime() + limit; !condition(); Step())
    if (Time::RealTime() >= end) return false;
  return true;
}

TimeSpan LongWaitFrame(TimeSpan elapsed, TimeSpan left, TimeSpan shortest) {
  // Each frame a twentieth of the way to the nearer end: some two hundred frames between a minute and an hour.
  const TimeSpan nearer = std::min(elapsed, left) - 1min;
  // With 11 minutes gone and 49 left, nearer is 10 minutes and the frame 30 seconds. Near an end
  // the quotient is negative and `shortest` applies. The inner max keeps the upper bound from
  // falling below the lower, which clamp does not allow.
  return std::clamp<TimeSpan>(nearer / 20, shortest, std::max<TimeSpan>(shortest, 1min));
}

void HeadlessHost::Quit() {
  RunExit([this] { Step(); });
}

}  // namespace Tidewell
