#pragma once

#include <vector>

#include "game/core/providers/logic_module.h"

namespace Tidewell {

class ILocationTile;

// The fog over a tiled location: clouds over the tiles that are still unexplored.
class ILocationCloudsModule : public virtual ILogicModule {
public:
  // Takes every cloud away and covers again every tile that is in the clouds.
  virtual void GenerateClouds() = 0;
  // Lifts the fog from everything that can be reached from the start tile, and answers the tiles whose look may
  // have changed, in the order in which they were met.
  virtual std::vector<Ref<ILocationTile>> UncoverTiles(const Ref<ILocationTile>& startTile) = 0;
};

}  // namespace Tidewell
