#pragma once

#include <cstdint>

#include "base/math/vector.h"

namespace Tidewell {

// A tap on a clan's emblem, wherever it is drawn: the clan house opens that clan's popup, without its buttons when
// `hideButtons` is set. A town without a clan house to open it says so in a line that rises from `at` (a world
// point of the emblem), so that the tap is never lost.
void OpenClanOfEmblem(int64_t clanId, bool hideButtons, Vector3 at);

}  // namespace Tidewell
