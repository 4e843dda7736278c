/*
 * Builds a server request from each change the given broker publishes, and ends exceptions from
 * writes and removals in the log. Reads are not guarded, so their exceptions still reach the
 * caller.
 */
#include "game/profile/pipes/parallel_pipe.h"

#include "game/core/log/log.h"

namespace Tidewell {

ParallelPipe::ParallelPipe(Ref<IMigrationPipe> pipe, const Ref<StateChangeBroker>& stateRequestBuildingBroker)
    : ForwardingPipe(std::move(pipe)),
      _requestBuilding(stateRequestBuildingBroker->GetObserver().Subscribe(
          [](const StateRequestBuildingCommand& change) { change.BuildRequest(); })) {}

void ParallelPipe::WriteToken(const std::string& path, const PipeValue& value) {
  try {
    ForwardingPipe::WriteToken(path, value);
  } catch (const std::exception& error) {
    Log::Exception(error);
  }
}

// The report ends here: it goes to the event's subscribers, not on to the inner pipe.
void ParallelPipe::OnDamageFound(const std::string& damage) const { DamageFound.Invoke(damage); }

void ParallelPipe::Remove(const std::string& path) {
  try {
    ForwardingPipe::Remove(path);
  } catch (const std::exception& error) {
    Log::Exception(error);
  }
}

}  // namespace Tidewell
