#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// Which way up the screen is.
enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
ENUM_NAMES(ScreenOrientation, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight);

// By the shape of the screen.
ScreenOrientation CurrentScreenOrientation();

}  // namespace Tidewell
