/*
 * Turns seconds into 100 ns ticks, rounding before the integer conversion.
 */
#include "base/time/time_span.h"

#include <cmath>

#include "base/math/scalar.h"

namespace Tidewell {

TimeSpan FromSeconds(double seconds) { return TimeSpan(TruncateToInt64(std::nearbyint(seconds * 1e7))); }

}  // namespace Tidewell
