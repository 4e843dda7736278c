#pragma once

#include <string>

#include "base/time/date_time.h"

namespace Tidewell {

// A farm that a journey played on its virtual clock, kept for the window: the data folder notes how far the game's
// calendar stood from the machine's when it was left, so that the window opens it at that time and runs on from
// there, as the journey would have.
namespace KeptClock {

inline constexpr char FileName[] = "kept_clock.json";

void Write(const std::string& dataFolder, DateTime gameNow);

// Nothing when the folder holds no note; a note that cannot be read is a FormatError.
TimeSpan Read(const std::string& dataFolder);

}  // namespace KeptClock
}  // namespace Tidewell
