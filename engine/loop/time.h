#pragma once

#include "base/time/date_time.h"

namespace Tidewell {

// The engine's clocks. They move at the start of a frame and stand still during it.
class Time {
public:
  static int64_t FrameCount();

  // Game time: scaled, and capped for each frame. Deltas are in seconds.
  static TimeSpan GameTime();
  static float DeltaTime();

  // Real time since the engine started, suspensions included.
  static TimeSpan RealTime();
  static float UnscaledDeltaTime();

  // The device's calendar clock, which its owner may have set wrong.
  static DateTime DeviceNow();
  static void ShiftDeviceClock(TimeSpan shift);

  static float TimeScale();
  static void SetTimeScale(float scale);
  static void SetFixedDeltaTime(float seconds);
  static void SetMaximumDeltaTime(float seconds);
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace Tidewell
