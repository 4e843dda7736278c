/*
 * Lists the cells that one use of a tool hits. It walks the tool's offsets in their given order
 * and narrows four limits where rock stops the blow, so nearer offsets must come before farther
 * ones.
 */
#include "game/mine/mine_targets.h"

#include <algorithm>
#include <cstdlib>

#include "game/mine/mine_grid.h"

namespace Tidewell {

std::vector<MineTarget> GetMineTargets(const MineGrid& grid, int column, int row, const MineToolConfig& tool) {
  int left = -1;
  int right = MineGrid::ColumnCount;
  int top = -1;
  int bottom = MineGrid::RowCount;
  std::vector<MineTarget> targets;
  for (const Vector2Int& offset : tool.Positions()) {
    const int x = column + offset.X;
    const int y = row + offset.Y;
    if ((offset.X > 0 && x >= right) || (offset.X < 0 && x <= left)) continue;
    if ((offset.Y < 0 && y <= top) || (offset.Y > 0 && y >= bottom)) continue;
    const Ref<MineTile> tile = grid.GetMineTile(x, y);
    if (!tile) continue;
    const bool blocks = tile->Hp() == -1 || tile->Hp() > tile->Damage() + tool.Damage();
    // With 5 Hp, 1 damage and a tool of 2, 5 > 3 blocks. If that tile is at column 4 on the right,
    // `right` becomes 5: later offsets still reach column 4, but not 5.
    if (blocks) {
      if (offset.X > 0) right = x + 1;
      if (offset.X < 0) left = x - 1;
      if (offset.Y < 0) top = y - 1;
      if (offset.Y > 0) bottom = y + 1;
    }
    if (tile->Hp() == -1) continue;
    targets.push_back({x, y, std::max(std::abs(offset.X), std::abs(offset.Y)), tile->Empty()});
  }
  return targets;
}

}  // namespace Tidewell
