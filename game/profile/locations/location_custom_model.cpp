/*
 * Registers the model of a location's free values as "custom".
 */
#include "game/profile/locations/location_custom_model.h"

#include "game/profile/models/nested_models.h"

namespace Tidewell {

REGISTER_LOCATION_MODEL(LocationCustomModel, "custom");

}  // namespace Tidewell
