#include "engine/mobile/ad_sdk.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"

// What the ad network does next, in place of its servers.
namespace Tidewell {

// The next ad that is asked for finds no fill.
JOURNEY_STEP(AdLoadFails, "ad load fails") { AdSdk::InjectFault(AdFault::FailNextLoad); }
// The next ad that is to show cannot be shown.
JOURNEY_STEP(AdShowFails, "ad show fails") { AdSdk::InjectFault(AdFault::FailNextShow); }

}  // namespace Tidewell
