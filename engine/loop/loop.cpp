/*
 * Moves the clocks and raises the stages of a frame from the state in LoopState. Engine::Step
 * calls Advance before RunFrame, so all stages of a frame see the same frame times. The Time and
 * Loop calls read or change that state and need a running engine.
 */
#include "engine/loop/loop.h"

#include <algorithm>

#include "engine/loop/loop_state.h"
#include "engine/loop/time.h"

namespace Tidewell {
namespace {

LoopState& TheLoop() { return Engine::CurrentLoop(); }

float InSeconds(TimeSpan span) { return static_cast<float>(TotalSeconds(span)); }

}  // namespace

void LoopState::Advance(TimeSpan elapsed) {
  ++FrameCount;
  RealTime += elapsed;
  UnscaledDelta = elapsed;
  // The cap comes before the scale: with a maximum of 100 ms and a scale of 2, an elapsed 500 ms
  // gives 200 ms, while UnscaledDelta stays 500.
  Delta = FromSeconds(TotalSeconds(std::min(elapsed, MaximumDelta)) * TimeScale);
  GameTime += Delta;
  FixedTimeOwed += Delta;
}

void LoopState::RunFrame() {
  Loop::On(Stage::Input).InvokeReporting();
  // With 50 ms owed and steps of 20 ms, this runs twice and carries 10 ms over to the next frame.
  for (; FixedTimeOwed >= FixedDelta; FixedTimeOwed -= FixedDelta) Loop::On(Stage::FixedFrame).InvokeReporting();
  for (const Stage stage : {Stage::Frame, Stage::Animation, Stage::LateFrame, Stage::Layout, Stage::EndOfFrame})
    Loop::On(stage).InvokeReporting();
}

Event<>& Loop::On(Stage stage) { return TheLoop().Stages.at(static_cast<size_t>(stage)); }
Event<bool>& Loop::OnPause() { return TheLoop().Paused; }
Event<bool>& Loop::OnFocus() { return TheLoop().Focused; }
Event<>& Loop::OnQuit() { return TheLoop().Quitting; }

int64_t Time::FrameCount() { return TheLoop().FrameCount; }
TimeSpan Time::GameTime() { return TheLoop().GameTime; }
float Time::DeltaTime() { return InSeconds(TheLoop().Delta); }
TimeSpan Time::RealTime() { return TheLoop().RealTime; }
float Time::UnscaledDeltaTime() { return InSeconds(TheLoop().UnscaledDelta); }

DateTime Time::DeviceNow() {
  const auto& virtualStart = Engine::Current().Options().VirtualStart;
  // The virtual time stands still within a frame; the system's runs on, and only it takes
  // ClockShift.
  const DateTime now =
      virtualStart ? *virtualStart + RealTime() : DateTime::SystemNow() + Engine::Current().Options().ClockShift;
  return now + TheLoop().DeviceClockShift;
}

void Time::ShiftDeviceClock(TimeSpan shift) { TheLoop().DeviceClockShift += shift; }
float Time::TimeScale() { return TheLoop().TimeScale; }
// Zero stops game time; negative scales become zero, so it never runs backwards.
void Time::SetTimeScale(float scale) { TheLoop().TimeScale = std::max(0.0f, scale); }
// A step of zero would keep the fixed-step loop in RunFrame from ending, hence the floor of 1 ms.
void Time::SetFixedDeltaTime(float seconds) { TheLoop().FixedDelta = std::max<TimeSpan>(FromSeconds(seconds), 1ms); }
void Time::SetMaximumDeltaTime(float seconds) { TheLoop().MaximumDelta = FromSeconds(seconds); }
int Time::TargetFrameRate() { return TheLoop().TargetFrameRate; }
void Time::SetTargetFrameRate(int framesPerSecond) { TheLoop().TargetFrameRate = framesPerSecond; }

}  // namespace Tidewell
