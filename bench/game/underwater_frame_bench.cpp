#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "base/json/json.h"
#include "bench/game/pearl_deep.h"
#include "bench/game/tiled_maps.h"
#include "game/events/underwater/character/underwater_character_module.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/location/tiles/tiled_location_logic.h"

namespace Tidewell {
namespace {

// The content's start map, with a field of its obstacles under the fog behind its right wall up to that many items:
// what the player sees and sails across is the content's own.
const std::string& PackWithFoggedField(int items) {
  return PackWithStartMap("field/" + std::to_string(items), [items](Json& scene, Json& obstacles) {
    Json& infos = *obstacles.Find("_locationItemInfos");
    int rows = 0;
    int columns = 0;
    uint32_t lastId = 0;
    for (const Json& info : infos.Items()) lastId = std::max(lastId, info["ItemId"].As<uint32_t>());
    // Every tilemap gets the field's columns: sea under the fog, and nothing on the other layers.
    const std::function<void(Json&)> widen = [&](Json& object) {
      if (Json* components = object.Find("components"))
        for (Json& component : components->Items()) {
          if (component["$type"].As<std::string>() != "Tilemap") continue;
          const std::string layer = object["name"].As<std::string>();
          const char mark = layer == "MapTiles" || layer == "CloudsTiles" ? 'x' : '.';
          Json& lines = *component.Find("_rows");
          rows = static_cast<int>(lines.Size());
          for (Json& line : lines.Items()) {
            std::string text = line.As<std::string>();
            if (columns == 0) columns = static_cast<int>(text.size());
            const int field = (items - static_cast<int>(infos.Size()) + rows - 1) / rows;
            line = text + std::string(static_cast<size_t>(field), mark);
          }
        }
      if (Json* children = object.Find("children"))
        for (Json& child : children->Items()) widen(child);
    };
    widen(scene);
    for (int index = 0; static_cast<int>(infos.Size()) < items; ++index)
      infos.Add(Json::Object({{"ItemId", ++lastId},
                              {"Uid", FieldObstacle(index)},
                              {"State", "idle"},
                              {"Column", columns + index / rows},
                              {"Row", index % rows}}));
  });
}

// Frames of the dive on a start map of 3,000 items as the player sees it, short of drawing: the submarine standing, or
// sailing to and fro across the open water from the first frame measured to the last (`sailing_pct`).
void UnderwaterFrameOf(benchmark::State& state, bool sailing) {
  DiveGame dive(Json::Object(), PackWithFoggedField(3000));
  const auto submarine = dive.Dive();
  if (!submarine || !submarine->Submarine()) return state.SkipWithError("The Pearl Deep does not load");
  const Vector2Int start = submarine->Position();
  const auto far = FarthestReach(*dive.Logic->LocationTilesModule(), start);
  if (sailing && !far) return state.SkipWithError("The submarine has nowhere to sail");
  // Plain moves are no queued jobs: whether it sails is told by its start and end of a move.
  bool moving = false;
  const Subscription started = Message::Underwater::SubmarineStartMove::Subscribe([&moving] { moving = true; });
  const Subscription ended = Message::Underwater::SubmarineEndMove::Subscribe([&moving] { moving = false; });
  int legs = 0;
  // Sent on at the end of each leg, as a player taps ahead of it, so that it never stops for long.
  const auto sendOnAtTheEnd = [&] {
    if (moving) return;
    ++legs;
    submarine->StartTask(legs % 2 == 1 ? *far : start, false);
  };
  if (sailing) {
    sendOnAtTheEnd();
    if (!dive.Host.RunUntil([&] { return moving; }, 5s)) return state.SkipWithError("No voyage starts");
  }
  MeasureMapFrames(
      state, dive.Host, dive.Game.Server(), sailing ? sendOnAtTheEnd : std::function<void()>(),
      [&moving] { return moving; }, "sailing_pct");
  if (sailing) state.counters["way_cells"] = std::abs(far->X - start.X) + std::abs(far->Y - start.Y);
}

void UnderwaterFrameSailing(benchmark::State& state) { UnderwaterFrameOf(state, true); }
void UnderwaterFrameStanding(benchmark::State& state) { UnderwaterFrameOf(state, false); }

}  // namespace

BENCHMARK(UnderwaterFrameSailing)
    ->Name("UnderwaterFrame/Sailing")
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(UnderwaterFrameStanding)
    ->Name("UnderwaterFrame/Standing")
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace Tidewell
