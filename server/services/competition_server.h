#pragma once

#include <optional>
#include <string>

#include "base/json/json.h"
#include "base/time/date_time.h"
#include "server/http/http_message.h"

namespace Tidewell {

class Database;
class Testers;

// Keeps the leaderboard rooms of event locations: a room per location and end time, whose free seats bots hold. A
// bot's score grows with the room's age at its own pace, up to the room's end, over what the testers' tools gave it.
//
// The testers' calls ("get" with "forceAddBot", "add-bots-score", "clear-bots-score", "remove_player" of a bot) act
// only for a tester whose own member sits in the named room among bots alone.
class CompetitionServer {
public:
  static constexpr std::string_view Prefix = "/location_competition/";
  static constexpr int DefaultPlayersLimit = 30;

  CompetitionServer(Database& database, const Testers& testers);

  // The path below the prefix names the call.
  ServerReply Handle(std::string_view call, const ServerCall& request, DateTime now);

  // The latest room that the player sits in, as "get" answers it with the count of its "bots"; null for none. Tests'
  // and journeys' view, which no call reaches.
  Json RoomOf(const std::string& player, DateTime now) const;
  // An operator's hand on that room, which no call reaches either: the player's seat goes back to a bot, or the
  // room closes with everyone in it. False when the player sits in no room.
  bool DropFromRoom(const std::string& player);
  bool CloseRoomOf(const std::string& player);

private:
  struct Member;

  ServerReply Get(const ServerCall& request, DateTime now);
  ServerReply GetTop(const ServerCall& request, DateTime now);
  ServerReply UpdateScore(const ServerCall& request, DateTime now);
  ServerReply RemovePlayer(const ServerCall& request);
  ServerReply ForceAddBot(const ServerCall& request, DateTime now);
  ServerReply AddBotsScore(const ServerCall& request, DateTime now);
  ServerReply ClearBotsScore(const ServerCall& request, DateTime now);

  // The room of a testers' call: the tester is checked first, then the parameters, then that the tester's own member
  // is in the room and every other member is a bot. Refusals are thrown.
  int64_t TestersRoom(const ServerCall& request) const;
  ServerReply RoomReply(int64_t room, const std::string& member, const ServerCall& request, DateTime now) const;

  // The member's room: the one named when it is the member's, else the member's room of the location and end time.
  // Zero when the member has none; -1 when the named room is not the member's, with why in `why`: there is no such
  // room, it belongs to another run, or it has no seat for the member.
  int64_t FindRoom(const ServerCall& request, const std::string& member, std::string* why = nullptr) const;
  // The member's room, or the refusal "player not in room" that says why not.
  int64_t RequireRoom(const ServerCall& request, const std::string& member) const;
  void GiveSeatToBot(int64_t room, const std::string& member);
  std::optional<int64_t> LatestRoomOf(const std::string& player) const;
  int64_t SeatMember(const ServerCall& request, const std::string& member, DateTime now);
  int64_t CreateRoom(const std::string& location, int64_t endTime, int limit, DateTime now);
  std::vector<Member> Members(int64_t room, DateTime now) const;

  Database& _database;
  const Testers& _testers;
};

}  // namespace Tidewell
