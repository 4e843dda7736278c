#pragma once

#include <optional>
#include <string>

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
  static std::optional<Vector2Int> GetRandomFreePosition(const ILocation& location, TownLocationCellMask cellMask);

  Task<std::optional<Vector2Int>> Execute(this GetRandomFreePositionCommand self);

  TownLocationCellMask CellMask;
};

struct HasItemOnSelfLocationCommand {
  Task<bool> Execute(this HasItemOnSelfLocationCommand self);

  std::string ItemUid;
};

}  // namespace Tidewell
