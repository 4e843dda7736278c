/*
 * Collects unfinished work during the quit hook and keeps frames running until it is done or the
 * time is up.
 */
#include "engine/host/exit_delay.h"

#include <algorithm>

#include "engine/loop/engine.h"
#include "engine/loop/time.h"

namespace Tidewell {
namespace {

struct ExitDelays final : EngineModule {
  void Stop() override { Work.clear(); }

  std::vector<Task<>> Work;
};

}  // namespace

void DelayExitFor(Task<> work) {
  work.Forget();
  Engine::Module<ExitDelays>().Work.push_back(std::move(work));
}

void RunExit(const std::function<void()>& runFrame) {
  Engine::Current().NotifyQuit();
  // Measured on the engine's clock, so `runFrame` has to step the engine for the deadline to
  // arrive.
  const TimeSpan deadline = Time::RealTime() + LongestExitDelay;
  while (Time::RealTime() < deadline && !std::ranges::all_of(Engine::Module<ExitDelays>().Work, &Task<>::IsDone))
    runFrame();
}

}  // namespace Tidewell
