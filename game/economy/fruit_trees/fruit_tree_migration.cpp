/*
 * Registers the stored type FruitTreeMigration and adds no behaviour.
 */
#include "game/economy/fruit_trees/fruit_tree_migration.h"

namespace Tidewell {

REGISTER_STORED(FruitTreeMigration);

}  // namespace Tidewell
