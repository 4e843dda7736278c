#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/json/json.h"

namespace Tidewell {

class ICheatService;
class ILocationEventTop;
class INetworkService;
class LocationEventRequest;
class RemovePlayerRequest;

// The competition server's answer to "get": the player's room.
class LocationEventGetInfoResponse : public virtual Object {
public:
  class Player : public virtual Object {
  public:
    static Ref<Player> FromJson(const Json& member);

    const std::optional<std::string>& Id() const { return _id; }
    int Score() const { return _score; }
    bool IsBot() const { return _isBot; }

  private:
    std::optional<std::string> _id;
    int _score = 0;
    uint32_t _lastUpdateScoreTime = 0;
    int _lastCountedPlace = 0;
    bool _isBot = false;
  };

  // Members it does not know are passed over; one of the wrong kind is a FormatError.
  static Ref<LocationEventGetInfoResponse> FromJson(const Json& reply);

  int64_t RoomId() const { return _roomId; }
  // None when the reply had no "players".
  const std::optional<std::vector<Ref<Player>>>& Players() const { return _players; }

private:
  int64_t _roomId = 0;
  std::optional<std::string> _locationUID;
  int _changeCounter = 0;
  std::optional<std::string> _competitionUserID;
  std::optional<std::vector<Ref<Player>>> _players;
};

// Joins the player's room, or reads it. A reply that cannot be read is an empty room.
class LocationEventGetInfoCommand {
public:
  static constexpr char REQUEST_KEY[] = "LocationEventGetInfoCommand";

  explicit LocationEventGetInfoCommand(Ref<LocationEventRequest> request);

  Task<Ref<LocationEventGetInfoResponse>> Execute(this LocationEventGetInfoCommand self);

private:
  Ref<LocationEventRequest> _request;
  Ref<INetworkService> _networkEnvironmentService;
};

// Reads the room's leaderboard. A reply that cannot be read is an empty top.
class LocationEventGetTopCommand {
public:
  static constexpr char REQUEST_KEY[] = "LocationEventGetTopCommand";

  explicit LocationEventGetTopCommand(Ref<LocationEventRequest> request);

  Task<Ref<ILocationEventTop>> Execute(this LocationEventGetTopCommand self);

private:
  Ref<LocationEventRequest> _request;
  Ref<INetworkService> _networkEnvironmentService;
  Ref<ICheatService> _cheatService;
};

// Reports the player's score; nothing while a tester keeps the state unchanged. A room that no longer holds the
// player refuses it: that ends the command at once with an `AnsweredRefusal`, which no alert asks about, for the caller
// to find the player a room again.
class LocationEventUpdateScoreCommand {
public:
  static constexpr char REQUEST_KEY[] = "LocationEventUpdateScoreCommand";
  static constexpr char WRONG_ROOM_ERROR[] = "player not in room";

  explicit LocationEventUpdateScoreCommand(Ref<LocationEventRequest> request);

  Task<> Execute(this LocationEventUpdateScoreCommand self);

private:
  Ref<LocationEventRequest> _request;
  Ref<INetworkService> _networkEnvironmentService;
};

// Takes a player out of the room.
class LocationEventRemovePlayerCommand {
public:
  static constexpr char REQUEST_KEY[] = "LocationEventRemovePlayerCommand";

  explicit LocationEventRemovePlayerCommand(Ref<RemovePlayerRequest> request);

  Task<> Execute(this LocationEventRemovePlayerCommand self);

private:
  Ref<RemovePlayerRequest> _request;
  Ref<INetworkService> _networkEnvironmentService;
};

}  // namespace Tidewell
