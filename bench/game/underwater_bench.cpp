#include <benchmark/benchmark.h>

#include "base/bytes/files.h"
#include "bench/bench_host.h"
#include "bench/measured.h"
#include "engine/host/headless_host.h"
#include "engine/scene/scene_object.h"
#include "game/events/underwater/clouds/underwater_clouds.h"
#include "tests/game/expeditions/fog_map.h"

namespace Tidewell {
namespace {

using Testing::FogLogic;
using Testing::FogMap;

// The murk laid over a whole map of side by side tiles, every one of them fogged. The clouds module groups tiles by
// their positions alone, so the tiles' own size plays no part.
void UnderwaterCloudsOver(benchmark::State& state) {
  const TemporaryFolder folder;
  HeadlessHost host(BenchHost(folder.Path()));
  const int side = static_cast<int>(state.range(0));
  const auto tiles = New<FogMap>(side, side);
  const auto logic = New<FogLogic>(tiles);
  const Ref<SceneObject> view = SceneObject::Create("Murk");
  view->SetActive(false);
  std::vector<Ref<UnderwaterCloudInfo>> shapes;
  for (const auto type : {UnderwaterCloudType::Small, UnderwaterCloudType::Middle, UnderwaterCloudType::Big,
                          UnderwaterCloudType::Horizontal, UnderwaterCloudType::Vertical})
    shapes.push_back(New<UnderwaterCloudInfo>(type, view));
  const auto fog = New<UnderwaterLocationCloudsModule>(Ref<ITiledLocationLogic>(logic),
                                                       New<UnderwaterCloudsConfig>(std::move(shapes)), 7);
  for (auto _ : Measured(state)) {
    fog->GenerateClouds();
    // The views that went are destroyed at the end of the frame, as in the game.
    PauseMeasuring(state);
    host.Step();
    ResumeMeasuring(state);
  }
  state.counters["clouds"] = static_cast<double>(fog->Clouds().size());
  fog->Release();
  view->DestroyImmediate();
}

BENCHMARK(UnderwaterCloudsOver)->Name("UnderwaterClouds/16")->Arg(16)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(UnderwaterCloudsOver)->Name("UnderwaterClouds/64")->Arg(64)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tidewell
