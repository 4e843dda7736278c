#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/game/pearl_deep.h"
#include "bench/game/tiled_maps.h"
#include "game/core/messages/underwater_messages.h"
#include "game/events/underwater/character/underwater_character_module.h"
#include "game/location/tiles/tiled_location_logic.h"

namespace Tidewell {
namespace {

// Frames of the dive as the player sees it, short of drawing: the submarine standing, or sailing to and fro across
// the open water from the first frame measured to the last (`sailing_pct`).
void UnderwaterFrameOf(benchmark::State& state, bool sailing) {
  DiveGame dive;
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
