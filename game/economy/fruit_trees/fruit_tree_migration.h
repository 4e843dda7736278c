#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/stored/stored.h"

namespace Tidewell {

// One stored state of a tree of an older farm, the state it stands for today and the stage it had.
struct FruitTreeStateMigration {
  std::string From;
  std::string To;
  uint32_t Stage = 0;

  STORED_RECORD(From, To, Stage);
};

// The stored states of one kind of tree of an older farm. Content may describe them; the conversion reads the stage
// from the stored state's last digit instead (fruit_tree_location_item_config.cpp), so no config holds a table.
class FruitTreeMigration final : public virtual Object {
public:
  std::string From;
  std::vector<FruitTreeStateMigration> StateMigrations;

  STORED(FruitTreeMigration, Object, From, StateMigrations);
};

}  // namespace Tidewell
