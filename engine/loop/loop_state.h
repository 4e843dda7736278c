#pragma once

#include <array>

#include "engine/loop/engine.h"
#include "engine/loop/loop.h"

namespace Tidewell {

// The clocks and hooks behind Time and Loop.
struct LoopState final : EngineModule {
  // The engine's own work in a stage comes before or after the game's.
  static constexpr int WaitsPriority = 2000;
  static constexpr int StartHooksPriority = 1000;
  static constexpr int DestructionPriority = -1000;

  void Advance(TimeSpan elapsed);
  void RunFrame();

  std::array<Event<>, static_cast<size_t>(Stage::EndOfFrame) + 1> Stages;
  Event<bool> Paused;
  Event<bool> Focused;
  Event<> Quitting;

  int64_t FrameCount = 0;
  TimeSpan GameTime{};
  TimeSpan RealTime{};
  TimeSpan Delta{};
  TimeSpan UnscaledDelta{};
  TimeSpan FixedTimeOwed{};
  TimeSpan DeviceClockShift{};
  TimeSpan FixedDelta = 20ms;
  TimeSpan MaximumDelta = 333ms;
  float TimeScale = 1;
  int TargetFrameRate = 60;
};

}  // namespace Tidewell
