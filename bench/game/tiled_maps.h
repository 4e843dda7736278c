#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>

#include "base/json/json.h"
#include "base/math/vector.h"
#include "base/time/time_span.h"

namespace Tidewell {

class HeadlessHost;
class ILocationTilesModule;
class LocalServerTransport;

// What the benchmarks of the maps of tiles (the cove, the deep) share: a farm that may go there, the way in, and the
// frames measured there.

// A farm of that level past the lesson, whose player has opened the expeditions, with energy to spare.
Json FarmPastTheLesson(int level);

// Once the game has started and `inTown` has passed there, from the town to the map of that uid, as its entry in the
// locations' popup does, and on until the map takes taps and its fog has settled; false when it does not get there.
bool EnterMap(HeadlessHost& host, const std::string& uid, TimeSpan inTown);

// The farthest cell from `start` that takes a tap, by steps over walkable cells, and at most `longest` steps away.
std::optional<Vector2Int> FarthestReach(const ILocationTilesModule& tiles, Vector2Int start,
                                        std::optional<int> longest = std::nullopt);

// Frames of the map on screen, short of drawing. `sendOn` runs before each frame (a character sent on at the end of
// each leg), and `isMoving` tells after it whether the character was on its way: its share of the frames is the
// counter `movingCounter`. Beside the mean, the 99th percentile and the slowest frame. On the virtual clock the local
// server answers inside the frame, where a real window answers on a worker, so its share is left out of the frame and
// shown on its own as `server_us`; so is the wait at the start of each frame for the workers (the draw order's sort),
// which a real window does not wait for, as `worker_us`.
void MeasureMapFrames(benchmark::State& state, HeadlessHost& host, const LocalServerTransport& server,
                      const std::function<void()>& sendOn, const std::function<bool()>& isMoving,
                      const std::string& movingCounter);

}  // namespace Tidewell
