#include <benchmark/benchmark.h>

#include "base/bytes/files.h"
#include "bench/bench_host.h"
#include "bench/measured.h"
#include "engine/host/headless_host.h"
#include "engine/scene/scene_object.h"
#include "game/expeditions/clouds/clouds_config.h"
#include "game/expeditions/clouds/expedition_location_clouds_module.h"
#include "game/location/tiles/clouds_messages.h"
#include "tests/game/expeditions/fog_map.h"

namespace Tidewell {
namespace {

using Testing::FogLogic;
using Testing::FogMap;

Ref<CloudsConfig> Clouds(const Ref<SceneObject>& view) {
  std::vector<Ref<CloudItemInfo>> clouds;
  for (const auto& [type, size] : {std::pair{CloudType::Cloud8x8, 8},
                                   {CloudType::Cloud4x4, 4},
                                   {CloudType::Cloud2x2, 2},
                                   {CloudType::Cloud4x4Small, 4},
                                   {CloudType::Cloud2x2Small, 2},
                                   {CloudType::Cloud1x1, 1}})
    clouds.push_back(New<CloudItemInfo>(type, Vector2Int{size, size}, view));
  return New<CloudsConfig>(std::move(clouds));
}

struct Map {
  explicit Map(int side) : Tiles(New<FogMap>(side, side)), Logic(New<FogLogic>(Tiles)) {
    View = SceneObject::Create("Cloud");
    View->SetActive(false);
    Fog = New<ExpeditionLocationCloudsModule>(Clouds(View), Logic);
  }
  ~Map() {
    Fog->Release();
    View->DestroyImmediate();
  }

  Ref<FogMap> Tiles;
  Ref<FogLogic> Logic;
  Ref<SceneObject> View;
  Ref<ExpeditionLocationCloudsModule> Fog;
};

// The fog laid over a whole map of side by side tiles.
void CloudsOver(benchmark::State& state) {
  const TemporaryFolder folder;
  HeadlessHost host(BenchHost(folder.Path()));
  const int side = static_cast<int>(state.range(0));
  Map map(side);
  for (auto _ : Measured(state)) {
    map.Fog->GenerateClouds();
    // The views that went are destroyed at the end of the frame, as in the game.
    PauseMeasuring(state);
    host.Step();
    ResumeMeasuring(state);
  }
  state.counters["clouds"] = static_cast<double>(map.Fog->Clouds().size());
}

// The left half of the map is open from the landing; every tile of the right half holds a rock under the fog. One
// rock at the edge of the open area goes, and the fog lifts behind it.
void Uncover(benchmark::State& state) {
  const TemporaryFolder folder;
  HeadlessHost host(BenchHost(folder.Path()));
  const int side = static_cast<int>(state.range(0));
  Map map(side);
  const auto start = map.Tiles->Tile(0, 0);
  start->AddFlag(LocationTileFlags::StartTile);
  std::vector<Vector2Int> open;
  for (int column = 0; column < side / 2; ++column)
    for (int row = 0; row < side; ++row) open.push_back({column, row});
  map.Tiles->FillWithRocks(open);
  const Vector2Int edge{side / 2, side / 2};
  uint32_t id = 1;
  for (auto _ : Measured(state)) {
    PauseMeasuring(state);
    for (int column = side / 2; column < side; ++column)
      for (int row = 0; row < side; ++row) map.Tiles->Tile(column, row)->SetInClouds(true);
    const auto rock = map.Tiles->Place(id++, {edge.X * FogMap::Size + 1, edge.Y * FogMap::Size + 1}, {1, 1});
    map.Fog->GenerateClouds();
    map.Fog->UncoverTiles(start);
    map.Tiles->ClearRock(edge);
    host.Step();
    ResumeMeasuring(state);

    map.Tiles->Remove(rock);
    benchmark::DoNotOptimize(map.Fog->UncoverTiles(start));
    Message::Clouds::Update::Publish();
  }
  state.counters["clouds"] = static_cast<double>(map.Fog->Clouds().size());
}

BENCHMARK(CloudsOver)->Name("Clouds/16")->Arg(16)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(CloudsOver)->Name("Clouds/64")->Arg(64)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(Uncover)->Name("Uncover/16")->Arg(16)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(Uncover)->Name("Uncover/64")->Arg(64)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tidewell
