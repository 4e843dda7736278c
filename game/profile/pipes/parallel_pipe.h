#pragma once

#include "base/events/event.h"
#include "game/profile/pipes/i_migration_pipe.h"
#include "game/profile/pipes/state_request_building_command.h"

namespace Tidewell {

// The top of the player's pipe chain: every change of the document goes from here to the server's queue. A change is
// applied inside the call, so that the next read sees it; one that fails is logged and never reaches the caller.
class ParallelPipe final : public ForwardingPipe {
public:
  ParallelPipe(Ref<IMigrationPipe> pipe, const Ref<StateChangeBroker>& stateRequestBuildingBroker);

  void WriteToken(const std::string& path, const PipeValue& value) override;
  void Remove(const std::string& path) override;

  // Later changes stay in the document, and reach no server.
  void StopSending() { _requestBuilding.Reset(); }

  void OnDamageFound(const std::string& damage) const override;

  // Raised with what is damaged, before the damage is thrown.
  Event<std::string> DamageFound;

private:
  Subscription _requestBuilding;
};

}  // namespace Tidewell
