#pragma once

#include <vector>

#include "game/core/bus/base_message.h"

namespace Tidewell {
class ILocationTile;
}  // namespace Tidewell

// The fog over a tiled location.
namespace Tidewell::Message::Clouds {

struct Cover : BaseMessage<Cover> {};
struct Uncover : BaseMessage<Uncover> {};
struct Update : BaseMessage<Update> {};
struct UncoverTiles : BaseMessage<UncoverTiles> {
  std::vector<Ref<ILocationTile>> Tiles;
};

}  // namespace Tidewell::Message::Clouds
