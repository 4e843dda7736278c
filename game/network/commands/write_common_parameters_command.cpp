/*
 * Fills the caller's parameters with the environment, application name, player id, social network
 * and a random value. The social network is looked up first, so that a missing one throws before
 * anything is written.
 */
#include "game/network/commands/write_common_parameters_command.h"

#include "game/core/session/session.h"
#include "game/network/modifiers/common_modifier.h"
#include "game/network/network_service.h"

namespace Tidewell {

Task<> WriteCommonParametersCommand::Execute(this WriteCommonParametersCommand self) {
  const auto network = Session::Service::Get<INetworkService>();
  const auto socialNetwork = network->TryGetVariable("socialNetwork");
  if (!socialNetwork) throw NotFoundError("Not found socialNetwork parameter!");

  CommonModifier common(self._parameters);
  common.WriteEnvironment().WriteApplicationName().WriteId(network->GetPlayerIdentifier().Id());
  common.WriteSocialNetwork(socialNetwork).WriteRandom();
  co_return;
}

}  // namespace Tidewell
