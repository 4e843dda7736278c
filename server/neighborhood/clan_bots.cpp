/*
 * Fills a new database with bot clans and clanless wanderers, and then lets the bots act for the
 * minutes that pass. A bot's clan is kept twice, in the clan store's list and in the bot's own
 * state, so whatever moves a bot writes both. CatchUp replays missed minutes through Act, which
 * may send a wanderer to a players' clan and then runs the registered acts; ActNow forces one such
 * round. Markers in the neighborhood_bots table remember the seeding, the first wanderer's number
 * and the last minute acted. Until Seed has set them, CatchUp does nothing.
 */
#include "server/neighborhood/clan_bots.h"

#include <algorithm>

#include "base/json/json.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "server/neighborhood/clan_store.h"
#include "server/neighborhood/neighborhood_server.h"
#include "server/state/bot_farms.h"
#include "server/state/state_store.h"
#include "server/storage/database.h"

namespace Tidewell {
namespace {

// Fixed, so that each new database gets the same draws of sizes, levels and names.
constexpr uint64_t BotSeed = 0x5EA6'0115'C1A4'B075;
constexpr int64_t MinutesCaughtUp = 24 * 60;
constexpr int64_t FirstFounding = 1'496'275'200;  // 2017-06-01, in seconds.
// The chance is for all players' clans together: a day's 1,440 minutes bring about four visits in
// total, not four to each clan.
constexpr int VisitChance = 360;                  // One minute in so many sends a wanderer to a player's clan.
constexpr const char* BotStateTable = "state";

struct SeedClan {
  const char* Name;
  const char* Description;
  const char* Language;
};

// The position in the list matters: Seed derives a clan's founding order, access, size and past
// regattas from it. A list shorter than SeededClans would leave null names at its end.
constexpr SeedClan SeedClans[ClanBots::SeededClans] = {
    {"Tidewell Rovers", "Friendly farmers, we help every day", "en"},
    {"Salty Sails", "Racing the regatta, all welcome", "en"},
    {"Harbour Lights", "Calm and kind, ask for what you need", "en"},
    {"Coral Crew", "Active players only, please", "en"},
    {"Driftwood Farm", "We grow, we share, we sail", "en"},
    {"Sea Breeze", "Relaxed clan for busy people", "en"},
    {"Golden Harvest", "Help requests filled fast", "en"},
    {"Lighthouse Keepers", "Top regatta crew, cups wanted", "en"},
    {"Seagull Squad", "Noisy, cheerful and generous", "en"},
    {"Anchor Bay", "Old hands and new faces", "en"},
    {"Sunny Meadows", "Say hello in the chat", "en"},
    {"Kelp Collectors", "Small clan, big hearts", "en"},
    {"Küstenbauern", "Wir helfen uns jeden Tag", "de"},
    {"Möwennest", "Gemütlich und hilfsbereit", "de"},
    {"Leuchtturm", "Regatta-Team sucht Verstärkung", "de"},
    {"Sturmflut", "Nur aktive Spieler bitte", "de"},
    {"Bernsteinhof", "Freundlicher Clan für alle", "de"},
    {"Wellenreiter", "Wir segeln um den Pokal", "de"},
    {"Ährenfeld", "Anfragen werden schnell erfüllt", "de"},
    {"Hafenkinder", "Neue Nachbarn willkommen", "de"},
    {"Seeblick", "Ruhig und entspannt", "de"},
    {"Muschelbande", "Klein, aber fein", "de"},
    {"Inselgarten", "Wir teilen unsere Ernte", "de"},
    {"Nordwind", "Sag Hallo im Chat", "de"},
};

// Drawn independently for each bot, so names repeat, even within a clan; only the id tells two
// bots apart.
constexpr const char* BotNames[] = {
    "Marlow", "Ines",   "Tobiah", "Saoirse", "Kenji", "Ottilie", "Ravi",   "Brenna",   "Caspian", "Luzia",
    "Hamish", "Noor",   "Anselm", "Ysolde",  "Piet",  "Maren",   "Elodie", "Jonas",    "Freya",   "Milo",
    "Hanne",  "Teodor", "Ayla",   "Finn",    "Greta", "Lasse",   "Nia",    "Oskar",    "Rosa",    "Silas",
    "Tilda",  "Umar",   "Vera",   "Wim",     "Xenia", "Yorick",  "Zara",   "Bodhi",    "Clara",   "Dario",
    "Emmi",   "Falk",   "Gwen",   "Henrik",  "Ida",   "Jasper",  "Kira",   "Linus",    "Mia",     "Nils",
    "Olga",   "Paul",   "Quinn",  "Runa",    "Sven",  "Thea",    "Ulla",   "Valentin", "Wanda",   "Yuki"};

std::string BotId(int number) { return Format("{}{}", ClanBots::IdPrefix, number); }

// A missing or unreadable value gives -1, which is why callers test for a negative number.
int64_t MetaValue(Database& database, const char* key) {
  const auto rows = database.Run("SELECT value FROM neighborhood_bots WHERE key = ?", {key});
  return rows.empty() ? -1 : ParseInteger(rows[0][0]).value_or(-1);
}

// The key is the table's primary key, so a new value replaces the old row.
void SetMetaValue(Database& database, const char* key, int64_t value) {
  database.Run("INSERT OR REPLACE INTO neighborhood_bots VALUES (?, ?)", {key, std::to_string(value)});
}

}  // namespace

ClanBots::ClanBots(Database& database, ClanStore& clans, StateStore& states, NeighborhoodServer& server)
    : _database(database), _clans(clans), _states(states), _server(server) {
  _database.Run("CREATE TABLE IF NOT EXISTS neighborhood_bots (key TEXT PRIMARY KEY, value INTEGER)");
}

bool ClanBots::IsBot(const std::string& player) { return player.starts_with(IdPrefix); }

// Clan 0 stands for no clan, as the wanderers have it.
void ClanBots::WriteBot(const std::string& id, const std::string& name, int64_t level, int64_t clan, int helps,
                        DateTime now) {
  // A farm of the kind that the server's other bot players keep, so that a visit finds one.
  Json document = BotFarms::Farm({.Id = id, .Name = name, .Level = static_cast<int>(level)}, now);
  document.Set("neighborhoodID", clan);
  document.Set("neighborHelps", helps);
  document.Set("realSpent", 0);
  _states.Save(BotStateTable, id, {.Document = std::move(document)});
}

// Changes the bot's own state only; the callers enter it in the clan's list with Join first.
void ClanBots::SetBotClan(const std::string& id, int64_t clan) {
  _states.Update(BotStateTable, id, {}, [&](StateStore::Record& record) {
    record.Document.Set("neighborhoodID", clan);
    return true;
  });
}

// The "seeded" marker makes this a one-time job: a later start goes to the level check alone and
// founds nothing.
void ClanBots::Seed(DateTime now) {
  if (MetaValue(_database, "seeded") >= 0) return KeepWithinLevels();
  Random dice(BotSeed);
  const int64_t lastFounding = now.UnixSeconds() - 4 * 86'400;
  // At least 1, even when the clock stands before the first founding.
  const int64_t span = std::max<int64_t>(1, lastFounding - FirstFounding);
  // Runs on through all clans and then the wanderers, so that no two bots share an id.
  int number = 0;
  for (int index = 0; index < SeededClans; ++index) {
    const SeedClan& seed = SeedClans[index];
    // Spread over the years, in order, so that the ids rise with the list.
    const int64_t founded = FirstFounding + span * index / SeededClans + dice.Range(0, 86'400);
    const uint32_t minLevel = static_cast<uint32_t>(dice.Range(1, 16));
    // The fourth clan is filled to the limit, which lets a full clan be met from the start; the
    // others get 3 to 27 members, as Range leaves out its upper bound.
    const bool isFull = index == 3;
    const int size = isFull ? static_cast<int>(ClanStore::MembersLimit) : dice.Range(3, 28);
    // The logo packs four numbers, each from 1 up, into one byte each: 2, 1, 3 and 5 give
    // 0x02010305. Access goes by index: 1, 4, 7 and so on take requests, the others are open.
    const ClanSettings settings{
        .Name = seed.Name,
        .Description = seed.Description,
        .Logo = static_cast<uint32_t>(((dice.Range(0, 8) + 1) << 24) | ((dice.Range(0, 6) + 1) << 16) |
                                      ((dice.Range(0, 8) + 1) << 8) | (dice.Range(0, 12) + 1)),
        .MinLevel = minLevel,
        .Access = index % 3 == 1 ? "request" : "open",
        .Language = seed.Language,
        .ShowStat = 1};
    std::vector<ClanMember> members;
    for (int seat = 0; seat < size; ++seat) {
      // Starts from the clan's minimum, so that its members meet their own clan's demand: a
      // minimum of 15 gives levels 15 to 39, cut at the top level.
      const int64_t level = std::min<int64_t>(minLevel + dice.Range(0, 25), BotFarms::TopLevel);
      members.push_back({.Player = BotId(number++), .Rank = ClanRank::Member, .Level = level, .IsBot = true});
    }
    // Founding times are counted in seconds here but handed over in milliseconds.
    const int64_t id = _clans.Found(settings, founded * 1000, members.front(), true);
    for (size_t seat = 1; seat < members.size(); ++seat) {
      // Seat 0 is the founder, and seats 1 and 2 become elders; the smallest size of 3 gives each
      // clan both.
      if (seat <= 2) members[seat].Rank = ClanRank::Elder;
      _clans.Join(id, members[seat]);
    }
    // Farms are written after the founding, since they need the clan's id.
    for (const ClanMember& member : members)
      WriteBot(member.Player, BotNames[dice.Range(0, std::size(BotNames))], member.Level, id, dice.Range(0, 200), now);
    if (index % 4 == 0) {
      // A few past regattas, a week apart, keyed by their start in milliseconds.
      Json places = Json::Object();
      // The races start 7, 14 and 21 days before the latest founding time, with places from 1 to
      // 5.
      for (int race = 1; race <= 3; ++race)
        places.Set(std::to_string((lastFounding - race * 7 * 86'400) * 1000), dice.Range(1, 6));
      _clans.SetRegatta(id, Json::Object({{"regattaPlaces", std::move(places)}}));
    }
  }
  // Clan members hold the numbers below this one and the wanderers the 40 from it on;
  // VisitPlayersClan finds them by this marker.
  SetMetaValue(_database, "wanderers_from", number);
  for (int wanderer = 0; wanderer < Wanderers; ++wanderer)
    WriteBot(BotId(number++), BotNames[dice.Range(0, std::size(BotNames))], dice.Range(5, 40), 0, dice.Range(0, 50),
             now);
  SetMetaValue(_database, "seeded", now.UnixSeconds());
  SetMetaValue(_database, "levels_within", BotFarms::TopLevel);
  // Starts the count at the seeding, so that the first catch-up doesn't replay minutes from before
  // it.
  SetMetaValue(_database, "acted", now.UnixSeconds() / 60);
  _actedMinute = now.UnixSeconds() / 60;
}

// Bots seeded by a build that let them climb past the game's top level are lowered to it once, in their clans' lists
// and on their farms.
void ClanBots::KeepWithinLevels() {
  const int64_t top = BotFarms::TopLevel;
  // The marker holds the level itself and not a mere flag, so a changed top level makes the pass
  // run again.
  if (MetaValue(_database, "levels_within") == top) return;
  _database.Run("UPDATE neighborhood_members SET level = ? WHERE bot = 1 AND level > ?",
                {std::to_string(top), std::to_string(top)});
  const int64_t wanderers = MetaValue(_database, "wanderers_from");
  // Covers clan members and wanderers alike, from number 0 to the last wanderer. Without a marker,
  // the -1 is raised to 0 and the first 40 numbers are tried.
  for (int64_t number = 0; number < std::max<int64_t>(0, wanderers) + Wanderers; ++number)
    _states.Update(BotStateTable, BotId(static_cast<int>(number)), {},
                   [](StateStore::Record& farm) { return BotFarms::KeepWithinLevels(farm.Document); });
  SetMetaValue(_database, "levels_within", top);
}

std::vector<int64_t> ClanBots::PlayersClans() const {
  std::vector<int64_t> clans;
  for (const int64_t id : _clans.LiveClans())
    if (const auto clan = _clans.Find(id); clan && !clan->IsBots) clans.push_back(id);
  return clans;
}

void ClanBots::CatchUp(DateTime now) {
  if (_actedMinute < 0) _actedMinute = MetaValue(_database, "acted");
  const int64_t minute = now.UnixSeconds() / 60;
  // A pause leaves the last acted minute where it was, so the first catch-up after it makes up for
  // the paused time, up to a day. A clock that went back does nothing until it passes that minute
  // again.
  if (_isPaused || _actedMinute < 0 || minute <= _actedMinute) return;
  // Before a visit, whose new request would replace the accepted one.
  ComeInWhereAccepted();
  // From minute 1000 to 1003 this plays 1001, 1002 and 1003. From 1000 to 6000 it starts at 4561,
  // so that 1,440 minutes are played and the older ones dropped.
  for (int64_t step = std::max(_actedMinute + 1, minute - MinutesCaughtUp + 1); step <= minute; ++step) {
    // Seeded by the minute played and not by the time of the call, so a minute has the same dice
    // whether it is caught up alone or among many.
    Random dice(BotSeed ^ (static_cast<uint64_t>(step) * 0x9E37'79B9'7F4A'7C15ull));
    Act({.Time = DateTime::FromUnixSeconds(step * 60), .Dice = dice});
  }
  _actedMinute = minute;
  SetMetaValue(_database, "acted", minute);
}

// Works during a pause too and leaves the last acted minute alone, so CatchUp still plays the
// minutes due.
void ClanBots::ActNow(DateTime now) {
  Random dice(BotSeed ^ static_cast<uint64_t>(now.Ticks()));
  ComeInWhereAccepted();
  Act({.Time = now, .Dice = dice, .Forced = true});
}

void ClanBots::ComeInWhereAccepted() {
  // Null until something that carries join requests is plugged in.
  if (!_server.JoinRequests) return;
  for (const auto& [id, bot] : _server.JoinRequests->Accepted()) {
    if (!IsBot(bot)) continue;
    const std::optional<Clan> clan = _clans.Find(id);
    const auto record = _states.Find(BotStateTable, bot);
    // Checked again, because the clan may have filled up, gone or banned the bot since it asked,
    // or the bot may have found another clan.
    const bool canCome = clan && !clan->IsRemoved && record && !_clans.ClanOf(bot) && !_clans.IsBanned(id, bot) &&
                         _clans.Members(id).size() < ClanStore::MembersLimit;
    // Withdrawn even when the bot can't come, or the same acceptance would turn up again at each
    // call.
    _server.JoinRequests->Withdraw(id, bot);
    if (!canCome) continue;
    _clans.Join(id, {.Player = bot, .Level = record->Document["consumables"]["level"].As<int64_t>(), .IsBot = true});
    SetBotClan(bot, id);
  }
}

void ClanBots::Act(const BotMinute& minute) {
  // A forced round draws no chance and visits every players' clan; otherwise one clan, picked at
  // random, gets the visit.
  if (minute.Forced || minute.Dice.Range(0, VisitChance) == 0) {
    const std::vector<int64_t> clans = PlayersClans();
    if (minute.Forced) {
      for (const int64_t clan : clans) VisitPlayersClan(clan, minute.Dice);
    } else if (!clans.empty()) {
      VisitPlayersClan(clans[static_cast<size_t>(minute.Dice.Range(0, static_cast<int>(clans.size())))], minute.Dice);
    }
  }
  // Runs each played minute, after the visit, whether or not there was one. The list holds plain
  // pointers, so an act has to outlive its place in it.
  for (BotActs* acts : Acts) acts->Act(minute);
}

void ClanBots::VisitPlayersClan(int64_t id, Random& dice) {
  const std::optional<Clan> clan = _clans.Find(id);
  if (!clan || clan->IsRemoved) return;
  const std::vector<ClanMember> members = _clans.Members(id);
  const auto bots = std::ranges::count_if(members, &ClanMember::IsBot);
  if (static_cast<size_t>(bots) >= MaxBotsInPlayersClan || members.size() >= ClanStore::MembersLimit) return;
  // The first wanderer without a clan, from a place drawn at random, who may join and is not banned.
  const int first = dice.Range(0, Wanderers);
  const auto seeded = MetaValue(_database, "wanderers_from");
  const int from = seeded >= 0 ? static_cast<int>(seeded) : 0;
  for (int step = 0; step < Wanderers; ++step) {
    // Wraps around within the wanderers: with 500 as the first number and 38 drawn, it tries 538,
    // 539, 500, 501 and so on.
    const std::string bot = BotId(from + (first + step) % Wanderers);
    if (_clans.ClanOf(bot) || _clans.IsBanned(id, bot)) continue;
    const auto record = _states.Find(BotStateTable, bot);
    if (!record) continue;
    const int64_t level = record->Document["consumables"]["level"].As<int64_t>();
    if (level < clan->Settings.MinLevel) continue;
    if (clan->Settings.Access == "open") {
      _clans.Join(id, {.Player = bot, .Level = level, .IsBot = true});
      SetBotClan(bot, id);
    } else if (_server.JoinRequests) {
      // The bot stays without a clan for now; ComeInWhereAccepted brings it in once the request is
      // accepted.
      _server.JoinRequests->Ask(id, bot, "Hello! May I join you?");
    }
    // One visit moves one bot at most, and a request counts as the visit too.
    return;
  }
}

bool ClanBots::KickByLeader(int64_t clan, const std::string& player) {
  const std::vector<ClanMember> members = _clans.Members(clan);
  const auto leader = std::ranges::find(members, ClanRank::Admin, &ClanMember::Rank);
  // A clan led by a player is left alone, as is one without a leader.
  if (leader == members.end() || !leader->IsBot) return false;
  if (std::ranges::find(members, player, &ClanMember::Player) == members.end()) return false;
  _clans.Kick(clan, player, leader->Player);
  return true;
}

}  // namespace Tidewell
