/*
 * Registers the config type under the stored-type macro; its list of tree elements lives in the
 * header.
 */
#include "game/profile/migration/structure/migration_structure_config.h"

namespace Tidewell {

REGISTER_STORED(MigrationStructureConfig);

}  // namespace Tidewell
