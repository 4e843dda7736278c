/*
 * Answers the regatta calls and keeps the races in the database, one row for a race with all its
 * boats as a single JSON text. A call comes in through Handle or HandleClanCall, which check it
 * and pass it to a handler; the handler finds the race by the clan and the start, not by the
 * race's id. CatchUp then sails the bots on to the present, so their boats move when a call looks
 * at them. Handlers work on a loaded copy, and a change lasts once Save has written that copy
 * back. Refusals the game can act on come back as replies, while malformed values and unknown
 * calls are thrown.
 */
#include "server/regatta/regatta_server.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <set>

#include "base/text/format.h"
#include "base/text/text.h"
#include "server/http/signatures.h"
#include "server/neighborhood/clan_bots.h"
#include "server/neighborhood/clan_store.h"
#include "server/neighborhood/listed_member.h"
#include "server/regatta/regatta_sailing.h"
#include "server/regatta/regatta_tasks.h"
#include "server/state/state_store.h"
#include "server/state/testers.h"
#include "server/storage/database.h"

namespace Tidewell {
namespace {

// Bounds the length of a race and also the duration of a single task: 30 * 86,400 = 2,592,000
// seconds.
constexpr int64_t MaxRaceSeconds = 30 * 86'400;
// How long after the start a clan without a race can still get one; Get cuts this short where the
// race itself ends sooner.
constexpr int64_t CreateDeadlineSeconds = 3 * 86'400;
// Seconds after an end time during which a finished task or an intermediate score is still taken,
// to allow for the time a request is under way.
constexpr int64_t ReportGraceSeconds = 60;
// Limits the list that founds a boat. The stored list may grow beyond it, since taking or
// cancelling a task appends another one.
constexpr int MaxTasks = 100;
// The highest league; leagues count from 1, and this number also serves as the top value when a
// clan moves up.
constexpr int Leagues = 5;
constexpr int MaxDebugTasks = 50;

// The database parameters are passed as texts, and the tables in a clan's regatta record use texts
// as keys, so integers go through here.
std::string Number(int64_t value) { return std::to_string(value); }

// Compares with ASCII ranges, so the answer does not depend on the locale. "produce_crop" passes;
// an empty text, a space, a slash or an accented letter does not.
bool IsWord(const std::string& text, size_t longest) {
  return !text.empty() && text.size() <= longest && std::ranges::all_of(text, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
  });
}

// A task as a member's game may send it: a new one, nobody's yet.
Json CheckedTask(const Json& task, const std::string& where, int64_t raceEnd) {
  // The code after a Malformed call relies on the check having held, here and in the rest of the
  // file, so Malformed must not return.
  if (!task.IsObject()) Malformed(where + " is no task");
  // Checks one field; a missing optional one counts as 0. The calls below are made for the check
  // alone and drop the result.
  const auto integer = [&](std::string_view key, int64_t lowest, int64_t highest, bool required) -> int64_t {
    const Json& value = task[key];
    if (value.IsNull()) {
      if (required) Malformed(Format("{}.{} is missing", where, key));
      return 0;
    }
    // IsInteger is asked first, so that As is reached only with a whole number: 2.5 or "3" is
    // refused before any range is compared.
    if (!value.IsInteger() || value.As<int64_t>() < lowest || value.As<int64_t>() > highest)
      Malformed(Format("{}.{} must be a whole number from {} to {}", where, key, lowest, highest));
    return value.As<int64_t>();
  };
  integer("number", 1, 100'000, true);
  integer("score", 0, 1'000'000, false);
  integer("tokens", 0, 1'000'000, false);
  integer("duration", 0, MaxRaceSeconds, false);
  if (!task["type"].IsString() || !IsWord(task["type"].String(), 40)) Malformed(where + ".type is no short word");
  if (!task["dif"].IsString() || !IsWord(task["dif"].String(), 40)) Malformed(where + ".dif is no short word");
  const Json& consumable = task["consumable"];
  if (!consumable.IsNull() && (!consumable.IsString() || !IsWord(consumable.String(), 64)))
    Malformed(where + ".consumable is no uid");
  // These fields record who took, finished or cancelled a task, which the server writes itself. A
  // field sent as null passes here and is dropped by the copy below.
  for (const char* key : {"assignee", "canceler", "done", "canceled", "doneTime", "assignedTime", "endTime"})
    if (!task[key].IsNull()) Malformed(Format("{}.{} is not the game's to set", where, key));
  // A task may open up to a day after the finish, which leaves room for a waiting time that runs
  // past the end of the race.
  integer("startTime", 0, raceEnd + 86'400, false);
  // Copies the known fields into a new object instead of storing what was sent, so unknown keys do
  // not reach the database. An absent field stays absent rather than becoming a stored null.
  Json clean = Json::Object();
  for (const char* key : {"number", "tokens", "score", "dif", "type", "consumable", "duration", "startTime"})
    if (!task[key].IsNull()) clean.Set(key, task[key]);
  return clean;
}

// Keeps the boat's order, which matters: SailCrew spaces the turns by a member's index in the
// crew. The list is a copy, so a later change to the boat does not show in it.
std::vector<std::string> Players(const Json& boat) {
  std::vector<std::string> players;
  for (const Json& player : boat["players"].Items()) players.push_back(player.String());
  return players;
}

// A member of a debug call's "boat": a whole number from 0 to 2147483647 (a league within the configs), or a text of
// at most 64 characters.
int64_t BoatFigure(const Json& boat, std::string_view key, int64_t lowest = 0, int64_t highest = INT32_MAX) {
  // A missing key is no integer and is refused too, so all the figures asked for through here are
  // required, unlike the optional numbers of a task.
  const Json& value = boat[key];
  if (!value.IsInteger() || value.As<int64_t>() < lowest || value.As<int64_t>() > highest)
    Malformed(Format("boat.{} must be a whole number from {} to {}", key, lowest, highest));
  return value.As<int64_t>();
}

std::string BoatText(const Json& boat, std::string_view key) {
  const Json& value = boat[key];
  // The length is taken from the decoded text, so letters that need several bytes in UTF-8 do not
  // use up the limit faster than plain ones.
  if (!value.IsString() || DecodeUtf8(value.String()).size() > 64)
    Malformed(Format("boat.{} must be a text of at most 64 characters", key));
  return value.String();
}

Json ParsedBoat(const ServerCall& request) {
  auto boat = Json::TryParse(request.Optional("boat"));
  if (!boat || !boat->IsObject()) Malformed("boat is no JSON object");
  return std::move(*boat);
}

}  // namespace

RegattaServer::RegattaServer(Database& database, ClanStore& clans, StateStore& states, const Testers& testers)
    : _database(database), _clans(clans), _states(states), _testers(testers) {
  // Creating tables only where they are missing lets the server start on an existing database.
  // Because the boats are one text, a change to one task rewrites the whole race, and SQL can
  // select races by start and league but not by clan.
  _database.Run(
      "CREATE TABLE IF NOT EXISTS regatta_races (id INTEGER PRIMARY KEY, start INTEGER, finish INTEGER, league "
      "INTEGER, season TEXT, week INTEGER, boats TEXT)");
  _database.Run("CREATE INDEX IF NOT EXISTS regatta_races_start ON regatta_races (start, league)");
  // Holds the paces that were fixed by hand; a clan without a row here sails at a drawn pace.
  _database.Run("CREATE TABLE IF NOT EXISTS regatta_paces (clan INTEGER PRIMARY KEY, pace REAL)");
  // The key of clan and start allows one result for a clan in a race, so writing again replaces
  // the earlier score and place.
  _database.Run(
      "CREATE TABLE IF NOT EXISTS regatta_results (clan INTEGER, start INTEGER, score INTEGER, place INTEGER, "
      "PRIMARY KEY (clan, start))");
  // Remembers the debug calls already carried out, so that Handle can answer a repeated one
  // without doing it twice.
  _database.Run(
      "CREATE TABLE IF NOT EXISTS regatta_debug_calls (tester TEXT, unique_id TEXT, PRIMARY KEY (tester, unique_id))");
}

// The debug calls take a way of their own, since they need a tester and are guarded against
// repetition; the others are looked up in the table and run as member functions.
ServerReply RegattaServer::Handle(std::string_view call, const ServerCall& request, DateTime now) {
  using Handler = ServerReply (RegattaServer::*)(const ServerCall&, DateTime);
  static const std::pair<std::string_view, Handler> handlers[] = {
      {"get", &RegattaServer::Get},
      {"take-task", &RegattaServer::TakeTask},
      {"done-task", &RegattaServer::DoneTask},
      {"cancel-task", &RegattaServer::CancelTask},
      {"cancel-assigned-task", &RegattaServer::CancelAssignedTask},
      {"speedup-cancel-task", &RegattaServer::SpeedupCancelTask},
  };
  if (call == "debug-recreate-regatta" || call == "debug-add-boat-regatta") {
    _testers.RequireTester(request);
    CheckShortSignatureBeforeValues(request, now);
    if (request.Required("id").size() > 200) Malformed("id is too long");
    // A call sent again after its answer was lost is done once: the tester's id for it names it.
    const std::string& tester = request.Optional("tester");
    const std::string& uniqueId = request.Optional("uniqueID");
    if (uniqueId.size() > 200) Malformed("uniqueID is too long");
    // A known pair of tester and call id is answered with success and no work. Without a uniqueID
    // there is nothing to compare, so such a call is carried out each time it comes.
    if (!uniqueId.empty() &&
        !_database.Run("SELECT 1 FROM regatta_debug_calls WHERE tester = ? AND unique_id = ?", {tester, uniqueId})
             .empty())
      return ServerReply::Ok();
    ServerReply reply = call == "debug-recreate-regatta" ? DebugRecreate(request, now) : DebugAddBoat(request, now);
    // Noted only after success. A call that was refused or threw leaves its id unused, so the same
    // call can be sent again and then take effect.
    if (!uniqueId.empty() && reply.Status == 200)
      _database.Run("INSERT INTO regatta_debug_calls (tester, unique_id) VALUES (?, ?)", {tester, uniqueId});
    return reply;
  }
  // The name is looked up first, so an unknown call gets its 404 before the signature or any value
  // is examined.
  const auto handler = std::ranges::find(handlers, call, &std::pair<std::string_view, Handler>::first);
  if (handler == std::end(handlers)) throw RequestRefused(404, "there is no such regatta call");
  CheckShortSignatureBeforeValues(request, now);
  if (request.Required("id").size() > 200) Malformed("id is too long");
  return (this->*handler->second)(request, now);
}

// Returns no value for a call that is not one of these three, so the caller can tell "not mine"
// from an answer and go on to its other handlers.
std::optional<ServerReply> RegattaServer::HandleClanCall(std::string_view call, const ServerCall& request,
                                                         DateTime now) {
  if (call != "set-regatta-intermediate-score" && call != "set-regatta-place" && call != "get-season-regatta-top")
    return std::nullopt;
  if (call == "get-season-regatta-top") return SeasonTop(request, now);
  CheckShortSignatureBeforeValues(request, now);
  if (request.Required("id").size() > 200) Malformed("id is too long");
  return call == "set-regatta-place" ? SetPlace(request, now) : IntermediateScore(request, now);
}

bool RegattaServer::IsMember(int64_t clan, const std::string& player) const {
  return ListedMember(_clans, _states, clan, player).has_value();
}

// Finds the name under which the boat knows the sender. With players ["a"] and a sender "b" whose
// account came from "a", the answer is "a", and tasks are recorded under it. If neither is aboard
// the sender's own id comes back, so callers still have to look it up among the players.
std::string RegattaServer::RiderOf(const Json& boat, const std::string& sender) const {
  const auto players = Players(boat);
  if (std::ranges::find(players, sender) != players.end()) return sender;
  const std::string from = LinkedFrom(_states, sender);
  return !from.empty() && std::ranges::find(players, from) != players.end() ? from : sender;
}

// The row is read by position, so the order of the columns in this SELECT must match the fields
// below.
std::optional<RegattaServer::Race> RegattaServer::LoadRace(int64_t id) const {
  const auto rows = _database.Run(
      "SELECT id, start, finish, league, season, week, boats FROM regatta_races WHERE id = ?", {Number(id)});
  if (rows.empty()) return std::nullopt;
  const auto& row = rows.front();
  Race race{.Id = *ParseInteger(row[0]),
            .Start = *ParseInteger(row[1]),
            .End = *ParseInteger(row[2]),
            .League = static_cast<int>(*ParseInteger(row[3])),
            .Season = row[4],
            .Week = static_cast<int>(*ParseInteger(row[5]))};
  // A text that is no JSON array does not make the load fail; the race then keeps the boats a new
  // Race has.
  if (auto boats = Json::TryParse(row[6]); boats && boats->IsArray()) race.Boats = std::move(*boats);
  return race;
}

// Many races can share a start, and the clans sit inside the JSON, so the races of that start are
// loaded one after another until one holds the clan. The result is a copy that has to be saved
// after a change.
std::optional<RegattaServer::Race> RegattaServer::RaceOf(int64_t clan, int64_t start) const {
  for (const auto& row : _database.Run("SELECT id FROM regatta_races WHERE start = ?", {Number(start)})) {
    auto race = LoadRace(*ParseInteger(row[0]));
    if (!race) continue;
    for (const Json& boat : race->Boats.Items())
      if (boat.Get<int64_t>("neighborhood") == clan) return race;
  }
  return std::nullopt;
}

// Replaces the whole row under the race's id. Two copies of one race must not be changed side by
// side, since the one saved last would wipe out what the other had written.
void RegattaServer::Save(const Race& race) {
  _database.Run(
      "INSERT OR REPLACE INTO regatta_races (id, start, finish, league, season, week, boats) VALUES (?, ?, ?, "
      "?, ?, ?, ?)",
      {Number(race.Id), Number(race.Start), Number(race.End), Number(race.League), race.Season, Number(race.Week),
       race.Boats.ToText()});
}

// Gives a bot clan the same board as the boat it races against, with each task copied as free and
// open from the start. The "bot" mark set here is what Seat, CatchUp, SettleBots and TestersRace
// go by. A clan the store no longer finds still gets a boat, with no name and logo 0.
Json RegattaServer::BotBoat(int64_t clan, const Json& tasks, int64_t) const {
  const auto record = _clans.Find(clan);
  Json players = Json::Array();
  for (const ClanMember& member : _clans.Members(clan)) players.Add(member.Player);
  Json copies = Json::Array();
  for (const Json& task : tasks.Items()) copies.Add(FreeCopy(task, 0));
  return Json::Object({{"neighborhood", clan},
                       {"name", record ? record->Settings.Name : std::string()},
                       {"logo", static_cast<int64_t>(record ? record->Settings.Logo : 0)},
                       {"players", std::move(players)},
                       {"level", 15},
                       {"tasks", std::move(copies)},
                       {"bot", true}});
}

// Puts a player's clan into a race by replacing a bot clan's boat, so clans of players meet in one
// race where a seat can be found. The new boat takes the old one's position, which decides ties in
// PlaceOf. Whatever the bot had sailed there is dropped, and the bot clan counts as free again for
// that start.
RegattaServer::Race RegattaServer::Seat(int64_t clan, const Json& boat, int64_t start, int64_t end, int league,
                                        const std::string& season, int week, const std::string& language) {
  // A race of the league at that start with the seat of a bot clan of the language to give, else a new race of bots,
  // so that the rivals are clans whose names the player can read.
  const auto isSeatToGive = [&](const Json& other) {
    // A boat without the mark belongs to a clan of players and is not given away.
    if (!other.Get<bool>("bot")) return false;
    const auto bot = _clans.Find(other.Get<int64_t>("neighborhood"));
    return bot && bot->Settings.Language == language;
  };
  for (const auto& row :
       _database.Run("SELECT id FROM regatta_races WHERE start = ? AND league = ?", {Number(start), Number(league)})) {
    auto race = LoadRace(*ParseInteger(row[0]));
    if (!race) continue;
    auto& boats = race->Boats.Items();
    const auto seat = std::ranges::find_if(boats, isSeatToGive);
    if (seat == boats.end()) continue;
    *seat = boat;
    Save(*race);
    return *race;
  }
  return NewRace(clan, boat, start, end, league, season, week, language);
}

std::string RegattaServer::RivalsLanguage(int64_t clan, const std::string& player) const {
  // The language the player chose in the game's settings, where the bot clans speak it; else the clan's own, which a
  // clan founded in the game takes from the game's language.
  if (const auto state = _states.Find("state", player)) {
    // The first two letters in lower case stand for the language, so "en_US" and "EN" both give
    // "en".
    const std::string locale = ToLower(state->Document.Get<std::string>("locale")).substr(0, 2);
    // The chosen language counts only if some living bot clan speaks it; otherwise it would match
    // no rival and the clan's own language is the better guide.
    for (const int64_t id : _clans.LiveClans())
      if (const auto other = _clans.Find(id); other && other->IsBots && other->Settings.Language == locale)
        return locale;
  }
  const auto own = _clans.Find(clan);
  return own ? own->Settings.Language : std::string();
}

std::vector<int64_t> RegattaServer::FreeBotClans(int64_t clan, int64_t start, const std::string& language) const {
  // Collects the clans already seated in a race at this start, whatever its league, so that a bot
  // clan does not sail in two races at once.
  std::set<int64_t> racing;
  for (const auto& row : _database.Run("SELECT boats FROM regatta_races WHERE start = ?", {Number(start)}))
    if (auto boats = Json::TryParse(row[0]); boats && boats->IsArray())
      for (const Json& other : boats->Items()) racing.insert(other.Get<int64_t>("neighborhood"));
  // The bot clans of the language come first, as a clan search shows them, so that a race is sailed against clans
  // whose names the player can read; the others fill the seats left.
  std::vector<int64_t> bots;
  // Both lists keep the order in which LiveClans gives the clans. The asking clan itself is left
  // out even if it is a bot clan.
  std::vector<int64_t> others;
  for (const int64_t id : _clans.LiveClans())
    if (const auto other = _clans.Find(id); other && other->IsBots && id != clan && !racing.contains(id))
      (other->Settings.Language == language ? bots : others).push_back(id);
  bots.insert(bots.end(), others.begin(), others.end());
  return bots;
}

// Seats the given boat first and fills up with bots to BoatsPerRace. If too few bot clans are free
// the race simply has fewer boats, down to the one. Being first, the clan's boat wins ties.
RegattaServer::Race RegattaServer::NewRace(int64_t clan, const Json& boat, int64_t start, int64_t end, int league,
                                           const std::string& season, int week, const std::string& language) {
  const std::vector<int64_t> bots = FreeBotClans(clan, start, language);
  // MAX over an empty table gives one row with an empty value rather than no row, so both are
  // tested. The first race then gets id 1001, and later ones the highest id plus one.
  const int64_t last = [&] {
    const auto rows = _database.Run("SELECT MAX(id) FROM regatta_races");
    return rows.empty() || rows[0][0].empty() ? int64_t{1000} : *ParseInteger(rows[0][0]);
  }();
  // The cap keeps the id within the range that FindTask accepts as regattaID.
  Race race{.Id = std::min<int64_t>(last + 1, INT32_MAX),
            .Start = start,
            .End = end,
            .League = league,
            .Season = season,
            .Week = week};
  race.Boats.Add(boat);
  for (const int64_t bot : bots) {
    if (race.Boats.Size() >= BoatsPerRace) break;
    race.Boats.Add(BotBoat(bot, boat["tasks"], start));
  }
  Save(race);
  return race;
}

// The pace holds for all the clan's races from the next CatchUp on and replaces one set earlier.
// The text has six decimals, so 0.1234567 is stored as 0.123457.
void RegattaServer::SetPace(int64_t clan, double tasksPerHour) {
  _database.Run("INSERT OR REPLACE INTO regatta_paces (clan, pace) VALUES (?, ?)",
                {Number(clan), std::to_string(tasksPerHour)});
}

// A fixed pace goes before the draw. The drawn one is not stored but worked out anew from the clan
// and the race's id, so a race has to keep its id for its bots to sail on at the same speed.
RegattaPace RegattaServer::PaceOf(int64_t clan, int64_t raceId) const {
  const auto set = _database.Run("SELECT pace FROM regatta_paces WHERE clan = ?", {Number(clan)});
  if (!set.empty()) return {.TasksPerHour = std::strtod(set[0][0].c_str(), nullptr)};
  return DrawnPace(clan, raceId);
}

// Sails the bots from where the stored boats stand up to now. Time stops at the finish, so a call
// long after the race still gives the boats as they were at the end.
void RegattaServer::CatchUp(Race& race, DateTime now) {
  const int64_t until = std::min(now.UnixSeconds(), race.End);
  // Before the start, and at that very second, there is nothing to sail.
  if (until <= race.Start) return;
  bool changed = false;
  for (Json& boat : race.Boats.Items()) {
    // A bot clan's boat sails with its whole crew; a player's clan's boat with the bots among its members.
    const bool isBotBoat = boat.Get<bool>("bot");
    std::vector<std::string> crew;
    for (const std::string& player : Players(boat))
      if (isBotBoat || ClanBots::IsBot(player)) crew.push_back(player);
    if (crew.empty()) continue;
    const RegattaPace pace = PaceOf(boat.Get<int64_t>("neighborhood"), race.Id);
    // The |= runs SailCrew for each boat with a crew. A short-circuiting "changed ||
    // SailCrew(...)" would leave out the boats after the first change.
    changed |= SailCrew(race.Start, race.End, boat, crew, pace, until);
  }
  if (changed) Save(race);
}

// Adds up the finished tasks alone. With 10 and 25 points done and 30 in hand, the boat has 35.
// The score is not stored in the boat, so it cannot drift from the tasks.
int RegattaServer::ScoreOf(const Json& boat) const {
  int score = 0;
  for (const Json& task : boat["tasks"].Items())
    if (IsDone(task)) score += task.Get<int>("score");
  return score;
}

int RegattaServer::PlaceOf(const Race& race, int64_t clan) const {
  // Highest score first; among equals the boat seated first.
  const auto& boats = race.Boats.Items();
  // A clan without a boat gets 0, which is no place, as places count from 1.
  const auto own =
      std::ranges::find_if(boats, [&](const Json& boat) { return boat.Get<int64_t>("neighborhood") == clan; });
  if (own == boats.end()) return 0;
  const int score = ScoreOf(*own);
  // Counts the boats ahead. With scores 50, 80 and 80 in seat order, the second boat is 1st, the
  // third is 2nd because its equal sits before it, and the first is 3rd.
  int place = 1;
  for (auto boat = boats.begin(); boat != boats.end(); ++boat) {
    if (boat == own) continue;
    const int other = ScoreOf(*boat);
    if (other > score || (other == score && boat < own)) ++place;
  }
  return place;
}

// Writes the final places of the bot clans. It must come after the finish and after CatchUp, as in
// SetPlace, since a place once written is not worked out again.
void RegattaServer::SettleBots(Race& race) {
  for (const Json& boat : race.Boats.Items()) {
    if (!boat.Get<bool>("bot")) continue;
    const int64_t clan = boat.Get<int64_t>("neighborhood");
    auto record = _clans.Find(clan);
    if (!record) continue;
    // The record's keys are the start in milliseconds, while races hold seconds: a start of 5000
    // gives "5000000". SetPlace builds the same key.
    const std::string key = Number(race.Start * 1000);
    Json regatta = record->Regatta;
    Json places = regatta["regattaPlaces"].IsObject() ? regatta["regattaPlaces"] : Json::Object();
    // This race is already settled for the clan, so a second run leaves its place, league and
    // result alone.
    if (places.Contains(key)) continue;
    const int place = PlaceOf(race, clan);
    // The place from which a clan goes down: 6 in the top league, 8 in the others. In league 3,
    // place 2 leads to league 4, place 7 stays and place 8 goes to 2. In league 5, place 2 stays
    // at 5 and place 6 goes to 4; in league 1 nobody drops lower.
    const int floor = race.League == Leagues ? 6 : 8;
    const int next = place <= 3       ? std::min(race.League + 1, Leagues)
                     : place >= floor ? std::max(race.League - 1, 1)
                                      : race.League;
    places.Set(key, place);
    Json leagues = regatta["regattaNextLeague"].IsObject() ? regatta["regattaNextLeague"] : Json::Object();
    leagues.Set(key, next);
    // Changes go into a copy of the whole record that is then set as one, so the results of
    // earlier races and other entries are kept.
    regatta.Set("regattaPlaces", std::move(places));
    regatta.Set("regattaNextLeague", std::move(leagues));
    _clans.SetRegatta(clan, std::move(regatta));
    _database.Run("INSERT OR REPLACE INTO regatta_results (clan, start, score, place) VALUES (?, ?, ?, ?)",
                  {Number(clan), Number(race.Start), Number(ScoreOf(boat)), Number(place)});
  }
}

// Goes from the newest start back to the first race that holds the clan, and gives a null Json if
// there is none. The boats are shown as stored: the bots are not caught up, and the "bot" marks
// that Get strips are still there.
Json RegattaServer::LatestRaceOf(int64_t clan) const {
  const auto rows = _database.Run("SELECT DISTINCT start FROM regatta_races ORDER BY start DESC");
  for (const auto& row : rows)
    if (const auto race = RaceOf(clan, *ParseInteger(row[0])))
      return Json::Object({{"_id", race->Id},
                           {"season", race->Season},
                           {"league", race->League},
                           {"regattaStart", race->Start},
                           {"boats", race->Boats}});
  return Json();
}

// Swaps the whole task list of the clan's newest race, so progress held in the old list goes with
// it. The new tasks are stored as given, without CheckedTask. False means that the clan has no
// race.
bool RegattaServer::ReplaceTasks(int64_t clan, Json tasks) {
  const auto rows = _database.Run("SELECT DISTINCT start FROM regatta_races ORDER BY start DESC");
  for (const auto& row : rows) {
    auto race = RaceOf(clan, *ParseInteger(row[0]));
    if (!race) continue;
    for (Json& boat : race->Boats.Items())
      if (boat.Get<int64_t>("neighborhood") == clan) boat.Set("tasks", tasks);
    Save(*race);
    return true;
  }
  return false;
}

// Shows the clan's race at this start, or founds it when the call brings tasks. The values are
// checked before anything is looked up, so a malformed call changes nothing. A call without tasks
// is told when a race is still to be founded and can come again with them.
ServerReply RegattaServer::Get(const ServerCall& request, DateTime now) {
  const std::string& sender = request.Required("id");
  const int64_t clanId = request.RequiredNumber("neighborhoodID", INT64_MIN, INT64_MAX);
  const int64_t start = request.RequiredNumber("regattaStart", 0, UINT32_MAX);
  const int64_t end = request.RequiredNumber("regattaEnd", 0, UINT32_MAX);
  if (end <= start || end - start > MaxRaceSeconds) Malformed("the regatta's end must follow its start within 30 days");
  const std::string& season = request.Optional("season");
  if (!season.empty() && !IsWord(season, 40)) Malformed("season is no short word");
  const int week = static_cast<int>(request.Number("seasonWeek", 0, 100).value_or(0));
  const std::string& canJoin = request.Optional("canJoinRegattaAfterStart");
  // Kept apart from an empty list, which is refused: no value means that the call brought no
  // tasks, and then no race is founded.
  std::optional<Json> tasks;
  if (request.Has("tasks")) {
    const auto parsed = Json::TryParse(request.Optional("tasks"));
    if (!parsed || !parsed->IsArray() || parsed->Size() < 1 || parsed->Size() > MaxTasks)
      Malformed("tasks is no list of 1 to 100 tasks");
    Json clean = Json::Array();
    for (const Json& task : parsed->Items()) clean.Add(CheckedTask(task, "tasks", end));
    tasks = std::move(clean);
  }
  const int league = static_cast<int>(request.Number("league", 1, Leagues).value_or(1));
  // Checked for its range and otherwise ignored; the server reckons the deadline itself further
  // down.
  request.Number("createRegattaDeadline", 0, UINT32_MAX);
  request.Number("level", 0, 100'000);

  const auto clan = _clans.Find(clanId);
  if (!clan || clan->IsRemoved) return ServerReply::Refusal("no neighborhood");
  if (!IsMember(clanId, sender)) return ServerReply::Refusal("no player");
  const int64_t seconds = now.UnixSeconds();
  // Whichever comes first. A race of one day can be founded until it ends, one of a week until
  // 259,200 seconds after its start.
  const int64_t deadline = std::min(end, start + CreateDeadlineSeconds);

  if (auto race = RaceOf(clanId, start)) {
    CatchUp(*race, now);
    for (Json& boat : race->Boats.Items()) {
      if (boat.Get<int64_t>("neighborhood") != clanId) continue;
      const auto players = Players(boat);
      if (std::ranges::find(players, RiderOf(boat, sender)) == players.end()) {
        // A member who is not aboard gets in only while the race runs and only if the game says
        // "true" outright; a missing value counts as no.
        if (seconds >= race->End || canJoin != "true")
          return ServerReply::Refusal("neighborhood_joined_regatta_without_this_player");
        // Appended at the end, which leaves the positions of the bots in the crew, and with them
        // their turns, as they were.
        At(boat, "players").Add(sender);
        Save(*race);
      }
    }
    Json reply = Json::Object({{"_id", race->Id}, {"season", race->Season}, {"league", race->League}});
    Json boats = Json::Array();
    for (const Json& boat : race->Boats.Items()) {
      // The mark is taken off a copy, so the stored boat keeps it and later calls still know whose
      // boat it is.
      Json shown = boat;
      shown.Remove("bot");
      boats.Add(std::move(shown));
    }
    reply.Set("boats", std::move(boats));
    return {.Body = reply.ToText()};
  }
  if (!tasks) {
    if (canJoin == "false") return ServerReply::Refusal("immature_neighborhood");
    return ServerReply::Refusal(seconds < deadline ? "no_regatta_yet_need_tasks" : "cannot_create_new_regatta");
  }
  if (seconds >= deadline) return ServerReply::Refusal("cannot_create_new_regatta");
  Json players = Json::Array();
  // The crew is the member list at the moment of founding. Whoever joins the clan later comes
  // aboard through the branch above.
  for (const ClanMember& member : _clans.Members(clanId)) players.Add(member.Player);
  const int64_t level = request.Number("level", 0, 100'000).value_or(0);
  Json boat = Json::Object({{"neighborhood", clanId},
                            {"name", clan->Settings.Name},
                            {"logo", static_cast<int64_t>(clan->Settings.Logo)},
                            {"players", std::move(players)},
                            {"level", level},
                            {"tasks", *tasks}});
  Seat(clanId, boat, start, end, league, season, week, RivalsLanguage(clanId, sender));
  // Seat has stored the boat, so this second pass finds the race and ends in the branch above. It
  // also sails the bots up to now when the race is founded after its start.
  return Get(request, now);
}

// The common first half of the task calls: checks the sender, finds the race and brings the bots
// up to date, so that a handler does not give out a task a bot took in the meantime. It gives
// either a refusal to pass on or the place of the task, whose race the handler must save after
// changing it.
std::variant<RegattaServer::TaskPlace, ServerReply> RegattaServer::FindTask(const ServerCall& request, DateTime now) {
  const std::string sender = request.Required("id");
  const int64_t clanId = request.RequiredNumber("neighborhoodID", INT64_MIN, INT64_MAX);
  const int64_t start = request.RequiredNumber("regattaStart", 0, UINT32_MAX);
  const int64_t taskId = request.RequiredNumber("taskID", 0, 100'000);
  // The two values are only checked; the race is found by clan and start.
  request.Number("regattaID", 1, INT32_MAX);
  request.Number("regattaEnd", 0, UINT32_MAX);
  const auto clan = _clans.Find(clanId);
  if (!clan || clan->IsRemoved) return ServerReply::Refusal("no neighborhood");
  if (!IsMember(clanId, sender)) return ServerReply::Refusal("no player");
  auto race = RaceOf(clanId, start);
  if (!race) return ServerReply::Refusal("no player");
  CatchUp(*race, now);
  auto& boats = race->Boats.Items();
  const auto boat =
      std::ranges::find_if(boats, [&](const Json& b) { return b.Get<int64_t>("neighborhood") == clanId; });
  const std::string rider = RiderOf(*boat, sender);
  const auto players = Players(*boat);
  if (std::ranges::find(players, rider) == players.end()) return ServerReply::Refusal("no player");
  // A task's id is its index in the boat's list. That is why the handlers append tasks and mark
  // old ones but do not remove or reorder them. The check follows CatchUp, which may have made the
  // list longer.
  if (static_cast<size_t>(taskId) >= (*boat)["tasks"].Size()) Malformed("taskID is outside the boat");
  return TaskPlace{.Race = std::move(*race),
                   .Boat = static_cast<size_t>(boat - boats.begin()),
                   .Task = static_cast<size_t>(taskId),
                   .Sender = rider};
}

// Gives a free task to the sender and puts the replacement sent along on the board, so the number
// of tasks to choose from stays the same.
ServerReply RegattaServer::TakeTask(const ServerCall& request, DateTime now) {
  auto found = FindTask(request, now);
  if (auto* refusal = std::get_if<ServerReply>(&found)) return *refusal;
  TaskPlace& place = std::get<TaskPlace>(found);
  const int64_t sentEnd = request.RequiredNumber("endTime", 0, UINT32_MAX);
  const auto replacement = Json::TryParse(request.Optional("replacement"));
  if (!replacement) Malformed("replacement is no task");
  const Json clean = CheckedTask(*replacement, "replacement", place.Race.End);
  const int64_t seconds = now.UnixSeconds();
  if (sentEnd < seconds) Malformed("endTime lies before now");

  Json& boat = place.Race.Boats.Items()[place.Boat];
  auto& tasks = At(boat, "tasks").Items();
  Json& task = tasks[place.Task];
  // A repeated call finds the task already in the sender's hands and succeeds without adding a
  // second replacement. It stands before the finish check, so a late repeat is not refused either.
  if (task.Get<std::string>("assignee") == place.Sender && !IsDone(task) && !task.Get<bool>("canceled"))
    return ServerReply::Ok();
  if (seconds >= place.Race.End) return ServerReply::Refusal("cannot_edit_after_finish");
  if (task.Get<bool>("canceled")) return ServerReply::Refusal("task_canceled");
  if (!task["assignee"].IsNull() || task.Get<int64_t>("startTime") > seconds)
    return ServerReply::Refusal("already_assigned");
  // One task at a time for each member.
  for (const Json& other : tasks)
    if (other.Get<std::string>("assignee") == place.Sender && !IsDone(other) && !other.Get<bool>("canceled") &&
        other.Get<int64_t>("endTime") > seconds)
      return ServerReply::Refusal("limit");
  // The earliest of three times holds: the one sent, the finish, and now plus the duration, where
  // a duration of 0 sets no limit. At 1000 with 2000 sent, a finish at 1500 and a duration of 300,
  // the task ends at 1300; with a duration of 600, at 1500.
  const int64_t duration = task.Get<int64_t>("duration");
  int64_t end = std::min(sentEnd, place.Race.End);
  if (duration > 0) end = std::min(end, seconds + duration);
  task.Set("assignee", place.Sender);
  task.Set("assignedTime", seconds);
  task.Set("endTime", end);
  // This comes after the changes to the task, because push_back may move the list's storage and
  // leave the reference to the task dangling.
  tasks.push_back(clean);
  Save(place.Race);
  return ServerReply::Ok();
}

ServerReply RegattaServer::DoneTask(const ServerCall& request, DateTime now) {
  auto found = FindTask(request, now);
  if (auto* refusal = std::get_if<ServerReply>(&found)) return *refusal;
  TaskPlace& place = std::get<TaskPlace>(found);
  Json& task = At(place.Race.Boats.Items()[place.Boat], "tasks").Items()[place.Task];
  const int64_t seconds = now.UnixSeconds();
  // Covers a task that is free as well as one held by somebody else: neither is the sender's to
  // finish.
  if (task.Get<std::string>("assignee") != place.Sender) return ServerReply::Refusal("task_canceled");
  // Comes before the time checks, so a report sent again long after the first one arrived still
  // gets its success.
  if (IsDone(task)) return ServerReply::Ok();
  if (task.Get<bool>("canceled")) return ServerReply::Refusal("task_canceled");
  // A report that set out just before the end still counts.
  if (seconds > task.Get<int64_t>("endTime") + ReportGraceSeconds || seconds > place.Race.End + ReportGraceSeconds)
    return ServerReply::Refusal("cannot_edit_after_finish");
  // With an endTime of 5000, a report at 5060 counts and one at 5061 does not. The time noted is
  // that of arrival, so it can lie after endTime.
  task.Set("done", true);
  task.Set("doneTime", seconds);
  Save(place.Race);
  return ServerReply::Ok();
}

// Lets a clan's ranked members throw a free task off the board for a replacement. The old task
// stays in the list, marked as cancelled, so the other ids do not shift.
ServerReply RegattaServer::CancelTask(const ServerCall& request, DateTime now) {
  auto found = FindTask(request, now);
  if (auto* refusal = std::get_if<ServerReply>(&found)) return *refusal;
  TaskPlace& place = std::get<TaskPlace>(found);
  const int64_t clanId = place.Race.Boats.Items()[place.Boat].Get<int64_t>("neighborhood");
  const auto member = ListedMember(_clans, _states, clanId, place.Sender);
  if (!member || member->Rank == ClanRank::Member) return ServerReply::Refusal("no rights");
  const int64_t startTime = request.RequiredNumber("startTime", 0, place.Race.End + 86'400);
  const auto replacement = Json::TryParse(request.Optional("replacement"));
  if (!replacement) Malformed("replacement is no task");
  Json clean = CheckedTask(*replacement, "replacement", place.Race.End);
  auto& tasks = At(place.Race.Boats.Items()[place.Boat], "tasks").Items();
  Json& task = tasks[place.Task];
  // The same member's repeated call succeeds without another replacement; a task that someone else
  // cancelled is refused further down.
  if (task.Get<bool>("canceled") && task.Get<std::string>("canceler") == place.Sender) return ServerReply::Ok();
  if (now.UnixSeconds() >= place.Race.End) return ServerReply::Refusal("cannot_edit_after_finish");
  if (!IsFree(task)) return ServerReply::Refusal(task.Get<bool>("canceled") ? "task_canceled" : "already_assigned");
  task.Set("canceled", true);
  task.Set("canceler", place.Sender);
  // Overrides any start that came inside the replacement and does not let it lie in the past: 500
  // sent at 900 becomes 900.
  clean.Set("startTime", std::max(startTime, now.UnixSeconds()));
  tasks.push_back(clean);
  Save(place.Race);
  return ServerReply::Ok();
}

// Lets a member give up the task in hand. No replacement is sent here: a free copy of the same
// task returns to the board and opens at the requested time, or now if that has passed.
ServerReply RegattaServer::CancelAssignedTask(const ServerCall& request, DateTime now) {
  auto found = FindTask(request, now);
  if (auto* refusal = std::get_if<ServerReply>(&found)) return *refusal;
  TaskPlace& place = std::get<TaskPlace>(found);
  const int64_t startTime = request.RequiredNumber("startTime", 0, place.Race.End + 86'400);
  auto& tasks = At(place.Race.Boats.Items()[place.Boat], "tasks").Items();
  Json& task = tasks[place.Task];
  if (task.Get<std::string>("assignee") != place.Sender) return ServerReply::Refusal("task_canceled");
  // Tested before the finish, so a repeat succeeds and adds no second copy.
  if (task.Get<bool>("canceled")) return ServerReply::Ok();
  // A finished task keeps its points and cannot be given up afterwards.
  if (IsDone(task)) return ServerReply::Refusal("task_canceled");
  if (now.UnixSeconds() >= place.Race.End) return ServerReply::Refusal("cannot_edit_after_finish");
  task.Set("canceled", true);
  tasks.push_back(FreeCopy(task, std::max(startTime, now.UnixSeconds())));
  Save(place.Race);
  return ServerReply::Ok();
}

ServerReply RegattaServer::SpeedupCancelTask(const ServerCall& request, DateTime now) {
  auto found = FindTask(request, now);
  if (auto* refusal = std::get_if<ServerReply>(&found)) return *refusal;
  TaskPlace& place = std::get<TaskPlace>(found);
  Json& task = At(place.Race.Boats.Items()[place.Boat], "tasks").Items()[place.Task];
  if (now.UnixSeconds() >= place.Race.End) return ServerReply::Refusal("cannot_edit_after_finish");
  if (!IsFree(task)) return ServerReply::Refusal("task_canceled");
  // The task is open already, so there is no waiting time left to end and a repeated call changes
  // nothing.
  if (task.Get<int64_t>("startTime") <= now.UnixSeconds()) return ServerReply::Ok();
  // Opens the task at once, since TakeTask turns away only a start that lies after the present
  // second.
  task.Set("startTime", now.UnixSeconds());
  Save(place.Race);
  return ServerReply::Ok();
}

ServerReply RegattaServer::IntermediateScore(const ServerCall& request, DateTime now) {
  const std::string& sender = request.Required("id");
  const int64_t clanId = request.RequiredNumber("neighborhoodID", INT64_MIN, INT64_MAX);
  const int64_t start = request.RequiredNumber("regattaStart", 0, UINT32_MAX);
  // The game's own figure is checked for its range and then left aside; the score stored comes
  // from the tasks in the boat.
  request.Number("score", 0, INT32_MAX);
  if (!IsMember(clanId, sender)) return ServerReply::Refusal("no player");
  auto race = RaceOf(clanId, start);
  if (!race) return ServerReply::Refusal("no player");
  if (now.UnixSeconds() >= race->End + ReportGraceSeconds) return ServerReply::Refusal("cannot_edit_after_finish");
  // Bots among the clan's members score for its boat too, so they sail on before the points are
  // added up.
  CatchUp(*race, now);
  // The place is written as 0, which PlaceOf gives to no boat in the race, so the row reads as a
  // score without a final place.
  for (const Json& boat : race->Boats.Items())
    if (boat.Get<int64_t>("neighborhood") == clanId)
      _database.Run("INSERT OR REPLACE INTO regatta_results (clan, start, score, place) VALUES (?, ?, ?, 0)",
                    {Number(clanId), Number(start), Number(ScoreOf(boat))});
  return ServerReply::Ok();
}

// Settles a finished race: first the bot clans, then the sender's clan if nobody has done so, and
// last the sender's own record.
ServerReply RegattaServer::SetPlace(const ServerCall& request, DateTime now) {
  const std::string& sender = request.Required("id");
  const int64_t clanId = request.RequiredNumber("neighborhoodID", INT64_MIN, INT64_MAX);
  const int64_t start = request.RequiredNumber("regattaStart", 0, UINT32_MAX);
  const int64_t nextLeague = request.RequiredNumber("nextLeague", INT32_MIN, INT32_MAX);
  const int64_t buoys = request.RequiredNumber("buoysReached", 0, 10);
  // Neither value is used beyond its range check; the place follows from the stored boats.
  request.Number("place", 0, 100);
  request.Number("score", 0, INT32_MAX);
  if (!IsMember(clanId, sender)) return ServerReply::Refusal("no player");
  auto race = RaceOf(clanId, start);
  if (!race) return ServerReply::Refusal("no player");
  if (now.UnixSeconds() < race->End) return ServerReply::Refusal("cannot_edit_after_finish");
  // The order matters: the bots must have sailed to the finish before SettleBots and PlaceOf
  // compare scores, as the places are then written for good.
  CatchUp(*race, now);
  SettleBots(*race);
  const int place = PlaceOf(*race, clanId);
  auto clan = _clans.Find(clanId);
  if (!clan) return ServerReply::Refusal("no neighborhood");
  const std::string key = Number(start * 1000);
  Json regatta = clan->Regatta;
  const auto table = [&](const char* name) { return regatta[name].IsObject() ? regatta[name] : Json::Object(); };
  Json places = table("regattaPlaces");
  // The first member to call settles the race for the clan. Later callers leave the clan's entry
  // alone and just get their own last place written below.
  if (!places.Contains(key)) {
    Json leagues = table("regattaNextLeague");
    Json reached = table("buoysReached");
    places.Set(key, place);
    // The game proposes the next league, but a clan moves by one at most. From league 2 a proposed
    // 5 becomes 3, from league 5 a 9 stays 5, and from league 1 a 0 becomes 1.
    leagues.Set(key,
                std::clamp<int64_t>(nextLeague, std::max(race->League - 1, 1), std::min(race->League + 1, Leagues)));
    reached.Set(key, buoys);
    regatta.Set("regattaPlaces", std::move(places));
    regatta.Set("regattaNextLeague", std::move(leagues));
    regatta.Set("buoysReached", std::move(reached));
    _clans.SetRegatta(clanId, std::move(regatta));
    for (const Json& boat : race->Boats.Items())
      if (boat.Get<int64_t>("neighborhood") == clanId)
        _database.Run("INSERT OR REPLACE INTO regatta_results (clan, start, score, place) VALUES (?, ?, ?, ?)",
                      {Number(clanId), Number(start), Number(ScoreOf(boat)), Number(place)});
  }
  // The sender's own last place, which the game reads from the town's regatta record.
  _states.Update("state", sender, {}, [&](StateStore::Record& record) {
    // A state without a town is left as it is instead of being given a half-made one; the callback
    // reports false for it.
    Json* locations = record.Document.Find("locations");
    if (!locations || !locations->IsObject()) return false;
    Json* town = locations->Find("town");
    if (!town || !town->IsObject()) return false;
    // Starts from the existing record, so that its other entries survive the new place.
    Json regattaRecord = (*town)["regatta"].IsObject() ? (*town)["regatta"] : Json::Object();
    regattaRecord.Set("lastPlace", place);
    town->Set("regatta", std::move(regattaRecord));
    return true;
  });
  return ServerReply::Ok();
}

// Builds three rankings: "last" over all the given starts, "prev" over all but the final one in
// the list, and "old" over the season before them.
ServerReply RegattaServer::SeasonTop(const ServerCall& request, DateTime now) {
  request.Number("neighborhoodID", INT64_MIN, INT64_MAX);
  const int64_t quantity = request.Number("lastSeasonLeadersQuantity", 1, 100).value_or(100);
  request.Number("lastSeasonEndTime", 0, int64_t{UINT32_MAX} * 1000);
  std::vector<int64_t> starts;
  std::string_view rest = request.Optional("scoreRegattas");
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string text(rest.substr(0, comma));
    // The dates come in milliseconds and the races are stored in seconds, so "5000,7000" gives the
    // starts 5 and 7. A remainder is refused rather than rounded to a start that was not meant.
    const int64_t ms = WholeNumber(text, "scoreRegattas", 0, int64_t{UINT32_MAX} * 1000);
    if (ms % 1000 != 0) Malformed("scoreRegattas holds a date that is no whole second");
    starts.push_back(ms / 1000);
    if (starts.size() > 50) Malformed("scoreRegattas holds over 50 dates");
    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
  }
  // Every race of those starts counts, its bots sailed on to now.
  const auto ranking = [&](const std::vector<int64_t>& counted) {
    std::vector<std::pair<int64_t, int>> scores;  // In the order first seen, so that equals keep a fixed order.
    std::map<int64_t, int> maxLeague;
    for (const int64_t start : counted)
      for (const auto& row :
           _database.Run("SELECT id FROM regatta_races WHERE start = ? ORDER BY id", {Number(start)})) {
        auto race = LoadRace(*ParseInteger(row[0]));
        if (!race) continue;
        // Also saves the race if its bots moved, so asking for a ranking can write to the
        // database.
        CatchUp(*race, now);
        for (const Json& boat : race->Boats.Items()) {
          const int64_t clan = boat.Get<int64_t>("neighborhood");
          // A plain search through the list, because its order is part of the result. The
          // insertion may move the storage, so the entry is taken anew from what insert returns.
          auto entry = std::ranges::find(scores, clan, &std::pair<int64_t, int>::first);
          if (entry == scores.end()) entry = scores.insert(scores.end(), {clan, 0});
          entry->second += ScoreOf(boat);
          // A clan not seen before starts at 0, below any league, so its first race sets the
          // value.
          maxLeague[clan] = std::max(maxLeague[clan], race->League);
        }
      }
    // An insertion sort keeps equal scores in the order first seen.
    for (size_t i = 1; i < scores.size(); ++i)
      for (size_t j = i; j > 0 && scores[j].second > scores[j - 1].second; --j) std::swap(scores[j], scores[j - 1]);
    Json list = Json::Array();
    // A clan that the store no longer finds keeps its rank and is listed without a name and with
    // logo 0.
    for (const auto& [clan, score] : scores) {
      const auto record = _clans.Find(clan);
      list.Add(Json::Object({{"_id", clan},
                             {"name", record ? record->Settings.Name : std::string()},
                             {"logo", static_cast<int64_t>(record ? record->Settings.Logo : 0)},
                             {"score", score},
                             {"maxLeague", maxLeague[clan]}}));
    }
    return list;
  };
  std::vector<int64_t> previous = starts;
  // Drops the last entry as sent, not the latest date, so the result depends on the order the game
  // lists the starts in.
  if (!previous.empty()) previous.pop_back();
  // The last season that ended before these starts: the races of the season just before the first of them.
  std::vector<int64_t> old;
  if (!starts.empty()) {
    // The list need not be sorted, so the earliest start is searched for.
    const int64_t first = *std::ranges::min_element(starts);
    std::string season;
    for (const auto& row : _database.Run(
             "SELECT DISTINCT start, season FROM regatta_races WHERE start < ? ORDER BY start DESC", {Number(first)})) {
      // Takes the season of the newest earlier start and stops at the first row of another. Rows
      // (40, "b"), (30, "b") and (20, "a") give the starts 40 and 30.
      if (season.empty()) season = row[1];
      if (row[1] != season) break;
      old.push_back(*ParseInteger(row[0]));
    }
  }
  Json oldList = ranking(old);
  // Cut after ranking, so the best clans remain. The asked quantity applies to this list alone;
  // the other two are sent whole.
  if (oldList.Size() > static_cast<size_t>(quantity)) oldList.Items().resize(static_cast<size_t>(quantity));
  return {
      .Body =
          Json::Object({{"last", ranking(starts)}, {"prev", ranking(previous)}, {"old", std::move(oldList)}}).ToText()};
}

// Decides whether a tester may change a race: the clan's other members and the other boats must
// all be bots, so no other player's race is touched. It throws instead of returning a reply, and
// uses one word throughout.
RegattaServer::Race RegattaServer::TestersRace(const ServerCall& request, const std::string& tester) const {
  const int64_t clanId = request.RequiredNumber("neighborhoodID", INT64_MIN, INT64_MAX);
  const int64_t start = request.RequiredNumber("regattaStart", 0, UINT32_MAX);
  const int64_t end = request.RequiredNumber("regattaEnd", 0, UINT32_MAX);
  const std::string& season = request.Optional("season");
  if (!season.empty() && !IsWord(season, 40)) Malformed("season is no short word");
  const int week = static_cast<int>(request.RequiredNumber("seasonWeek", 0, 100));
  // Under a debug identity the session's test record stands for the tester.
  const std::string& id = request.Optional("id");
  const std::string& own = _testers.IsTestRecord(tester, id) ? id : tester;
  const auto clan = _clans.Find(clanId);
  if (!clan || clan->IsRemoved || !IsMember(clanId, own)) throw RequestRefused(403, "not_allowed");
  for (const ClanMember& member : _clans.Members(clanId))
    if (member.Player != own && !ClanBots::IsBot(member.Player)) throw RequestRefused(403, "not_allowed");
  const auto race = RaceOf(clanId, start);
  // The end, season and week must agree with the stored race too, so a call made for outdated data
  // does not hit the present one.
  if (!race || race->End != end || race->Season != season || race->Week != week)
    throw RequestRefused(403, "not_allowed");
  for (const Json& boat : race->Boats.Items())
    if (boat.Get<int64_t>("neighborhood") != clanId && !boat.Get<bool>("bot")) throw RequestRefused(403, "not_allowed");
  return *race;
}

// Replaces the tester's race by a new one with the given tasks and league. The boat's values and
// the right to the race are checked before the old race is deleted, so a refused call leaves it
// standing.
ServerReply RegattaServer::DebugRecreate(const ServerCall& request, DateTime) {
  const std::string& tester = request.Optional("tester");
  const int64_t end = request.RequiredNumber("regattaEnd", 0, UINT32_MAX);
  const Json given = ParsedBoat(request);
  // These two must be present and in range but do not go into the new boat.
  BoatFigure(given, "prevBuoysReached");
  BoatFigure(given, "realSpent");
  const int64_t level = BoatFigure(given, "level");
  const std::string name = BoatText(given, "name");
  const int league = static_cast<int>(BoatFigure(given, "league", 1, Leagues));
  const int64_t logo = BoatFigure(given, "logo");
  if (!given["players"].IsString()) Malformed("boat.players is no text");
  const Json& tasks = given["tasks"];
  if (!tasks.IsArray() || tasks.Size() > MaxDebugTasks) Malformed("boat.tasks is no list of at most 50 tasks");
  // The race starts anew, so every task is free again whatever its state was.
  Json clean = Json::Array();
  // The state fields are taken off before the check, because CheckedTask refuses a task that
  // carries them. An entry that is no object goes on unchanged and is refused there.
  for (const Json& task : tasks.Items()) {
    Json fresh = task;
    if (fresh.IsObject())
      for (const char* key : {"assignee", "canceler", "done", "canceled", "doneTime", "assignedTime", "endTime"})
        fresh.Remove(key);
    clean.Add(CheckedTask(fresh, "boat.tasks", end));
  }
  const Race race = TestersRace(request, tester);
  const int64_t clanId = request.RequiredNumber("neighborhoodID", INT64_MIN, INT64_MAX);
  // The crew is the clan's as the server knows it, whatever the call says.
  Json players = Json::Array();
  for (const ClanMember& member : _clans.Members(clanId)) players.Add(member.Player);
  Json boat = Json::Object({{"neighborhood", clanId},
                            {"name", name},
                            {"logo", logo},
                            {"players", std::move(players)},
                            {"level", level},
                            {"tasks", std::move(clean)}});
  // Must come before NewRace: as long as the old race is stored, its bot clans count as racing at
  // this start and could not be seated again. If the deleted race had the highest id, say 1007
  // after 1006, the new one gets 1007 again.
  _database.Run("DELETE FROM regatta_races WHERE id = ?", {Number(race.Id)});
  // Calls NewRace directly rather than Seat, so the tester gets a race filled with bots and not a
  // seat in one that already exists.
  const Race made = NewRace(clanId, boat, race.Start, race.End, league, race.Season, race.Week,
                            RivalsLanguage(clanId, request.Optional("id")));
  std::clog << "[regatta] a tester made a clan's race anew in league " << league << " with " << made.Boats.Size()
            << " boats\n";
  return ServerReply::Ok();
}

// Adds one more bot clan's boat to the tester's race, with a score chosen by the tester.
ServerReply RegattaServer::DebugAddBoat(const ServerCall& request, DateTime now) {
  const std::string& tester = request.Optional("tester");
  const Json given = ParsedBoat(request);
  const int64_t prevBuoys = BoatFigure(given, "prevBuoysReached");
  const int64_t level = BoatFigure(given, "level");
  const int64_t realSpent = BoatFigure(given, "realSpent");
  const int64_t scoreDone = BoatFigure(given, "score_done");
  Race race = TestersRace(request, tester);
  const int64_t clanId = request.RequiredNumber("neighborhoodID", INT64_MIN, INT64_MAX);
  const std::vector<int64_t> bots = FreeBotClans(clanId, race.Start, RivalsLanguage(clanId, request.Optional("id")));
  // This status keeps Handle from noting the call as done, so it can be repeated under the same id
  // once a bot clan is free.
  if (bots.empty()) return {.Status = 409, .Body = Json::Object({{"error", "no bot clan is free"}}).ToText()};
  Json own;
  // TestersRace has found this race by the clan's boat, so there is one to copy; its tasks serve
  // as the new boat's board.
  for (const Json& boat : race.Boats.Items())
    if (boat.Get<int64_t>("neighborhood") == clanId) own = boat;
  Json boat = BotBoat(bots.front(), own["tasks"], race.Start);
  boat.Set("level", level);
  boat.Set("realSpent", realSpent);
  boat.Set("prevBuoysReached", prevBuoys);
  // The boat comes with its score already sailed: one finished task worth all of it.
  if (scoreDone > 0) {
    const auto crew = Players(boat);
    // Shaped like one of the clan's own, so that the game reads it as any other.
    Json task = own["tasks"].Size() > 0 ? FreeCopy(own["tasks"].Items().front(), 0)
                                        : Json::Object({{"number", 1}, {"dif", "easy"}, {"type", "produce_crop"}});
    // The other tasks in the boat are free, so a score of 120 makes ScoreOf give exactly 120 until
    // CatchUp sails the crew further.
    task.Set("score", scoreDone);
    task.Set("done", true);
    task.Set("doneTime", now.UnixSeconds());
    // SailCrew counts a member's next turn from the last task taken, so the member credited here
    // goes on from now and not from the start of the race.
    task.Set("assignedTime", now.UnixSeconds());
    task.Set("endTime", now.UnixSeconds());
    if (!crew.empty()) task.Set("assignee", crew.front());
    At(boat, "tasks").Add(std::move(task));
  }
  // Takes the last seat, so with equal scores it is placed behind the boats already there.
  race.Boats.Add(std::move(boat));
  Save(race);
  return ServerReply::Ok();
}

}  // namespace Tidewell
