#pragma once

#include <string>

#include "base/async/task.h"
#include "base/object/ref.h"

namespace Tidewell {

class LocationCompletePopupModel;

// Shows the end of an expedition map with what it pays. From its showing until it goes, the goods are owed: a session
// that ends on it leaves them to the next start's list of what is still the player's, named by the map, rather than
// paid with nothing shown. They are granted as it goes, when its goods fly to their counters.
Task<> ShowCompleteAndGrant(Ref<LocationCompletePopupModel> popup, std::string sourceActionName);

}  // namespace Tidewell
