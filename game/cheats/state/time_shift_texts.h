#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/math/color.h"
#include "base/time/date_time.h"

namespace Tidewell {

// What the time shift popup reads from its four fields and how it shows the result.
namespace TimeShiftTexts {

// Days, hours, minutes and seconds as one count of seconds. A field that is no 32-bit integer counts 0; any field
// may be negative or beyond its natural range.
int64_t TypedLapse(std::string_view days, std::string_view hours, std::string_view minutes, std::string_view seconds);

// A lapse as days, hours, minutes and seconds, each with the lapse's sign.
std::array<int64_t, 4> SplitLapse(int64_t lapse);

struct ShiftLook {
  Color TextColor;
  bool CanApply = false;
  bool CanApplyAndReload = false;
};

// Ahead: green, both buttons; behind: red, only the restart; unchanged: white, neither.
ShiftLook Compare(int64_t current, int64_t typed);

std::string DateTimeText(DateTime local);

}  // namespace TimeShiftTexts

}  // namespace Tidewell
