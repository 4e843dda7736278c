/*
 * Turns a schedule of day offsets into an XML feed of seasons with absolute start and end times.
 * The constructor creates the player table and loads the embedded schedule, and SetSchedule can
 * put another in its place. Feed checks the request, looks up or records the player's first day,
 * and then walks the schedule in its own order.
 */
#include "server/services/battle_pass_server.h"

#include <algorithm>

#include "base/json/json.h"
#include "base/text/format.h"
#include "base/xml/xml.h"
#include "server/http/signatures.h"
#include "server/storage/database.h"

namespace Tidewell {
namespace {

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wc23-extensions"
// The embedded bytes carry no terminator, so the 0 after them is what lets the array be read as a
// C string.
constexpr char BUILT_IN_SCHEDULE[] = {
#embed "battle_pass_schedule.json"
    , 0};
#pragma clang diagnostic pop

constexpr int64_t DaySeconds = 24 * 3600;

// The list is built whole before it is returned, so a throw on a later season leaves the caller's
// _seasons as they were. An empty array is valid and gives no seasons.
std::vector<BattlePassServer::Season> ReadSchedule(const std::string& text) {
  const auto schedule = Json::TryParse(text);
  if (!schedule || !schedule->IsArray()) throw FormatError("a battle pass schedule is a JSON array of seasons");
  std::vector<BattlePassServer::Season> seasons;
  for (const Json& entry : schedule->Items()) {
    if (!entry.IsObject()) throw FormatError("a season of the battle pass schedule is a JSON object");
    BattlePassServer::Season season{entry.Get<std::string>("uid"), entry.Get<int>("firstDay"), entry.Get<int>("days")};
    if (season.Uid.empty() || season.Days <= 0) throw FormatError("a season needs a uid and at least one day");
    seasons.push_back(std::move(season));
  }
  return seasons;
}

void RefuseLongText(const std::string& field, const std::string& text) {
  if (text.size() > BattlePassServer::MaxTextLength)
    throw RequestRefused(400, Format("{} is longer than {} characters", field, BattlePassServer::MaxTextLength));
}

// A list of seasons that the player reports: an array of objects whose texts are short. Absent is empty.
Json ReadSeasonList(const ServerCall& call, const std::string& field) {
  if (!call.Has(field)) return Json::Array();
  const auto value = Json::TryParse(call.Optional(field));
  if (!value || !value->IsArray()) throw RequestRefused(400, field + " is not a JSON array");
  for (const Json& item : value->Items()) {
    if (!item.IsObject()) throw RequestRefused(400, field + " holds something that is not a JSON object");
    // Only string members are measured; numbers and nested values pass as they are.
    for (const auto& [key, member] : item.Members())
      if (member.IsString()) RefuseLongText(field, member.String());
  }
  return *value;
}

}  // namespace

BattlePassServer::BattlePassServer(Database& database) : _database(database) {
  _database.Run("CREATE TABLE IF NOT EXISTS battle_pass_players (id TEXT PRIMARY KEY, first_day INTEGER)");
  _seasons = ReadSchedule(BuiltInSchedule());
}

std::string BattlePassServer::BuiltInSchedule() { return BUILT_IN_SCHEDULE; }

void BattlePassServer::SetSchedule(const std::string& schedule) { _seasons = ReadSchedule(schedule); }

int64_t BattlePassServer::FirstDayOf(const std::string& player, DateTime now) {
  const auto rows = _database.Run("SELECT first_day FROM battle_pass_players WHERE id = ?", {player});
  if (!rows.empty()) return std::stoll(rows[0][0]);
  // Integer division cuts the clock to midnight UTC: 1,700,000,000 becomes 19,675 whole days,
  // which is 1,699,920,000. The row is written once, and later requests return it unchanged.
  const int64_t day = now.UnixSeconds() / DaySeconds * DaySeconds;
  _database.Run("INSERT INTO battle_pass_players VALUES (?, ?)", {player, std::to_string(day)});
  return day;
}

ServerReply BattlePassServer::Feed(const ServerCall& call, DateTime now) {
  CheckFullSignature(call);
  const std::string& player = call.Required("id");
  RefuseLongText("id", player);
  // The list is read only for its refusals; its content does not affect the answer.
  ReadSeasonList(call, "startedBattlePasses");
  const Json completed = ReadSeasonList(call, "completedBattlePasses");

  // This comes after the checks above, because it may write the player's row, and a refused
  // request must not start the player's days.
  const int64_t firstDay = FirstDayOf(player, now);
  const int64_t clock = now.UnixSeconds();
  std::string items;
  for (const Season& season : _seasons) {
    // A season with FirstDay 7 and Days 14 starts 604,800 seconds after the first day and ends at
    // 1,814,400.
    const int64_t start = firstDay + int64_t{season.FirstDay} * DaySeconds;
    const int64_t end = start + int64_t{season.Days} * DaySeconds;
    // The end is exclusive, so a season that starts on the day another ends does not overlap it.
    if (clock < start || clock >= end) continue;
    const bool done = std::ranges::any_of(
        completed.Items(), [&](const Json& record) { return record.Get<std::string>("uid") == season.Uid; });
    if (done) continue;
    items += Format(R"(<item id="battlepass:{0}" battlePassConfigDuration="{1}" battlePassConfigStartTime="{2}" )"
                    R"(battlePassConfigEndTime="{3}"><battlePassUID>{0}</battlePassUID></item>)",
                    season.Uid, int64_t{season.Days} * DaySeconds, start, end);
  }
  return {.Body = "<data>" + items + "</data>", .ContentType = "text/xml"};
}

}  // namespace Tidewell
