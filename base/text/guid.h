#pragma once

#include <string>

namespace Tidewell {

// A new random GUID in its usual text form: 32 lower-case hex digits in groups of 8, 4, 4, 4 and 12. It comes from
// the system's randomness, never from a seeded sequence.
std::string NewGuidText();

}  // namespace Tidewell
