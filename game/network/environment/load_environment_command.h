#pragma once

#include "game/network/channels/channel.h"
#include "game/network/environment/environment_container.h"

namespace Tidewell {

// A missing one is a NotFoundError.
std::string RequiredVariable(const EnvironmentVariables& variables, const std::string& name);

// Downloads the remote environment from the address in the local one. Only the last of its attempts raises an alert.
class LoadEnvironmentCommand {
public:
  // For a tester who has chosen production, it points "containerURL" there.
  LoadEnvironmentCommand(EnvironmentVariables& variables, PlayerIdentifier playerIdentifier);

  Task<std::string> Execute(this LoadEnvironmentCommand self);

private:
  std::string Signature() const;
  Task<std::string> SendRequest(const std::string& signature, Channel channel) const;

  EnvironmentVariables _localEnvironments;
  PlayerIdentifier _playerIdentifier;
  std::string _userId;
  std::string _address;
};

}  // namespace Tidewell
