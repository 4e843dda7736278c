/*
 * Runs competition rooms in which bots hold the seats that players have not taken. A new room is
 * filled with bots, each arriving player replaces one, and a player who leaves gives the seat back
 * to a bot. Rooms and members live in two tables, and a bot's score is not updated as time passes
 * but worked out from its pace whenever the room is read. Handle picks the method for a call; most
 * of them find the player's room through FindRoom, while the testers' tools go through TestersRoom
 * first.
 */
#include "server/services/competition_server.h"

#include <algorithm>

#include "base/math/random.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "server/state/testers.h"
#include "server/storage/database.h"

namespace Tidewell {
namespace {

constexpr size_t MaxTextLength = 64;
// Get and GetTop send this as a plain text body; RequireRoom puts it in front of its reason.
constexpr const char* NotInRoom = "player not in room";

// As many as a room has seats: no two bots of one room share a name.
constexpr const char* BotNames[] = {"Marlow",  "Ines",   "Tobiah", "Saoirse", "Kenji",  "Ottilie", "Ravi",  "Brenna",
                                    "Caspian", "Luzia",  "Hamish", "Noor",    "Anselm", "Ysolde",  "Piet",  "Maren",
                                    "Odile",   "Tamsin", "Wilf",   "Greta",   "Jonas",  "Mira",    "Fenna", "Lotte",
                                    "Emil",    "Ida",    "Bram",   "Nele",    "Theo",   "Wren",    "Elsa",  "Hugo"};
constexpr const char* Countries[] = {"GB", "DE", "FR", "US", "CA", "NL"};
constexpr const char* PlayerCountry = "GB";

// The bot names in a shuffled order of their own, drawn apart from the bots' other traits so that those stay as
// they were.
std::vector<std::string> ShuffledBotNames(uint64_t seed) {
  // A shuffle from the last slot down. The seed alone decides the order, so a caller that derives
  // it from the room gets the same names again.
  std::vector<std::string> names(std::begin(BotNames), std::end(BotNames));
  Random random(seed);
  for (size_t i = names.size() - 1; i > 0; --i)
    std::swap(names[i], names[static_cast<size_t>(random.Range(0, static_cast<int>(i) + 1))]);
  return names;
}

// The member's key: the competition's own id for the player, else the player's id.
std::string MemberKey(const ServerCall& request) {
  // An empty competitionUserID counts as absent, and only then is id required.
  std::string member = request.Text("competitionUserID", MaxTextLength);
  if (member.empty()) member = request.RequiredText("id", MaxTextLength);
  return member;
}

// Every parameter that a call may carry is checked, whether the call reads it or not.
void CheckParameters(const ServerCall& request) {
  // Only locationUID has to be present. The values are dropped here, and the methods read again
  // the ones they use.
  request.RequiredText("locationUID", MaxTextLength);
  request.Text("name", MaxTextLength);
  request.Number("roomID", 0, INT64_MAX);
  request.Number("locationEndTime", 0, UINT32_MAX);
  request.Number("createCompetitionDeadline", 0, UINT32_MAX);
  request.Number("score", 0, INT32_MAX);
  request.Number("changeCounter", INT32_MIN, INT32_MAX);
  request.Number("playersLimit", 1, 100);
  request.Number("level", 0, 100'000);
  request.Number("timeLapse", INT32_MIN, INT32_MAX);
}

// Text that does not parse as an integer counts as 0.
int64_t ToInteger(const std::string& text) { return ParseInteger(text).value_or(0); }

// Points an hour. Most bots are steady and a few are keen; the dive's pearls come slowly, so that after its week
// the room spreads from about a hundred to over a thousand.
int BotPace(const std::string& location, Random& random) {
  // Over a week of 168 hours a pace of 1 brings 168 points and a pace of 8 brings 1,344.
  if (location.starts_with("underwater")) return random.Range(1, 9);
  return random.Range(4, 40) + (random.Range(0, 5) == 0 ? random.Range(20, 60) : 0);
}

}  // namespace

// One seat of a room, as Members hands it out. For a bot, Score is the total at the time of
// reading and not the stored column.
struct CompetitionServer::Member {
  std::string Key;
  int64_t Score = 0;
  bool IsBot = false;
  std::string Name;
  int64_t Level = 0;
  std::string Country;
  int64_t Seat = 0;
};

CompetitionServer::CompetitionServer(Database& database, const Testers& testers)
    : _database(database), _testers(testers) {
  // AUTOINCREMENT never gives a deleted room's id to a new room, and a higher id means a newer
  // room. The queries that order by id for the oldest or the latest room rely on this.
  _database.Run(
      "CREATE TABLE IF NOT EXISTS competition_rooms (id INTEGER PRIMARY KEY AUTOINCREMENT, location TEXT, "
      "end_time INTEGER, players_limit INTEGER, created INTEGER)");
  // The key allows a member one seat in a room, though the same member may sit in several rooms.
  // The pace is in points an hour and is 0 for players.
  _database.Run(
      "CREATE TABLE IF NOT EXISTS competition_members (room INTEGER, member TEXT, score INTEGER, is_bot INTEGER, "
      "name TEXT, level INTEGER, country TEXT, pace INTEGER, seat INTEGER, PRIMARY KEY (room, member))");
}

ServerReply CompetitionServer::Handle(std::string_view call, const ServerCall& request, DateTime now) {
  // The mere presence of forceAddBot selects the testers' tool, which then refuses any value but
  // "true".
  if (call == "get") return request.Has("forceAddBot") ? ForceAddBot(request, now) : Get(request, now);
  if (call == "get-top") return GetTop(request, now);
  if (call == "update_score") return UpdateScore(request, now);
  if (call == "remove_player") return RemovePlayer(request);
  if (call == "add-bots-score") return AddBotsScore(request, now);
  if (call == "clear-bots-score") return ClearBotsScore(request, now);
  Malformed("there is no such competition call");
}

// Returns the room's id, 0 when the player has no seat in the run, or -1 when the request names a
// room that does not fit. Callers depend on the difference: Get seats a player on 0 but not on -1.
// The reason is written only if why is given.
int64_t CompetitionServer::FindRoom(const ServerCall& request, const std::string& member, std::string* why) const {
  // A roomID of 0 counts as no room named, which matches the _id of 0 that Get answers when there
  // is no room.
  if (const auto named = request.Number("roomID", 0, INT64_MAX); named && *named > 0) {
    const auto refused = [&](std::string reason) {
      if (why) *why = std::move(reason);
      return int64_t{-1};
    };
    const std::string room = std::to_string(*named);
    const auto rooms = _database.Run("SELECT end_time FROM competition_rooms WHERE id = ?", {room});
    if (rooms.empty()) return refused(Format("there is no room {}", room));
    // A room is of one run: a score of the next run does not go into the last one's room.
    if (const auto endTime = request.Number("locationEndTime", 0, UINT32_MAX);
        endTime && ToInteger(rooms[0][0]) != *endTime)
      return refused(Format("room {} is of another run", room));
    // The is_bot test keeps a bot's key from being taken for a seated player.
    const auto rows =
        _database.Run("SELECT 1 FROM competition_members WHERE room = ? AND member = ? AND is_bot = 0", {room, member});
    return rows.empty() ? refused(Format("room {} has no seat for the player", room)) : *named;
  }
  const auto rows = _database.Run(
      "SELECT r.id FROM competition_rooms r JOIN competition_members m ON m.room = r.id "
      "WHERE r.location = ? AND r.end_time = ? AND m.member = ? AND m.is_bot = 0 ORDER BY r.id LIMIT 1",
      {request.RequiredText("locationUID", MaxTextLength),
       std::to_string(request.RequiredNumber("locationEndTime", 0, UINT32_MAX)), member});
  if (rows.empty() && why) *why = "the player has no room in this run";
  return rows.empty() ? 0 : ToInteger(rows[0][0]);
}

// For calls that need an existing seat: both 0 and -1 are refused here, with a text such as
// "player not in room: there is no room 12".
int64_t CompetitionServer::RequireRoom(const ServerCall& request, const std::string& member) const {
  std::string why;
  const int64_t room = FindRoom(request, member, &why);
  if (room <= 0) Malformed(Format("{}: {}", NotInRoom, why));
  return room;
}

// Fills every seat with a bot, so that SeatMember always has one to replace. The limit therefore
// sets the size of the room from the start.
int64_t CompetitionServer::CreateRoom(const std::string& location, int64_t endTime, int limit, DateTime now) {
  const auto rows = _database.Run(
      "INSERT INTO competition_rooms (location, end_time, players_limit, created) VALUES (?, ?, ?, ?) RETURNING id",
      {location, std::to_string(endTime), std::to_string(limit), std::to_string(now.UnixSeconds())});
  const int64_t room = ToInteger(rows.at(0).at(0));
  // The seeds come from the room's id alone, so a room's bots do not depend on the clock or on the
  // player who opened it. Room 3 uses 23,774 for the traits and 18,456 for the names.
  Random random(static_cast<uint64_t>(room) * 7919u + 17u);
  const std::vector<std::string> names = ShuffledBotNames(static_cast<uint64_t>(room) * 6151u + 3u);
  for (int seat = 0; seat < limit; ++seat) {
    // Points an hour: most bots are steady, a few are keen.
    const int pace = BotPace(location, random);
    random.Range(0,
                 std::size(BotNames));  // The name draw stays in the sequence: the traits after it are drawn as ever.
    // Past the last name the order starts again: with 32 names, seat 32 gets the name of seat 0.
    const std::string& name = names[static_cast<size_t>(seat) % names.size()];
    // A braced list is evaluated left to right, so the level is drawn before the country. Changing
    // the order of the draws would change the bots of new rooms. The key holds room and seat, as
    // in "bot:12:4".
    _database.Run("INSERT INTO competition_members VALUES (?, ?, 0, 1, ?, ?, ?, ?, ?)",
                  {std::to_string(room), Format("bot:{}:{}", room, seat), name, std::to_string(random.Range(3, 45)),
                   Countries[random.Range(0, std::size(Countries))], std::to_string(pace), std::to_string(seat)});
  }
  return room;
}

// Puts the player in the place of a bot, so the number of seats stays the same. Get calls it only
// after FindRoom has found no seat for the player in this run; a second row in the same room would
// break the table's key.
int64_t CompetitionServer::SeatMember(const ServerCall& request, const std::string& member, DateTime now) {
  const std::string location = request.RequiredText("locationUID", MaxTextLength);
  const int64_t endTime = request.RequiredNumber("locationEndTime", 0, UINT32_MAX);
  // The limit matters only if a room has to be created; a room that is already open keeps its
  // size.
  const int limit = static_cast<int>(request.Number("playersLimit", 1, 100).value_or(DefaultPlayersLimit));
  // The oldest room of the location with a bot's seat free.
  const auto open = _database.Run(
      "SELECT r.id FROM competition_rooms r WHERE r.location = ? AND r.end_time = ? AND EXISTS "
      "(SELECT 1 FROM competition_members m WHERE m.room = r.id AND m.is_bot = 1) ORDER BY r.id LIMIT 1",
      {location, std::to_string(endTime)});
  const int64_t room = open.empty() ? CreateRoom(location, endTime, limit, now) : ToInteger(open[0][0]);
  // There is a row to read below, since an open room was picked for having a bot and a new one is
  // full of them. The highest seat goes first: in a fresh room of 10, the first player gets seat 9
  // and the next seat 8.
  const auto bot = _database.Run(
      "SELECT member, seat FROM competition_members WHERE room = ? AND is_bot = 1 ORDER BY seat DESC LIMIT 1",
      {std::to_string(room)});
  _database.Run("DELETE FROM competition_members WHERE room = ? AND member = ?", {std::to_string(room), bot[0][0]});
  // The player takes over the bot's seat number but starts at score 0 with pace 0, so the score
  // changes only when it is reported.
  _database.Run("INSERT INTO competition_members VALUES (?, ?, 0, 0, ?, ?, ?, 0, ?)",
                {std::to_string(room), member, request.Text("name", MaxTextLength),
                 std::to_string(request.Number("level", 0, 100'000).value_or(0)), PlayerCountry, bot[0][1]});
  return room;
}

// Reads the room in seat order and works out each bot's score for the given time, without writing
// anything back. An unknown room gives an empty list.
std::vector<CompetitionServer::Member> CompetitionServer::Members(int64_t room, DateTime now) const {
  const auto rooms =
      _database.Run("SELECT end_time, created FROM competition_rooms WHERE id = ?", {std::to_string(room)});
  if (rooms.empty()) return {};
  const int64_t end = ToInteger(rooms[0][0]);
  const int64_t created = ToInteger(rooms[0][1]);
  // The age stops growing at the end of the run, which freezes the bots' scores from then on. A
  // clock before the room's creation counts as age 0.
  const int64_t age = std::max<int64_t>(0, std::min(now.UnixSeconds(), end) - created);

  std::vector<Member> members;
  for (const auto& row :
       _database.Run("SELECT member, score, is_bot, name, level, country, pace, seat FROM competition_members "
                     "WHERE room = ? ORDER BY seat",
                     {std::to_string(room)})) {
    // The pace, row[6], is not part of Member; it is used up in the score below. Multiplying
    // before dividing keeps the part hours: pace 30 after 5,400 seconds gives 45, where dividing
    // first would give 30.
    Member member{row[0], ToInteger(row[1]), row[2] == "1", row[3], ToInteger(row[4]), row[5], ToInteger(row[7])};
    // A bot's stored score is what the testers' tools gave or took; its pace adds the rest.
    if (member.IsBot) member.Score = std::clamp<int64_t>(member.Score + ToInteger(row[6]) * age / 3600, 0, INT32_MAX);
    members.push_back(std::move(member));
  }
  return members;
}

ServerReply CompetitionServer::Get(const ServerCall& request, DateTime now) {
  CheckParameters(request);
  const std::string member = MemberKey(request);
  int64_t room = FindRoom(request, member);
  // A named room that does not fit is answered in plain text, and the player is not seated
  // elsewhere instead.
  if (room < 0) return {.Body = NotInRoom, .ContentType = "text/plain"};
  if (room == 0) {
    const auto deadline = request.Number("createCompetitionDeadline", 0, UINT32_MAX);
    // Past the deadline nothing is created and the answer is room 0 without players. The deadline
    // second itself still seats the player, and so does a request without a deadline.
    if (deadline && now.UnixSeconds() > *deadline) return {.Body = R"({"_id":0,"players":[]})"};
    room = SeatMember(request, member, now);
  }
  return RoomReply(room, member, request, now);
}

// The locationUID is echoed from the request, not read from the room's row.
ServerReply CompetitionServer::RoomReply(int64_t room, const std::string& member, const ServerCall& request,
                                         DateTime now) const {
  Json players = Json::Array();
  for (const Member& seated : Members(room, now))
    players.Add(
        Json::Object({{"_id", seated.Key}, {"score", seated.Score}, {"isBot", seated.IsBot}, {"name", seated.Name}}));
  return {.Body = Json::Object({{"_id", room},
                                {"locationUID", request.Text("locationUID", MaxTextLength)},
                                {"competitionUserID", member},
                                {"players", std::move(players)}})
                      .ToText()};
}

// Looks at the player's latest room, whatever its location and whether or not its run has ended.
// Without a seat the answer is a default Json.
Json CompetitionServer::RoomOf(const std::string& player, DateTime now) const {
  const auto latest = LatestRoomOf(player);
  if (!latest) return Json();
  const int64_t room = *latest;
  Json players = Json::Array();
  int64_t bots = 0;
  for (const Member& seated : Members(room, now)) {
    bots += seated.IsBot;
    players.Add(
        Json::Object({{"_id", seated.Key}, {"score", seated.Score}, {"isBot", seated.IsBot}, {"name", seated.Name}}));
  }
  return Json::Object({{"_id", room}, {"bots", bots}, {"players", std::move(players)}});
}

ServerReply CompetitionServer::GetTop(const ServerCall& request, DateTime now) {
  CheckParameters(request);
  // The board asks for no player: without one, it reads the room that is named, or none.
  int64_t room = 0;
  if (!request.Text("competitionUserID", MaxTextLength).empty() || !request.Text("id", MaxTextLength).empty())
    room = FindRoom(request, MemberKey(request));
  else if (const auto named = request.Number("roomID", 0, INT64_MAX))
    room = *named;
  // Only -1 stops here. Room 0 goes on, finds no row in Members and gives an empty board.
  if (room < 0) return {.Body = NotInRoom, .ContentType = "text/plain"};
  // The seat has to be part of the comparison below, because std::sort does not keep the order of
  // equals. With 120 points each, a bot in seat 2 is listed before a player in seat 9.
  std::vector<Member> members = Members(room, now);
  // Equal scores keep their seats' order.
  std::sort(members.begin(), members.end(),
            [](const Member& a, const Member& b) { return a.Score != b.Score ? a.Score > b.Score : a.Seat < b.Seat; });
  Json rows = Json::Array();
  for (const Member& member : members)
    rows.Add(Json::Object({{"_id", member.Key},
                           {"country", member.Country},
                           {"isBot", member.IsBot},
                           {"level", member.Level},
                           {"name", member.Name},
                           {"reteach", false},
                           {"score", member.Score}}));
  return {.Body = rows.ToText()};
}

// The reported score replaces the stored one, even if it is lower. Name and level are overwritten
// too, and a missing level becomes 0.
ServerReply CompetitionServer::UpdateScore(const ServerCall& request, DateTime) {
  CheckParameters(request);
  const int64_t score = request.RequiredNumber("score", 0, INT32_MAX);
  const std::string member = MemberKey(request);
  // This proves that the member is a player seated in the room, so the update below cannot hit a
  // bot's row.
  const int64_t room = RequireRoom(request, member);
  const std::string level = std::to_string(request.Number("level", 0, 100'000).value_or(0));
  _database.Run("UPDATE competition_members SET score = ?, name = ?, level = ? WHERE room = ? AND member = ?",
                {std::to_string(score), request.Text("name", MaxTextLength), level, std::to_string(room), member});
  return ServerReply::Ok();
}

// Without an id, or with one equal to the member, the call gives up the player's own seat. Any
// other id makes it the testers' tool, where TestersRoom runs CheckParameters.
ServerReply CompetitionServer::RemovePlayer(const ServerCall& request) {
  const std::string member = MemberKey(request);
  const std::string& caller = request.Optional("id");
  if (!caller.empty() && member != caller) {
    // Someone else's member: a tester may take a bot out of a room of their own, and nobody anyone else's.
    const int64_t room = TestersRoom(request);
    const auto bot = _database.Run("SELECT 1 FROM competition_members WHERE room = ? AND member = ? AND is_bot = 1",
                                   {std::to_string(room), member});
    if (bot.empty()) throw RequestRefused(403, "not_allowed");
    // Nobody takes this seat, so the room is one member smaller afterwards, unlike when a player
    // leaves.
    _database.Run("DELETE FROM competition_members WHERE room = ? AND member = ?", {std::to_string(room), member});
    return ServerReply::Ok();
  }
  CheckParameters(request);
  GiveSeatToBot(RequireRoom(request, member), member);
  return ServerReply::Ok();
}

// Swaps a leaving player for a new bot in the same seat, so the room keeps its number of members.
// A member without a seat there changes nothing.
void CompetitionServer::GiveSeatToBot(int64_t room, const std::string& member) {
  const auto seat = _database.Run("SELECT seat FROM competition_members WHERE room = ? AND member = ?",
                                  {std::to_string(room), member});
  if (seat.empty()) return;
  // The row goes before the names are read, so the leaving player's name does not count as taken.
  _database.Run("DELETE FROM competition_members WHERE room = ? AND member = ?", {std::to_string(room), member});
  // A bot takes the seat back, under a name that nobody in the room has.
  const uint64_t seed = static_cast<uint64_t>(room) * 104'729u + static_cast<uint64_t>(ToInteger(seat[0][0]));
  Random random(seed);
  random.Range(0, std::size(BotNames));  // As in a new room: the traits after it are drawn as ever.
  std::vector<std::string> taken;
  for (const auto& row : _database.Run("SELECT name FROM competition_members WHERE room = ?", {std::to_string(room)}))
    taken.push_back(row[0]);
  const std::vector<std::string> names = ShuffledBotNames(seed);
  // If every name is taken, which needs a room with more members than there are names, the first
  // of the shuffled names is used twice.
  const auto free = std::ranges::find_if(
      names, [&](const std::string& name) { return std::ranges::find(taken, name) == taken.end(); });
  // Members counts a bot's pace from the room's creation, not from this moment. A bot with pace 20
  // that steps in after 10 hours shows 200 points at once.
  _database.Run("INSERT INTO competition_members VALUES (?, ?, 0, 1, ?, ?, ?, ?, ?)",
                {std::to_string(room), Format("bot:{}:{}", room, seat[0][0]), free != names.end() ? *free : names[0],
                 std::to_string(random.Range(3, 45)), Countries[random.Range(0, std::size(Countries))],
                 std::to_string(random.Range(4, 40)), seat[0][0]});
}

std::optional<int64_t> CompetitionServer::LatestRoomOf(const std::string& player) const {
  const auto rows = _database.Run(
      "SELECT room FROM competition_members WHERE member = ? AND is_bot = 0 ORDER BY room DESC LIMIT 1", {player});
  if (rows.empty()) return std::nullopt;
  return ToInteger(rows[0][0]);
}

// Returns whether the player had a seat to give up. Only the latest room is touched; seats in
// older rooms stay.
bool CompetitionServer::DropFromRoom(const std::string& player) {
  const auto room = LatestRoomOf(player);
  if (room) GiveSeatToBot(*room, player);
  return room.has_value();
}

// Removes the whole room, with the seats of any other players in it. The tables have no link that
// would delete members along with their room, so both are cleared here.
bool CompetitionServer::CloseRoomOf(const std::string& player) {
  const auto room = LatestRoomOf(player);
  if (!room) return false;
  _database.Run("DELETE FROM competition_members WHERE room = ?", {std::to_string(*room)});
  _database.Run("DELETE FROM competition_rooms WHERE id = ?", {std::to_string(*room)});
  return true;
}

// The gate for the testers' tools: it returns the named room only if the caller is a tester and
// the one player seated in it. The callers change bots without further checks on the room, so they
// must call this first.
int64_t CompetitionServer::TestersRoom(const ServerCall& request) const {
  const std::string tester = _testers.RequireTester(request);
  CheckParameters(request);
  // Under a debug identity the session's test record stands for the tester.
  const std::string& id = request.Optional("id");
  // Both names outlive this reference, so nothing is copied.
  const std::string& own = _testers.IsTestRecord(tester, id) ? id : tester;
  const int64_t room = request.RequiredNumber("roomID", 1, INT64_MAX);
  bool ownSeated = false;
  for (const auto& row :
       _database.Run("SELECT member, is_bot FROM competition_members WHERE room = ?", {std::to_string(room)})) {
    // Bots are passed over, and the first player who is not the caller ends the call with a
    // refusal.
    if (row[1] == "1") continue;
    if (row[0] != own) throw RequestRefused(403, "not_allowed");
    ownSeated = true;
  }
  // Reached when the room has only bots or does not exist; both are refused like a room of someone
  // else's.
  if (!ownSeated) throw RequestRefused(403, "not_allowed");
  return room;
}

ServerReply CompetitionServer::ForceAddBot(const ServerCall& request, DateTime now) {
  const int64_t room = TestersRoom(request);
  if (request.Optional("forceAddBot") != "true") Malformed("forceAddBot must be true");
  const std::string bot = request.RequiredText("competitionUserID", MaxTextLength);
  // The limit is the request's own and not the one the room was created with, so a room can grow
  // past its first size.
  const int64_t limit = request.RequiredNumber("playersLimit", 1, 100);
  const std::string roomText = std::to_string(room);
  // The count is compared with the limit, while the highest seat gives the next seat number. After
  // a removal they differ: seats 0, 1 and 3 count as 3, and the next seat is 4, not the taken 3.
  const auto seats = _database.Run("SELECT COUNT(*), MAX(seat) FROM competition_members WHERE room = ?", {roomText});
  const int64_t count = ToInteger(seats.at(0).at(0));
  const bool known =
      !_database.Run("SELECT 1 FROM competition_members WHERE room = ? AND member = ?", {roomText, bot}).empty();
  // A key already in the room, or a full room, adds nothing, and the reply still shows the room as
  // it stands. Repeating the call is therefore harmless.
  if (!known && count < limit) {
    // A bot of the testers' own keeps still: its score is only what they give it.
    Random random(static_cast<uint64_t>(room) * 15'485'863u + static_cast<uint64_t>(count));
    _database.Run("INSERT INTO competition_members VALUES (?, ?, 0, 1, ?, ?, ?, 0, ?)",
                  {roomText, bot, request.Text("name", MaxTextLength), std::to_string(random.Range(3, 45)),
                   Countries[random.Range(0, std::size(Countries))], std::to_string(ToInteger(seats[0][1]) + 1)});
  }
  return RoomReply(room, request.Optional("id"), request, now);
}

// Raises only the stored part of each bot's score; Members adds the pace on top and clamps the sum
// again. The cap is INT32_MAX, the same as in that clamp.
ServerReply CompetitionServer::AddBotsScore(const ServerCall& request, DateTime) {
  const int64_t room = TestersRoom(request);
  const int64_t score = request.RequiredNumber("score", 0, INT32_MAX);
  _database.Run("UPDATE competition_members SET score = MIN(score + ?, 2147483647) WHERE room = ? AND is_bot = 1",
                {std::to_string(score), std::to_string(room)});
  return ServerReply::Ok();
}

ServerReply CompetitionServer::ClearBotsScore(const ServerCall& request, DateTime now) {
  const int64_t room = TestersRoom(request);
  // What the pace has brought so far is taken off, so that each bot stands at 0 and goes on from there.
  const std::string roomText = std::to_string(room);
  const auto rooms = _database.Run("SELECT end_time, created FROM competition_rooms WHERE id = ?", {roomText});
  if (rooms.empty()) return ServerReply::Ok();
  // The age and the rounding must match those in Members, or the bots would not stand at exactly
  // 0.
  const int64_t age =
      std::max<int64_t>(0, std::min(now.UnixSeconds(), ToInteger(rooms[0][0])) - ToInteger(rooms[0][1]));
  // With pace 30 after 5,400 seconds the stored score becomes -45, and Members adds 45 to reach 0.
  // An hour later the pace has brought 75, and the bot shows 30. A bot with pace 0 is simply set
  // to 0.
  for (const auto& row :
       _database.Run("SELECT member, pace FROM competition_members WHERE room = ? AND is_bot = 1", {roomText}))
    _database.Run("UPDATE competition_members SET score = ? WHERE room = ? AND member = ?",
                  {std::to_string(-(ToInteger(row[1]) * age / 3600)), roomText, row[0]});
  return ServerReply::Ok();
}

}  // namespace Tidewell
