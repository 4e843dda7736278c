#pragma once

#include <optional>
#include <string>

#include "base/async/task.h"
#include "game/core/services/i_service.h"
#include "game/network/channels/channel.h"
#include "game/network/identity/player_identifier.h"

namespace Tidewell {

class IAutoRequestSender;
class IRequestBroadcaster;
class IResponseModel;

// Who the player is, where the servers are, and the channels to them. The identifiers and variables are there once it
// has run.
class INetworkService : public ServiceInterface<INetworkService> {
public:
  virtual Ref<IRequestBroadcaster> TryGetBroadcaster(Channel channel) const = 0;

  // As stored; EnvironmentUtility::GetVariable applies the testers' override.
  virtual std::optional<std::string> TryGetVariable(const std::string& name) const = 0;

  // The account whose state is read and written.
  virtual PlayerIdentifier GetPlayerIdentifier() const = 0;
  virtual void SetPlayerIdentifier(PlayerIdentifier identifier) = 0;

  // The account of this device.
  virtual PlayerIdentifier DevicePlayerIdentifier() const = 0;
  virtual void SetDevicePlayerIdentifier(PlayerIdentifier identifier) = 0;

  // The id of the device's own player, before a tester's chosen identity ("debugUserId") takes its place.
  virtual const std::string& OwnUserId() const = 0;

  virtual const std::string& KwlAnalyticsIdentifier() const = 0;
  virtual void SetKwlAnalyticsIdentifier(std::string identifier) = 0;

  // Starts the sender; it is flushed and stopped with the others.
  virtual void AddAutoRequestSender(Ref<IAutoRequestSender> sender) = 0;

  // Lets the changes of the state go out, from now on.
  virtual void OnProfileReady(Ref<IResponseModel> responseModel) = 0;

  // Asks every automatic sender to send what it holds now.
  virtual void FlushNetworkData() = 0;

  // Asks the state's sender alone to send what it holds now.
  virtual void FlushStateWrites() = 0;

  // Whether changes of the state have yet to be acknowledged by the server.
  virtual bool HasPendingWrites() const = 0;

  // Ends once the server has acknowledged every change of the state made until now (sent at once), and as cancelled
  // when the session ends first. For a change that must be on the server before another server hears of it.
  virtual Task<> WhenStateWritten() = 0;
};

}  // namespace Tidewell
