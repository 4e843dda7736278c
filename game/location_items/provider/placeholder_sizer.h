#pragma once

#include <unordered_map>
#include <vector>

#include "base/math/vector.h"
#include "base/object/object.h"

namespace Tidewell {

class IDummyLocationItem;
class ILocationGrid;

// Guesses how large the item behind a placeholder is: the largest square of free grass at its cell.
class PlaceholderSizer {
public:
  PlaceholderSizer(Ref<ILocationGrid> grid, const std::vector<Ref<IDummyLocationItem>>& placeholders);

  // From 0, where its own cell is taken, to 4.
  int SizeOf(const Ref<IDummyLocationItem>& placeholder) const;

private:
  bool IsFree(Vector2Int cell) const;
  bool HasOther(Vector2Int cell, const Ref<IDummyLocationItem>& placeholder) const;

  Ref<ILocationGrid> _grid;
  std::unordered_map<Vector2Int, Ref<IDummyLocationItem>, CellHash> _byCell;
};

}  // namespace Tidewell
