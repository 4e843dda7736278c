/*
 * Registers FilterEffect, a component of plain settings with no methods.
 */
#include "game/ui/widgets/images/filter_effect.h"

namespace Tidewell {

REGISTER_STORED(FilterEffect);

}  // namespace Tidewell
