#pragma once

#include <vector>

namespace Tidewell {

class MineGrid;
class MineToolConfig;

// A cell that a tool hits: its distance from the tool's cell in rings (the larger of the two offsets), and whether
// the cell is an open one, which takes no damage.
struct MineTarget {
  int ColumnIndex = 0;
  int RowIndex = 0;
  int Distance = 0;
  bool Empty = false;

  bool operator==(const MineTarget&) const = default;
};

// The cells that a tool applied at (column, row) hits, in the order of its offsets. A tile that survives the hit, or
// never breaks, shields the offsets listed after it on its side; an unbreakable tile is no target itself.
std::vector<MineTarget> GetMineTargets(const MineGrid& grid, int column, int row, const MineToolConfig& tool);

}  // namespace Tidewell
