#pragma once

#include <vector>

#include "game/location/sorting/sort_utility.h"

namespace Tidewell {

// One visible element of a sort pass. A pass works on copies, so the scene may change while it runs.
struct SortNode {
  SortingElementData Data;
  bool IsDynamic = false;
  std::vector<size_t> Dependencies;  // The nodes to draw before this one; given only between static nodes.
};

// The nodes' indices from back to front. A circle of dependencies is broken where the walk closes it.
std::vector<size_t> DrawOrderOf(std::vector<SortNode> nodes);

}  // namespace Tidewell
