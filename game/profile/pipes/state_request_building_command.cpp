/*
 * A change with a token queues a set action for its path; one without queues a remove action.
 */
#include "game/profile/pipes/state_request_building_command.h"

#include "game/network/state/state_request_builder.h"

namespace Tidewell {

void StateRequestBuildingCommand::BuildRequest() const {
  if (Token)
    StateRequestBuilder::AddSetAction(Path, *Token);
  else
    StateRequestBuilder::AddRemoveAction(Path);
}

}  // namespace Tidewell
