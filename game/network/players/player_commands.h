#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "game/network/channels/channel.h"

namespace Tidewell {

class DonePlayer;
class IPlayer;

namespace Server {

// Chosen keys of one player's state, from the read proxy. The reply is a JSON array, or a redirect entry.
class GetPlayerCommand {
public:
  GetPlayerCommand(std::vector<std::string> keys, std::string userId, Channel channel);

  Task<std::string> Execute(this GetPlayerCommand self);

private:
  std::vector<std::string> _keys;
  std::string _userId;  // In the form network:id.
  Channel _channel;
};

}  // namespace Server

// Chosen keys of several players' states, in one request. The reply is a JSON array of their records.
class ReadPlayersCommand {
public:
  ReadPlayersCommand(std::vector<std::string> keys, std::vector<std::string> userIds,
                     Channel channel = Channel::DirectMediumErrors);

  Task<std::string> Execute(this ReadPlayersCommand self);

private:
  std::vector<std::string> _keys;
  std::vector<std::string> _userIds;
  Channel _channel;
};

// A short public summary of one player: level, session time, experience, coins, diamonds and clan. None when the
// server knows no such player.
class GetPlayerStateCommand {
public:
  explicit GetPlayerStateCommand(std::string userId);

  Task<std::optional<DonePlayer>> Execute(this GetPlayerStateCommand self);

private:
  std::string _userId;
};

namespace Players {

// One player's record, through the people service's cache.
class GetPlayerCommand {
public:
  explicit GetPlayerCommand(std::string id);

  Task<Ref<IPlayer>> Execute(this GetPlayerCommand self);

private:
  std::string _id;
};

}  // namespace Players

// Several players' records, through the people service's cache.
class GetPlayersCommand {
public:
  // The records that a feature reads by itself, with no player waiting on them, go on a channel that does not alert.
  explicit GetPlayersCommand(std::vector<std::string> ids, Channel channel = Channel::DirectMediumErrors);

  Task<std::vector<Ref<IPlayer>>> Execute(this GetPlayersCommand self);

private:
  std::vector<std::string> _ids;
  Channel _channel;
};

}  // namespace Tidewell
