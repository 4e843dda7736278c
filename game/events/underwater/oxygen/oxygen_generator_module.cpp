/*
 * Both accessors go through the player's state and tolerate its absence: reading then gives the
 * Unix epoch, and writing does nothing.
 */
#include "game/events/underwater/oxygen/oxygen_generator_module.h"

#include "game/profile/state/state_model.h"

namespace Tidewell {

DateTime OxygenGeneratorModule::GetLastUpdateTime() const {
  return StateModel() ? StateModel()->OxygenLastUpdateTime() : DateTime::UnixEpoch();
}

void OxygenGeneratorModule::SetLastUpdateTime(DateTime time) {
  if (StateModel()) StateModel()->SetOxygenLastUpdateTime(time);
}

}  // namespace Tidewell
