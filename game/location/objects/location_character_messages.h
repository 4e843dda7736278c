#pragma once

#include "base/math/vector.h"
#include "game/core/bus/base_message.h"

// The character who walks a tiled location.
namespace Tidewell::Message::LocationCharacter {

struct TilePositionChanged : BaseMessage<TilePositionChanged> {
  Vector2Int TilePosition;
  Vector2Int AxialPosition;
};

}  // namespace Tidewell::Message::LocationCharacter
