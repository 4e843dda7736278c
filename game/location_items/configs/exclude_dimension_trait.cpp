/*
 * Registers the trait as a stored type; its behaviour is in the header.
 */
#include "game/location_items/configs/exclude_dimension_trait.h"

namespace Tidewell {

REGISTER_STORED(ExcludeDimensionTrait);

}  // namespace Tidewell
