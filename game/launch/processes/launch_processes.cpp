/*
 * Provides three small launch steps: running a list of processes for a location that is still
 * idle, dating the player's registration, and announcing that the game has loaded. They share no
 * fields and work through the profile and the message system.
 */
#include "game/core/messages/other_messages.h"
#include "game/core/processes/base_process.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {

// Runs its processes only in a location that has never been started.
class StartFirstLaunchExecutionProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext> context) override {
    if (ProfileServiceUtility::GetModel<ILocationModel>()->GetLocationState() != LocationState::Idle) co_return;
    // The processes run one at a time in their stored order, so each can rely on those before it,
    // and a failure leaves the rest unrun.
    for (const auto& process : _processes) co_await process->Execute(context);
  }

  std::vector<Ref<IProcess>> _processes;

  STORED(StartFirstLaunchExecutionProcess, BaseProcess, _processes);
};

// Stamps the player's state with the time, whatever it said before.
class UpdateRegistrationDateProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    const DateTime now = ITimeService::Now();
    ProfileServiceUtility::GetModel<IStateModel>()->SetRegistrationDate(ToServerTime(now));
    co_return;
  }

  STORED(UpdateRegistrationDateProcess, BaseProcess);
};

// Tells the listeners that loading is over. It checks nothing itself, so it belongs after the
// steps that they depend on.
class GameLoadedProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    Message::Other::GameLoadedMessage::Publish();
    co_return;
  }

  STORED(GameLoadedProcess, BaseProcess);
};

REGISTER_STORED(StartFirstLaunchExecutionProcess);
REGISTER_STORED(UpdateRegistrationDateProcess);
REGISTER_STORED(GameLoadedProcess);

}  // namespace Tidewell
