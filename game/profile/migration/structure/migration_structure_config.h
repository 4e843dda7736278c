#pragma once

#include "base/stored/asset.h"
#include "game/profile/migration/structure/tree_element.h"

namespace Tidewell {

// The keys of the models' layout that are stored under another name or in another shape.
class MigrationStructureConfig final : public Asset {
public:
  const std::vector<Ref<TreeElement>>& TreeElements() const { return _treeElements; }

private:
  std::vector<Ref<TreeElement>> _treeElements;

  STORED(MigrationStructureConfig, Asset, _treeElements);
};

}  // namespace Tidewell
