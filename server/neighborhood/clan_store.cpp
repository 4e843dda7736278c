/*
 * Keeps clans, members, bans and departures as database rows, builds structs from them on request
 * and tells listeners when membership changes. Nothing is cached, so a Clan or ClanMember in a
 * caller's hands is a snapshot that later writes do not touch. Rows are written before the
 * matching change is told, so a listener that asks the store sees the new state. The store does
 * not check rights, bans or the member limit; callers do that before they write.
 */
#include "server/neighborhood/clan_store.h"

#include <algorithm>

#include "base/text/text.h"
#include "server/storage/database.h"

namespace Tidewell {
namespace {

// Text that does not parse as an integer counts as 0.
int64_t ToNumber(const std::string& text) { return ParseInteger(text).value_or(0); }

std::string Number(int64_t value) { return std::to_string(value); }

// ClanFrom reads these columns by position, from id at row[0] to bots at row[12], so the two
// change together. The order is also that of the table itself, on which the INSERT in Found relies
// because it names no columns.
constexpr const char* ClanColumns =
    "id, name, description, logo, min_level, access, language, show_stat, rating_sum, real_spent_sum, regatta, "
    "removed, bots";

Clan ClanFrom(const Database::Row& row) {
  Clan clan{.Id = ToNumber(row[0]),
            .Settings = {.Name = row[1],
                         .Description = row[2],
                         .Logo = static_cast<uint32_t>(ToNumber(row[3])),
                         .MinLevel = static_cast<uint32_t>(ToNumber(row[4])),
                         .Access = row[5],
                         .Language = row[6],
                         .ShowStat = static_cast<uint32_t>(ToNumber(row[7])),
                         .PlayersRatingSum = static_cast<uint32_t>(ToNumber(row[8]))},
            .IsRemoved = row[11] == "1",
            .IsBots = row[12] == "1",
            .RealSpentSum = ToNumber(row[9])};
  // Stored text that does not parse, or is not an object, leaves the default empty object in
  // place, so Record can look keys up without checking first.
  if (auto regatta = Json::TryParse(row[10]); regatta && regatta->IsObject()) clan.Regatta = std::move(*regatta);
  return clan;
}

// Expects player, rank, level and bot in this order, as both member queries select them. An
// unknown rank text falls back to Member, the rank with the fewest rights.
ClanMember MemberFrom(const Database::Row& row) {
  return {.Player = row[0],
          .Rank = ClanRankOf(row[1]).value_or(ClanRank::Member),
          .Level = ToNumber(row[2]),
          .IsBot = row[3] == "1"};
}

}  // namespace

// The match is exact, so "Elder" or an empty text gives no rank. It reads the role a client sends
// as well as the stored column.
std::optional<ClanRank> ClanRankOf(std::string_view text) {
  if (text == "member") return ClanRank::Member;
  if (text == "elder") return ClanRank::Elder;
  if (text == "admin") return ClanRank::Admin;
  return std::nullopt;
}

// The inverse of ClanRankOf. These words are stored in the rank column, and SetRank spells 'elder'
// and 'admin' out in its SQL, so a changed word must change in all three places and in the rows
// already stored.
std::string_view ClanRankText(ClanRank rank) {
  switch (rank) {
    case ClanRank::Elder:
      return "elder";
    case ClanRank::Admin:
      return "admin";
    case ClanRank::Member:
      break;
  }
  return "member";
}

ClanStore::ClanStore(Database& database, std::function<DateTime()> clock)
    : _database(database), _clock(std::move(clock)) {
  // IF NOT EXISTS lets the constructor run against a database that already has its tables. It also
  // means that an edited column list does not alter a table that is already there.
  _database.Run(
      "CREATE TABLE IF NOT EXISTS neighborhood_clans (id INTEGER PRIMARY KEY, name TEXT, description TEXT, logo "
      "INTEGER, min_level INTEGER, access TEXT, language TEXT, show_stat INTEGER, rating_sum INTEGER, real_spent_sum "
      "INTEGER, regatta TEXT, removed INTEGER, bots INTEGER)");
  // The growing seq records the order of joining, on which Members and the choice of a new leader
  // depend. UNIQUE on player alone, not on clan and player, is what holds a player to one clan.
  _database.Run(
      "CREATE TABLE IF NOT EXISTS neighborhood_members (seq INTEGER PRIMARY KEY AUTOINCREMENT, clan INTEGER, player "
      "TEXT UNIQUE, rank TEXT, level INTEGER, bot INTEGER)");
  _database.Run("CREATE INDEX IF NOT EXISTS neighborhood_members_clan ON neighborhood_members (clan)");
  _database.Run("CREATE TABLE IF NOT EXISTS neighborhood_bans (clan INTEGER, player TEXT, PRIMARY KEY (clan, player))");
  // The key allows one row per clan and player, so just the latest departure is known.
  _database.Run(
      "CREATE TABLE IF NOT EXISTS neighborhood_departures (clan INTEGER, player TEXT, at INTEGER, kicker TEXT, "
      "PRIMARY KEY (clan, player))");
}

std::optional<ClanStore::Departure> ClanStore::LastDeparture(int64_t clan, const std::string& player) const {
  const auto rows = _database.Run("SELECT at, kicker FROM neighborhood_departures WHERE clan = ? AND player = ?",
                                  {Number(clan), player});
  if (rows.empty()) return std::nullopt;
  // An empty By means that the player left without being kicked.
  return Departure{DateTime::FromTicks(ToNumber(rows[0][0])), rows[0][1]};
}

// REPLACE overwrites an earlier departure from the same clan. The time is stored as ticks, which
// LastDeparture turns back with FromTicks.
void ClanStore::NoteDeparture(int64_t clan, const std::string& player, const std::string& by) {
  _database.Run("INSERT OR REPLACE INTO neighborhood_departures VALUES (?, ?, ?, ?)",
                {Number(clan), player, Number(_clock().Ticks()), by});
}

std::optional<Clan> ClanStore::Find(int64_t id) const {
  const auto rows = _database.Run(
      (std::string("SELECT ") + ClanColumns + " FROM neighborhood_clans WHERE id = ?").c_str(), {Number(id)});
  if (rows.empty()) return std::nullopt;
  return ClanFrom(rows[0]);
}

std::vector<int64_t> ClanStore::LiveClans() const {
  std::vector<int64_t> clans;
  for (const auto& row : _database.Run("SELECT id FROM neighborhood_clans WHERE removed = 0 ORDER BY id"))
    clans.push_back(ToNumber(row[0]));
  return clans;
}

std::vector<ClanMember> ClanStore::Members(int64_t clan) const {
  std::vector<ClanMember> members;
  for (const auto& row : _database.Run(
           "SELECT player, rank, level, bot FROM neighborhood_members WHERE clan = ? ORDER BY seq", {Number(clan)}))
    members.push_back(MemberFrom(row));
  return members;
}

std::optional<ClanMember> ClanStore::Member(int64_t clan, const std::string& player) const {
  const auto rows =
      _database.Run("SELECT player, rank, level, bot FROM neighborhood_members WHERE clan = ? AND player = ?",
                    {Number(clan), player});
  if (rows.empty()) return std::nullopt;
  return MemberFrom(rows[0]);
}

std::optional<int64_t> ClanStore::ClanOf(const std::string& player) const {
  const auto rows = _database.Run("SELECT clan FROM neighborhood_members WHERE player = ?", {player});
  if (rows.empty()) return std::nullopt;
  return ToNumber(rows[0][0]);
}

bool ClanStore::IsBanned(int64_t clan, const std::string& player) const {
  return !_database.Run("SELECT 1 FROM neighborhood_bans WHERE clan = ? AND player = ?", {Number(clan), player})
              .empty();
}

// Writes the distance from TagStart in base 36. For TagStart + 37 the remainder is 1 and the rest
// is 1, which gives "#11"; for TagStart - 35 the result is "#-Z".
std::string ClanStore::Tag(int64_t id) {
  constexpr std::string_view digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const int64_t difference = id - TagStart;
  // Negating in unsigned arithmetic is defined even for the lowest int64_t, whose positive
  // counterpart does not fit the signed type.
  uint64_t rest = difference < 0 ? 0 - static_cast<uint64_t>(difference) : static_cast<uint64_t>(difference);
  std::string tag;
  // The body runs once even for zero, so TagStart itself gets the digit 0 and not a bare "#".
  do {
    tag.insert(tag.begin(), digits[rest % 36]);
    rest /= 36;
  } while (rest > 0);
  return (difference < 0 ? "#-" : "#") + tag;
}

Json ClanStore::Record(const Clan& clan) const {
  const std::vector<ClanMember> members = Members(clan.Id);
  Json players = Json::Array();
  Json elders = Json::Array();
  std::string admin;
  std::vector<int64_t> levels;
  for (const ClanMember& member : members) {
    players.Add(member.Player);
    if (member.Rank == ClanRank::Elder) elders.Add(member.Player);
    // SetRank demotes the old admin before it names a new one, so one name is enough here. The
    // admin is listed among the players but not among the elders.
    if (member.Rank == ClanRank::Admin) admin = member.Player;
    levels.push_back(member.Level);
  }
  int64_t average = 0;
  int64_t median = 0;
  // A removed clan can have no members; the check avoids a division by zero and leaves both
  // figures at 0.
  if (!levels.empty()) {
    for (const int64_t level : levels) average += level;
    average /= static_cast<int64_t>(levels.size());
    std::ranges::sort(levels);
    // Takes the lower of the two middle values when the count is even. Levels 3, 5, 9 and 20 give
    // index (4 - 1) / 2 = 1, so the median is 5, while the average is 37 / 4 = 9.
    median = levels[(levels.size() - 1) / 2];
  }
  // A table that is missing or is not an object goes out as an empty object, so the key itself is
  // present in the record.
  const auto table = [&](std::string_view key) {
    const Json* found = clan.Regatta.Find(key);
    return found && found->IsObject() ? *found : Json::Object();
  };
  return Json::Object({{"_id", clan.Id},
                       {"name", clan.Settings.Name},
                       {"description", clan.Settings.Description},
                       {"logo", static_cast<int64_t>(clan.Settings.Logo)},
                       {"minLevel", static_cast<int64_t>(clan.Settings.MinLevel)},
                       {"access", clan.Settings.Access},
                       {"language", clan.Settings.Language},
                       {"showStat", static_cast<int64_t>(clan.Settings.ShowStat)},
                       {"avgLevel", average},
                       {"levelMedian", median},
                       {"admin", admin},
                       {"realSpentSum", clan.RealSpentSum},
                       {"playersRatingSum", static_cast<int64_t>(clan.Settings.PlayersRatingSum)},
                       {"players", std::move(players)},
                       {"elder", std::move(elders)},
                       {"regattaNextLeague", table("regattaNextLeague")},
                       {"buoysReached", table("buoysReached")},
                       {"regattaPlaces", table("regattaPlaces")}});
}

int64_t ClanStore::Found(const ClanSettings& settings, int64_t nowMilliseconds, const ClanMember& founder,
                         bool isBots) {
  const auto newest = _database.Run("SELECT MAX(id) FROM neighborhood_clans");
  // Two clans founded in the same millisecond still get different ids: with 5000 as both the time
  // and the newest id, the new one is 5001. Removed clans keep their rows and so count here too.
  const int64_t id = std::max(nowMilliseconds, newest.empty() ? 0 : ToNumber(newest[0][0]) + 1);
  _database.Run("INSERT INTO neighborhood_clans VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '{}', 0, ?)",
                {Number(id), settings.Name, settings.Description, Number(settings.Logo), Number(settings.MinLevel),
                 settings.Access, settings.Language, Number(settings.ShowStat), Number(settings.PlayersRatingSum),
                 isBots ? "1" : "0"});
  ClanMember admin = founder;
  // The founder leads whatever rank the caller passed. Join stays silent for an admin, so
  // listeners hear one Founded and no Joined beside it.
  admin.Rank = ClanRank::Admin;
  Join(id, admin);
  Tell({.What = MembershipChange::Kind::Founded, .Clan = id, .Player = founder.Player});
  return id;
}

// Name and PlayersRatingSum are not written, so whatever the settings hold for them has no effect.
void ClanStore::Change(int64_t clan, const ClanSettings& settings) {
  _database.Run(
      "UPDATE neighborhood_clans SET description = ?, logo = ?, min_level = ?, access = ?, language = ?, show_stat = "
      "? WHERE id = ?",
      {settings.Description, Number(settings.Logo), Number(settings.MinLevel), settings.Access, settings.Language,
       Number(settings.ShowStat), Number(clan)});
}

void ClanStore::SetRealSpentSum(int64_t clan, int64_t sum) {
  _database.Run("UPDATE neighborhood_clans SET real_spent_sum = ? WHERE id = ?", {Number(sum), Number(clan)});
}

void ClanStore::SetRegatta(int64_t clan, Json regatta) {
  _database.Run("UPDATE neighborhood_clans SET regatta = ? WHERE id = ?", {regatta.ToText(), Number(clan)});
}

// The caller makes sure that the player is in no clan yet, since the UNIQUE player column does not
// accept a second row.
void ClanStore::Join(int64_t clan, const ClanMember& member) {
  _database.Run(
      "INSERT INTO neighborhood_members (clan, player, rank, level, bot) VALUES (?, ?, ?, ?, ?)",
      {Number(clan), member.Player, ClanRankText(member.Rank), Number(member.Level), member.IsBot ? "1" : "0"});
  if (member.Rank != ClanRank::Admin)
    Tell({.What = MembershipChange::Kind::Joined, .Clan = clan, .Player = member.Player});
}

void ClanStore::Leave(int64_t clan, const std::string& player) {
  // Read before the row is deleted, because the rank decides below whether the lead has to pass
  // on. A player who is not in the clan leaves no departure and causes no message.
  const std::optional<ClanMember> leaving = Member(clan, player);
  if (!leaving) return;
  _database.Run("DELETE FROM neighborhood_members WHERE clan = ? AND player = ?", {Number(clan), player});
  NoteDeparture(clan, player, {});
  Tell({.What = MembershipChange::Kind::Quit, .Clan = clan, .Player = player});
  const std::vector<ClanMember> rest = Members(clan);
  // The last member's exit marks the clan as removed but keeps its row, so Find still returns it
  // and its id is not given out again.
  if (rest.empty()) {
    _database.Run("UPDATE neighborhood_clans SET removed = 1 WHERE id = ?", {Number(clan)});
    Tell({.What = MembershipChange::Kind::Removed, .Clan = clan});
    return;
  }
  if (leaving->Rank != ClanRank::Admin) return;
  // The members come in joining order, so the longest-standing elder is found first. With member
  // B, then elders C and D, the lead goes to C; without elders it goes to B.
  const auto elder = std::ranges::find(rest, ClanRank::Elder, &ClanMember::Rank);
  SetRank(clan, elder != rest.end() ? elder->Player : rest.front().Player, ClanRank::Admin);
}

// Unlike Leave, this also bans the player and records who did it. It does not look for a new
// leader, so the caller must not pass the admin; the server ensures that by asking for a kicker of
// higher rank.
void ClanStore::Kick(int64_t clan, const std::string& player, const std::string& by) {
  _database.Run("DELETE FROM neighborhood_members WHERE clan = ? AND player = ?", {Number(clan), player});
  _database.Run("INSERT OR IGNORE INTO neighborhood_bans VALUES (?, ?)", {Number(clan), player});
  NoteDeparture(clan, player, by);
  Tell({.What = MembershipChange::Kind::Kicked, .Clan = clan, .Player = player, .By = by});
}

void ClanStore::SetRank(int64_t clan, const std::string& player, ClanRank rank) {
  // The old admin becomes an elder first, which keeps a clan at one admin. In the reverse order
  // this update would also match the new admin and leave the clan without one.
  if (rank == ClanRank::Admin)
    _database.Run("UPDATE neighborhood_members SET rank = 'elder' WHERE clan = ? AND rank = 'admin'", {Number(clan)});
  _database.Run("UPDATE neighborhood_members SET rank = ? WHERE clan = ? AND player = ?",
                {ClanRankText(rank), Number(clan), player});
}

void ClanStore::SetLevel(int64_t clan, const std::string& player, int64_t level) {
  _database.Run("UPDATE neighborhood_members SET level = ? WHERE clan = ? AND player = ?",
                {Number(level), Number(clan), player});
}

// Listeners run one after another inside the writing call. One that throws stops those after it,
// with the rows already written, and none may add to Changes while the loop runs.
void ClanStore::Tell(const MembershipChange& change) const {
  for (const auto& listener : Changes) listener(change);
}

}  // namespace Tidewell
