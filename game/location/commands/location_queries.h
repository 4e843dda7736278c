#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/math/vector.h"

// Small questions about the loaded location.
namespace Tidewell {

class ILocation;
class TokenConsumableConfig;
enum class TownLocationCellMask;

// The same token for every location.
struct GetLocationCompleteTokenCommand {
  Task<Ref<TokenConsumableConfig>> Execute() const;
};

// The player's own id, or that of the friend who is being visited.
struct GetLocationUserIdCommand {
  Task<std::string> Execute(this GetLocationUserIdCommand self);
};

// A cell with one of the flags and no item; nothing when none is free.
struct GetRandomFreePositionCommand {
  static std::optional<Vector2Int> GetRandomFreePosition(const ILocation& location, TownLocationCellMask cellMask,
                                                         bool inTheClear = false);
  // The cells that no occupied cell stands in front of, up to `depth` cells down the column, the row or both: an item
  // rises from its cells and hides what lies just behind it.
  static std::vector<Vector2Int> InTheClear(const std::vector<Vector2Int>& cells,
                                            const std::function<bool(Vector2Int)>& occupied, int depth);

  Task<std::optional<Vector2Int>> Execute(this GetRandomFreePositionCommand self);

  TownLocationCellMask CellMask;
  // Prefers a cell that nothing in front of it hides, for what the player must find; any free cell when there is none.
  bool InView = false;
};

struct HasItemOnSelfLocationCommand {
  Task<bool> Execute(this HasItemOnSelfLocationCommand self);

  std::string ItemUid;
};

}  // namespace Tidewell
