#pragma once

#include "base/math/random.h"

namespace Tidewell {

// The random values of requests. They have a generator of their own, so that traffic never changes the game's luck.
Random& RequestRandom();

}  // namespace Tidewell
