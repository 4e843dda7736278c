#pragma once

#include <optional>
#include <string>

#include "base/json/json.h"
#include "base/time/date_time.h"
#include "server/http/http_message.h"

namespace Tidewell {

class Database;

// Keeps the leaderboard rooms of event locations: a room per location and end time, whose free seats bots hold. A
// bot's score grows with the room's age at its own pace, up to the room's end.
class CompetitionServer {
public:
  static constexpr std::string_view Prefix = "/location_competition/";
  static constexpr int DefaultPlayersLimit = 30;

  explicit CompetitionServer(Database& database);

  // The path below the prefix names the call.
  ServerReply Handle(std::string_view call, const ServerCall& request, DateTime now);

private:
  struct Member;

  ServerReply Get(const ServerCall& request, DateTime now);
  ServerReply GetTop(const ServerCall& request, DateTime now);
  ServerReply UpdateScore(const ServerCall& request, DateTime now);
  ServerReply RemovePlayer(const ServerCall& request);

  // The member's room: the one named when it is the member's, else the member's room of the location and end time.
  // Zero when the member has none; -1 when the named room is not the member's.
  int64_t FindRoom(const ServerCall& request, const std::string& member) const;
  int64_t SeatMember(const ServerCall& request, const std::string& member, DateTime now);
  int64_t CreateRoom(const std::string& location, int64_t endTime, int limit, DateTime now);
  std::vector<Member> Members(int64_t room, DateTime now) const;

  Database& _database;
};

}  // namespace Tidewell
