#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "app/local_server_transport.h"
#include "base/json/json.h"
#include "bench/frame_times.h"
#include "bench/game/pearl_deep.h"
#include "bench/measured.h"
#include "game/core/session/session.h"
#include "game/events/underwater/character/underwater_character_module.h"
#include "game/events/underwater/map/underwater_location_logic.h"
#include "game/events/underwater/map/underwater_location_logic_provider.h"
#include "game/events/underwater/oxygen/spend_oxygen_command.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location/tiles/tiled_location_logic_provider.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"

namespace Tidewell {
namespace {

// The deep's start map, laid out anew for the size at hand: a shaft one cell wide from the start at the top straight
// down, walled on both sides, whose every cell below the start holds an obstacle under the fog and is the route; and
// beside it, behind its wall, a field of obstacles under the fog up to the count of items asked for. The shaft is the
// same whatever the count, so the open region and the route are too: only the fogged field grows.
constexpr int ShaftColumn = 1;
constexpr int Rows = 61;
constexpr int FieldColumn = ShaftColumn + 2;
constexpr const char* ShaftObstacle = "uw_shells";

int FieldColumns(int items) {
  const int field = items - (Rows - 1);
  return (field + Rows - 1) / Rows;
}

// The rows of one layer of the map, top row first: `mark` at the cells for which `marks` holds.
Json Layer(int columns, const std::function<bool(int column, int row)>& marks) {
  Json rows = Json::Array();
  for (int row = 0; row < Rows; ++row) {
    std::string line(static_cast<size_t>(columns), '.');
    for (int column = 0; column < columns; ++column)
      if (marks(column, row)) line[static_cast<size_t>(column)] = 'x';
    rows.Add(line);
  }
  return rows;
}

// Each tilemap of the content's start map gets the rows of its layer, by its name.
void LayOut(Json& object, int columns) {
  const auto isWall = [](int column, int) { return column == ShaftColumn - 1 || column == ShaftColumn + 1; };
  const auto isSea = [&](int column, int row) { return !isWall(column, row); };
  const std::map<std::string, std::function<bool(int, int)>> layers{
      {"Floor", [](int, int) { return false; }},
      {"Rocks", isWall},
      {"LockedCells", isWall},
      {"MapTiles", [](int, int) { return true; }},
      {"LockedTiles", isWall},
      {"CloudsTiles", [&](int column, int row) { return isSea(column, row) && (column != ShaftColumn || row > 0); }},
      {"StartPosTiles", [](int column, int row) { return column == ShaftColumn && row == 0; }},
      {"RouteTiles", [](int column, int) { return column == ShaftColumn; }},
      {"AutoUncoverTiles", [](int, int) { return false; }},
  };
  if (Json* components = object.Find("components"))
    for (Json& component : components->Items()) {
      if (component["$type"].As<std::string>() == "UnderwaterLocation") {
        component.Set("_bounds", Json::Array({-3, -(Rows + 3), columns + 6, Rows + 6}));
        component.Set("_origin", Json::Array({ShaftColumn + 0.5, -4.0}));
      }
      if (component["$type"].As<std::string>() != "Tilemap") continue;
      const auto layer = layers.find(object["name"].As<std::string>());
      if (layer == layers.end()) throw std::runtime_error("A layer of the deep's start map is new here");
      component.Set("_origin", Json::Array({0, -(Rows - 1)}));
      component.Set("_rows", Layer(columns, layer->second));
    }
  if (Json* children = object.Find("children"))
    for (Json& child : children->Items()) LayOut(child, columns);
}

// What lies on that map: the shaft's obstacles first, with the ids 1, 2, ... by their rows, then the field's.
Json Obstacles(int items) {
  Json infos = Json::Array();
  const auto add = [&](const char* uid, int column, int row) {
    infos.Add(Json::Object({{"ItemId", static_cast<int>(infos.Size()) + 1},
                            {"Uid", uid},
                            {"State", "idle"},
                            {"Column", column},
                            {"Row", row}}));
  };
  for (int row = 1; row < Rows; ++row) add(ShaftObstacle, ShaftColumn, row);
  for (int index = 0; static_cast<int>(infos.Size()) < items; ++index)
    add(FieldObstacle(index), FieldColumn + index / Rows, index % Rows);
  return Json::Object({{"$type", "InitialLocationDataConfig"}, {"_locationItemInfos", infos}});
}

// One obstacle cleared beside the submarine, as its work ends: the oxygen paid, the obstacle removed with its pearls
// dropped, and what follows at once: the fog lifts from the next cell of the shaft, the route marks the obstacle
// there, the depth and the darkness go one row down and the camera follows. Between clears, unmeasured, the frames
// pass in which the pearls fly, and the submarine sails on into the cleared cell, beside the next obstacle. On the
// virtual clock the local server answers the writes inside the clear, where a real window answers on a worker, so its
// share is left out and shown on its own as `server_us`.
void UnderwaterClear(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const std::string& pack = PackWithStartMap("shaft/" + std::to_string(items), [items](Json& scene, Json& obstacles) {
    LayOut(scene, FieldColumn + FieldColumns(items));
    obstacles = Obstacles(items);
  });
  DiveGame dive(Json::Parse(R"({ "consumables": { "oxygen": 1000000 } })"), pack);
  const auto submarine = dive.Dive();
  if (!submarine || !submarine->Submarine()) return state.SkipWithError("The Pearl Deep does not load");
  const auto provider = LocationItemsUtility::Provider();
  const auto deep = As<IUnderwaterLocationLogic>(dive.Logic);
  const auto route = As<TiledLocationLogicProvider>(dive.Logic);
  state.counters["items"] = static_cast<double>(provider->GetLocationItems().size());

  // The obstacle of the shaft's row `row` is the item of that id.
  uint32_t row = 1;
  const auto ready = [&] {
    const auto next = provider->TryGetLocationItem(row);
    return next && next->VisibleAlpha() >= 1 && route && route->LastRouteLocationItem() == next &&
           submarine->Position() == Vector2Int{ShaftColumn, static_cast<int>(row) - 1};
  };
  if (!ready()) return state.SkipWithError("The shaft's first obstacle is not shown and marked beside the submarine");
  const int depthBefore = deep->DivingDepth();
  // Frames that a step of the clear waits for are part of it (`frames`, for each clear).
  int64_t frames = 0;
  const auto finish = [&](const Task<>& step) {
    for (int frame = 0; !step.IsDone() && frame < 600; ++frame, ++frames) dive.Host.Step();
  };
  TimeWithoutAnswers time(dive.Game.Server());
  double serverTime = 0;
  for (auto _ : Measured(state)) {
    time.Begin();
    const Ref<ILocationItem> obstacle = provider->TryGetLocationItem(row);
    const Task<> paid = SpendOxygenCommand{.Item = obstacle}.Execute();
    finish(paid);
    const Task<> removed = RemoveLocationItemCommand{Session::GetContext(), {obstacle}, true}.Execute();
    finish(removed);
    time.End(state);
    serverTime += time.AnsweringUs();

    PauseMeasuring(state);
    if (!paid.IsSucceeded() || !removed.IsSucceeded() || provider->TryGetLocationItem(row))
      return state.SkipWithError("The obstacle stays");
    dive.Host.RunFor(1s);
    if (++row == Rows) return state.SkipWithError("The shaft has no more obstacles");
    if (!submarine->StartTask({ShaftColumn, static_cast<int>(row) - 1}, false) || !dive.Host.RunUntil(ready, 10s))
      return state.SkipWithError("The submarine does not reach the next obstacle, or it is not shown and marked");
    ResumeMeasuring(state);
  }
  state.counters["rows_down"] = deep->DivingDepth() - depthBefore;
  state.counters["server_us"] = serverTime / static_cast<double>(state.iterations());
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

}  // namespace

// As many clears as the shaft has obstacles below its start, at most.
BENCHMARK(UnderwaterClear)->Arg(300)->Arg(3000)->Iterations(40)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace Tidewell
