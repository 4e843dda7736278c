/*
 * Registers CompendiumTaskCondition as a stored type; its methods are inline in the header.
 */
#include "game/narrative/conditions/compendium_task_condition.h"

namespace Tidewell {

REGISTER_STORED(CompendiumTaskCondition);

}  // namespace Tidewell
