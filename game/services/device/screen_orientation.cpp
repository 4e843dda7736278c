/*
 * Derives the orientation from width and height alone; a square counts as LandscapeLeft.
 */
#include "game/services/device/screen_orientation.h"

#include "engine/render/screen.h"

namespace Tidewell {

ScreenOrientation CurrentScreenOrientation() {
  return Screen::Width() >= Screen::Height() ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

}  // namespace Tidewell
