#pragma once

#include <string>

#include "base/time/date_time.h"
#include "engine/host/headless_host.h"

namespace Tidewell {

// The moment at which every benchmark's game starts, on the virtual clock. It is the same for every run, so that what
// a run does, and the instructions it counts, do not move with the time of day the bench is started at: a June
// morning, within the content's season, its event islands, battle pass and regatta.
inline DateTime BenchStart() { return DateTime::FromCalendar({.Year = 2026, .Month = 6, .Day = 1, .Hour = 9}); }

// A headless host for a benchmark: a window's size, the fixed seed, and the clock from `BenchStart`.
inline HeadlessHost::Options BenchHost(std::string dataFolder) {
  return {.DataFolder = std::move(dataFolder), .Start = BenchStart()};
}

}  // namespace Tidewell
