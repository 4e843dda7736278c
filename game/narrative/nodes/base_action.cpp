/*
 * Runs an action's effect at once or after a delay, and runs lists of actions in order; a release
 * can cancel runs that still wait.
 */
#include "game/narrative/nodes/base_action.h"

#include "engine/loop/engine.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/services/cheats/i_cheat_service.h"

namespace Tidewell {

namespace {

struct StoppedActions final : EngineModule {
  std::vector<std::string> Uids;
};

}  // namespace

void BaseAction::Run(const Ref<SharedData>& sharedData) {
  if (!_context) _context = Session::GetContext();
  const Ref<SharedData> data = sharedData ? sharedData : GetSharedData();
  const auto cheatDelay = CheatUtility::GetCheat(CheatParameters::ActionsDelay).TryGet<float>();
  // A cheat delay replaces the action's own, even when it is 0: with _delay at 5 s and the cheat
  // at 0, OnRun is called at once.
  const TimeSpan delay = cheatDelay ? FromSeconds(*cheatDelay) : _delay;
  if (delay > TimeSpan::zero())
    RunWithDelay(data, delay).Forget();
  else
    OnRun(data);
}

std::vector<std::string>& BaseAction::StoppedConditionalActionUids() { return Engine::Module<StoppedActions>().Uids; }

void BaseAction::OnRelease() {
  // Renewed as well as cancelled, so that the action can be run with a delay again after its
  // release.
  if (CanBeInterrupted()) _delayedRuns.CancelAndRenew();
}

Task<> BaseAction::RunWithDelay(Ref<SharedData> sharedData, TimeSpan delay) {
  if (co_await TaskUtility::CancellationDelay(delay, _delayedRuns.Token())) OnRun(sharedData);
}

void ActionExtensions::Run(Actions actions, Ref<SharedData> sharedData) {
  for (const auto& action : actions) action->Run(sharedData);
}

REGISTER_STORED(BaseAction);

}  // namespace Tidewell
