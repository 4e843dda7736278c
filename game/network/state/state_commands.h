#pragma once

#include <functional>
#include <string>

#include "base/async/task.h"
#include "game/network/channels/channel.h"
#include "game/network/identity/player_identifier.h"

namespace Tidewell {

class CommonModifier;
class IUriDescriptor;

// Adds parameters to a state request, after its signatures.
using ParametersAppender = std::function<void(CommonModifier&)>;

// Sends a batch of path actions. The reply is the request id that the server acknowledges.
class WriteStateCommand {
public:
  // The batch that deletes the player's stored state.
  static constexpr char DELETE_STATE[] = "deleteState";

  // For the current player.
  WriteStateCommand(std::string sessionId, std::string serverVersion, std::string cmd, std::string requestId);
  WriteStateCommand(PlayerIdentifier player, std::string sessionId, std::string serverVersion, std::string cmd,
                    std::string requestId);

  // Outside any session, and without a request id.
  WriteStateCommand(PlayerIdentifier player, std::string serverVersion, std::string cmd);

  Task<std::string> Execute(this WriteStateCommand self);

private:
  PlayerIdentifier _playerIdentifier;
  std::string _sessionId;
  std::string _serverVersion;
  std::string _cmd;
  std::string _requestId;
  bool _requestIgnore = false;
};

// Replaces a player's whole document in one table.
class WriteStateTableCommand {
public:
  // A failure shows the alert of `channel`: by default the one whose only way on is a reload.
  WriteStateTableCommand(PlayerIdentifier player, std::string state, std::string table,
                         ParametersAppender parametersAppender = {}, Channel channel = Channel::DirectCriticalErrors);

  Task<std::string> Execute(this WriteStateTableCommand self);

private:
  PlayerIdentifier _playerIdentifier;
  std::string _state;
  std::string _table;
  ParametersAppender _parametersAppender;
  Channel _channel;
};

// Replaces a player's state.
class SetStateCommand {
public:
  SetStateCommand(PlayerIdentifier player, std::string state, Channel channel = Channel::DirectCriticalErrors);

  Task<std::string> Execute(this SetStateCommand self);

private:
  PlayerIdentifier _playerIdentifier;
  std::string _state;
  Channel _channel;
};

// Reads a document of one table: the user's own, or that of `userIdToGetState` when it is not empty. The reply is a
// JSON object with "state", "requestID", "sessionId" and "serverVersion".
class ReadStateTableCommand {
public:
  ReadStateTableCommand(std::string userId, std::string userIdToGetState, std::string table,
                        ParametersAppender parametersAppender = {}, Ref<IUriDescriptor> stateServerUri = nullptr,
                        Channel channel = Channel::DirectCriticalErrors);

  Task<std::string> Execute(this ReadStateTableCommand self);

private:
  std::string _userId;
  std::string _userIdToGetState;
  std::string _table;
  ParametersAppender _parametersAppender;
  Ref<IUriDescriptor> _stateServerUri;
  Channel _channel;
};

// Reads a player's state. Another player's farm that cannot be read is the visit's to handle, and need not stop the
// game: such a read may take a milder channel.
class GetStateCommand {
public:
  explicit GetStateCommand(std::string userId, std::string userIdToGetState = {},
                           Channel channel = Channel::DirectCriticalErrors);

  Task<std::string> Execute(this GetStateCommand self);

private:
  std::string _userId;
  std::string _userIdToGetState;
  Channel _channel;
};

// The state document of the tutorial's bot, which is content: no server is asked.
class BotStateCommand {
public:
  Task<std::string> Execute(this BotStateCommand self);
};

}  // namespace Tidewell
