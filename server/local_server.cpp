/*
 * Joins the game's separate services into one server over one database and answers each request by
 * its path. A request enters through Handle, which holds the mutex for its whole length, gives
 * analytics their raw request, and sends the rest through Route to the service that owns the path.
 * Exceptions thrown on the way become error replies there. The setters and readers further down
 * mostly take the same mutex, so that they fall between requests and never into the middle of one.
 * The services share the database, the clock, the farms and the clans, which therefore have to be
 * constructed before them.
 */
#include "server/local_server.h"

#include <filesystem>
#include <mutex>

#include "base/text/format.h"
#include "server/chat/chat_bots.h"
#include "server/chat/chat_server.h"
#include "server/neighborhood/clan_bots.h"
#include "server/neighborhood/clan_links.h"
#include "server/neighborhood/clan_store.h"
#include "server/neighborhood/neighborhood_server.h"
#include "server/regatta/regatta_server.h"
#include "server/services/ab_test_server.h"
#include "server/services/analytics_server.h"
#include "server/services/apple_map_server.h"
#include "server/services/battle_pass_server.h"
#include "server/services/competition_server.h"
#include "server/services/content_server.h"
#include "server/services/environment_server.h"
#include "server/services/locations_server.h"
#include "server/services/news_server.h"
#include "server/services/offers_server.h"
#include "server/services/schedule_server.h"
#include "server/services/social_server.h"
#include "server/services/support_server.h"
#include "server/state/bot_farms.h"
#include "server/state/read_proxy_server.h"
#include "server/state/state_server.h"
#include "server/state/tester_farms.h"
#include "server/state/testers.h"
#include "server/storage/database.h"

namespace Tidewell {
namespace {

// The exception's own text becomes the reply's "error", so the words of a refusal are what the
// client gets: a refusal with 404 and "there is no such server" gives status 404 and that text.
ServerReply ErrorReply(int status, const std::exception& error) {
  return {status, Json::Object({{"status", "error"}, {"error", error.what()}}).ToText()};
}

// The table of the players' farms, as the opening check, HoldsStateOf and the kick announcements
// look it up. GrantCharger writes the same name out.
constexpr char PlayerStateTable[] = "state";

// A farm that the folder is known to hold is not started anew where its database has lost it: not even the file is
// made again.
Database OpenStorage(const LocalServer::Options& options) {
  const std::string file = options.DataFolder + "/server.db";
  // With no player named, no farm is expected, and the database is opened without a check.
  if (!options.StoredPlayer) return Database(file);
  const auto lost = [&] {
    return DatabaseError(Format("The database {} holds no state of the farm that was played here", file), true);
  };
  if (!std::filesystem::exists(file)) throw lost();
  // A loss found here leaves through the constructor of LocalServer: whoever makes the server gets
  // the exception, and Damage, which Handle sets, plays no part.
  return Database(file, [&](Database& database) {
    if (!StateStore::Holds(database, PlayerStateTable, *options.StoredPlayer)) throw lost();
  });
}

}  // namespace

// Owns the services and the wiring between them. Its own methods do not lock: Handle holds Mutex
// when it calls Route.
struct LocalServer::Parts {
  // Members are constructed in the order of their declaration, not of this list. OpenStorage reads
  // the data folder and the stored player from the options, which nothing has moved from by then.
  explicit Parts(Options options)
      : Clock(std::move(options.Clock)),
        Storage(OpenStorage(options)),
        Environment(std::move(options.PublicUrl)),
        Content{std::move(options.StaticFolder)} {
    // Copied here and moved on the next line: the other order would copy from a string already
    // moved away.
    Environment.Testers = options.Testers;
    TesterList.Listed = std::move(options.Testers);
    // Offers a welcome-back gift to a player's own read, or nothing when none is due. The change
    // to the farm and the note that it was given are handed over as two steps, so that the state
    // server can run each at its own moment. The player's id is copied into the second, because
    // the reference may be gone by the time it runs.
    State.OwnReadAdds = [this](const std::string& player,
                               const Json& document) -> std::optional<StateServer::ReadAddition> {
      if (!News.IsWelcomeBackDue(player, document)) return std::nullopt;
      return StateServer::ReadAddition{.Add = [this](Json& farm) { News.AddWelcomeBack(farm); },
                                       .Stored = [this, player] { News.MarkWelcomeBackGiven(player); }};
    };
    // A new database gets its bots' farms and clans in one commit: a few hundred farms, each written on its own, would
    // take the most of a start, and a start that fails halfway leaves no half of them behind.
    Storage.InOneTransaction([this] {
      BotFarms::Seed(States, Clock());
      TesterFarms::Seed(States, Clock());
      TesterList.AddTestFarm(TesterFarms::ComparisonFarmId);
      Bots.Seed(Clock());
    });
    // A pointer to a member declared before Neighborhood, so it is destroyed after it and the
    // pointer holds for as long as Neighborhood lives.
    Neighborhood.JoinRequests = &JoinRequests;
    // Lets bots comment in the chat on two changes: a bot that joins, and a bot that kicks
    // somebody. A player who joins, or a kick by a player, is passed over. It is added after the
    // seeding, so memberships made there announce nothing through it.
    Clans.Changes.push_back([this](const MembershipChange& change) {
      if (change.What == MembershipChange::Kind::Joined && ClanBots::IsBot(change.Player))
        ChatBots.AnnounceJoin(change.Clan, change.Player, Clock());
      if (change.What != MembershipChange::Kind::Kicked || !ClanBots::IsBot(change.By)) return;
      const auto farm = States.Find(PlayerStateTable, change.Player);
      const std::string name = farm ? farm->Document.Get<std::string>("firstName") : "";
      // The kicked player may have no stored farm or no first name in it; the id then stands in
      // for the name.
      ChatBots.AnnounceKick(change.Clan, change.By, change.Player, name.empty() ? change.Player : name, Clock());
    });
  }

  // The order matters. The paths above the bots' catching up are answered without waking them,
  // those between the two catch-ups wake the clans' bots but not the chat's, and the rest wake
  // both. A new path belongs in the group whose side effects it should have.
  ServerReply Route(const ServerCall& call) {
    constexpr std::string_view files = "/static/";
    std::string_view path = call.Path();
    // Drops the state server's prefix when "/adapters/" follows it, so that the adapters answer
    // with and without it. With a prefix P, P/adapters/state becomes /adapters/state, while
    // P/adapters without the last slash stays as it is.
    if (path.starts_with(EnvironmentServer::StateServerPrefix) &&
        path.substr(EnvironmentServer::StateServerPrefix.size()).starts_with("/adapters/"))
      path.remove_prefix(EnvironmentServer::StateServerPrefix.size());
    if (path == "/environment") return Environment.Container(call, Clock());
    if (path == "/prod-monitor-configuration/get-config") return Environment.MonitorConfiguration(call);
    if (path == "/time") return EnvironmentServer::SignedTime(Clock());
    if (path == "/versioning") return Content.Versions();
    // What follows the prefix is the file's name: "/static/a/b.png" asks for "a/b.png".
    if (path.starts_with(files)) return Content.File(std::string(path.substr(files.size())));
    // Bots live whenever someone is about, for the time that has passed since they last did.
    Bots.CatchUp(Clock());
    if (path == "/adapters/state") return State.Read(call, Clock());
    if (path == "/adapters/pack") return State.WriteBatch(call);
    if (path == "/adapters/set-state") return State.WriteTable(call, Clock());
    if (path == "/adapters/get-vars") return ReadProxy.GetVars(call, Clock());
    if (path == "/adapters/get-vars-multi") return ReadProxy.GetVarsMulti(call, Clock());
    if (path == "/ab-tests") return AbTests.Feed(call);
    if (path == "/offers") return Offers.Feed(call);
    if (path == "/location-schedules") return Schedules.Feed(call);
    if (path == "/locations") return Locations.Feed(call, Clock());
    if (path == "/news/news-initial-info") return News.InitialInfo(call);
    if (path == "/news/feed") return News.Feed(call);
    if (path == "/battle-pass") return BattlePasses.Feed(call, Clock());
    if (path == "/support/attachment") return Support.Attach(call);
    // The clans' bots write in their chats for the time that has passed since they last did, which only the clans'
    // calls show: a day away is a day of their messages, written in one commit rather than one each.
    Storage.InOneTransaction([this] { ChatBots.CatchUp(Clock()); });
    if (path.starts_with(RegattaServer::Prefix))
      return Regatta.Handle(std::string_view(path).substr(RegattaServer::Prefix.size()), call, Clock());
    if (path.starts_with(NeighborhoodServer::Prefix)) {
      // The clan server's calls about races are the regatta server's, which keeps the races.
      const std::string_view clanCall = std::string_view(path).substr(NeighborhoodServer::Prefix.size());
      // An empty result means that the call is not about races, and it falls through to the clan
      // server below, which is why the same prefix is tested twice.
      if (auto reply = Regatta.HandleClanCall(clanCall, call, Clock())) return std::move(*reply);
    }
    if (path.starts_with(NeighborhoodServer::Prefix))
      return Neighborhood.Handle(std::string_view(path).substr(NeighborhoodServer::Prefix.size()), call, Clock());
    if (path.starts_with(ChatServer::Prefix))
      return Chat.Handle(std::string_view(path).substr(ChatServer::Prefix.size()), call, Clock());
    if (path.starts_with(CompetitionServer::Prefix))
      return Competition.Handle(std::string_view(path).substr(CompetitionServer::Prefix.size()), call, Clock());
    if (path.starts_with(SocialServer::Prefix))
      return Social.Handle(std::string_view(path).substr(SocialServer::Prefix.size()), call, Clock());
    if (path.starts_with(AppleMapServer::Prefix))
      return AppleMap.Handle(std::string_view(path).substr(AppleMapServer::Prefix.size()), call);
    // Reached when no path or prefix matched. Handle turns it into the reply, so Route never
    // returns an empty one.
    throw RequestRefused(404, "there is no such server");
  }

  // Not recursive: a method that holds it must not call another that takes it.
  mutable std::mutex Mutex;
  // The text of the latest damage that a request met. Nothing clears it, so it stays until the
  // server is destroyed, even if later requests succeed.
  std::optional<std::string> Damage;
  // From here on the order of declaration is a rule: the initializers below use the clock, the
  // storage, the farms and the clans, so each must stand above its users. Destruction runs the
  // other way, and the storage goes after the services built on it.
  std::function<DateTime()> Clock;
  Database Storage;
  StateStore States{Storage};
  Testers TesterList{Storage, States};
  StateServer State{States, TesterList};
  ReadProxyServer ReadProxy{States};
  EnvironmentServer Environment;
  ContentServer Content;
  AbTestServer AbTests;
  OffersServer Offers;
  ScheduleServer Schedules;
  LocationsServer Locations;
  NewsServer News{Storage};
  BattlePassServer BattlePasses{Storage};
  SupportServer Support{Storage};
  CompetitionServer Competition{Storage, TesterList};
  AnalyticsServer Analytics{Storage};
  ClanStore Clans{Storage, Clock};
  ClanStoreDirectory Directory{Clans, States, Clock};
  // Chat and its bots are built on this link rather than on the directory itself, so that
  // SetClanDirectory has one place to point elsewhere.
  ClanDirectoryLink ClanLink{&Directory};
  ChatServer Chat{Storage, ClanLink};
  // The type is written in full because the member takes the same name.
  Tidewell::ChatBots ChatBots{Storage, Chat, ClanLink};
  ChatJoinRequests JoinRequests{Chat, Clock};
  NeighborhoodServer Neighborhood{Clans, States};
  ClanBots Bots{Storage, Clans, States, Neighborhood};
  RegattaServer Regatta{Storage, Clans, States, TesterList};
  SocialServer Social{Storage};
  AppleMapServer AppleMap{Storage};
};

LocalServer::LocalServer(Options options) : _parts(std::make_unique<Parts>(std::move(options))) {}

// Defined here, where Parts is complete: the pointer that owns it cannot destroy an incomplete
// type.
LocalServer::~LocalServer() = default;

// Requests run one at a time, whatever thread they come on. Taking the request apart happens
// inside the try, so a malformed one gets a reply like any other refusal. The special exceptions
// are caught before std::exception, which would otherwise take them and lose their status.
ServerReply LocalServer::Handle(const ServerRequest& request) {
  const std::lock_guard lock(_parts->Mutex);
  try {
    // Batches of analytics are checked before anything is read of them.
    const std::string_view path = std::string_view(request.Target).substr(0, request.Target.find('?'));
    // The path is the target up to its question mark, or the whole target without one: "/time?x=1"
    // gives "/time".
    if (AnalyticsServer::Serves(path)) return _parts->Analytics.Handle(path, request, _parts->Clock());
    return _parts->Route(ServerCall(request));
  } catch (const RequestRefused& refusal) {
    // The refusal brings its own status, which need not be a failure: a wrong signature is
    // answered with 200.
    return ErrorReply(refusal.Status, refusal);
  } catch (const FormatError& error) {
    return ErrorReply(400, error);
  } catch (const DatabaseError& error) {
    // A database error without damage is an ordinary 500 and leaves Damage as it was.
    if (!error.IsDamaged) return ErrorReply(500, error);
    // Said apart from other failures, so that a game far away can tell its player that the farm itself is damaged.
    _parts->Damage = error.what();
    return {500, Json::Object({{"status", "error"}, {"error", error.what()}, {"damaged", true}}).ToText()};
  } catch (const std::exception& error) {
    return ErrorReply(500, error);
  }
}

// The reference points into Parts, so it is good for as long as the server lives.
StateStore& LocalServer::States() { return _parts->States; }

// Asks the same question as the check at opening, but of the database as it is now.
bool LocalServer::HoldsStateOf(const std::string& player) const {
  const std::lock_guard lock(_parts->Mutex);
  return StateStore::Holds(_parts->Storage, PlayerStateTable, player);
}

Testers& LocalServer::TesterList() { return _parts->TesterList; }

ClanStore& LocalServer::Clans() { return _parts->Clans; }

NeighborhoodServer& LocalServer::Neighborhood() { return _parts->Neighborhood; }

ClanBots& LocalServer::Bots() { return _parts->Bots; }

// Returned by value, as the caller reads it after the lock has been let go, when the next request
// may already be changing the race.
Json LocalServer::RegattaRaceOf(int64_t clan) {
  const std::lock_guard lock(_parts->Mutex);
  return _parts->Regatta.LatestRaceOf(clan);
}

Json LocalServer::CompetitionRoomOf(const std::string& player) {
  const std::lock_guard lock(_parts->Mutex);
  return _parts->Competition.RoomOf(player, _parts->Clock());
}

bool LocalServer::DropFromCompetitionRoom(const std::string& player) {
  const std::lock_guard lock(_parts->Mutex);
  return _parts->Competition.DropFromRoom(player);
}

bool LocalServer::CloseCompetitionRoomOf(const std::string& player) {
  const std::lock_guard lock(_parts->Mutex);
  return _parts->Competition.CloseRoomOf(player);
}

bool LocalServer::SetRegattaTasks(int64_t clan, Json tasks) {
  const std::lock_guard lock(_parts->Mutex);
  return _parts->Regatta.ReplaceTasks(clan, std::move(tasks));
}

void LocalServer::SetRegattaPace(int64_t clan, double tasksPerHour) {
  const std::lock_guard lock(_parts->Mutex);
  _parts->Regatta.SetPace(clan, tasksPerHour);
}

// The clans' bots go first, as they do in Route, so that the chat's bots follow on what those have
// done.
void LocalServer::ActBotsNow() {
  const std::lock_guard lock(_parts->Mutex);
  _parts->Bots.ActNow(_parts->Clock());
  _parts->ChatBots.ActNow(_parts->Clock());
}

// Both kinds of bots change under one lock, so no request finds one paused and the other awake.
void LocalServer::SetBotsPaused(bool paused) {
  const std::lock_guard lock(_parts->Mutex);
  _parts->Bots.SetPaused(paused);
  _parts->ChatBots.SetPaused(paused);
}

bool LocalServer::KickByBotLeader(int64_t clan, const std::string& player) {
  const std::lock_guard lock(_parts->Mutex);
  return _parts->Bots.KickByLeader(clan, player);
}

std::optional<std::string> LocalServer::StorageDamage() const {
  const std::lock_guard lock(_parts->Mutex);
  return _parts->Damage;
}

Json& LocalServer::EnvironmentOverrides() { return _parts->Environment.Overrides; }

// The list is kept in two places, by the environment and by the testers, and both must change
// together. It is copied into the first and moved into the second, in that order.
void LocalServer::SetTesters(std::optional<std::string> testers) {
  const std::lock_guard lock(_parts->Mutex);
  _parts->Environment.Testers = testers;
  _parts->TesterList.Listed = std::move(testers);
}

// Disabling stores false under the player's id instead of removing the entry.
void LocalServer::SetCheatEnabled(const std::string& player, bool enabled) {
  const std::lock_guard lock(_parts->Mutex);
  _parts->TesterList.CheatEnabled[player] = enabled;
}

void LocalServer::SetAbTests(std::vector<std::string> cohorts) { _parts->AbTests.Cohorts = std::move(cohorts); }

std::string LocalServer::BuiltInOffers() { return OffersServer::BuiltInCatalogue(); }

// Under the lock, so that a request is answered from the old catalogue or the new one, not from
// one half replaced.
void LocalServer::SetOffers(std::string catalogue) {
  const std::lock_guard lock(_parts->Mutex);
  _parts->Offers.SetCatalogue(std::move(catalogue));
}

std::string LocalServer::BuiltInEventsSchedule() { return ScheduleServer::BuiltInSchedule(); }

void LocalServer::SetEventsSchedule(std::string reply) {
  const std::lock_guard lock(_parts->Mutex);
  _parts->Schedules.Reply = std::move(reply);
}

void LocalServer::SetLocations(std::string list) {
  const std::lock_guard lock(_parts->Mutex);
  _parts->Locations.SetList(std::move(list));
}

std::string LocalServer::BuiltInNews() { return NewsServer::BuiltInList(); }

void LocalServer::SetNews(std::string list) {
  const std::lock_guard lock(_parts->Mutex);
  _parts->News.SetList(std::move(list));
}

// The entry is parsed before the farm is touched, so a parse that throws changes nothing.
// Exceptions go to the caller here, as it is Handle that makes replies of them.
void LocalServer::GrantCharger(const std::string& player, const std::string& entry) {
  const std::lock_guard lock(_parts->Mutex);
  const Json grant = Json::Parse(entry);
  _parts->States.Update("state", player, {}, [&](StateStore::Record& record) {
    NewsServer::AppendCharger(record.Document, grant);
    return true;
  });
}

void LocalServer::UseBuiltInLocations() {
  const std::lock_guard lock(_parts->Mutex);
  _parts->Locations.UseBuiltInList();
}

std::string LocalServer::BuiltInBattlePasses() { return BattlePassServer::BuiltInSchedule(); }

std::string LocalServer::NoBattlePasses() { return BattlePassServer::NoSchedule(); }

// Replaces each feed that is not kept with its empty form; with Offers alone kept, the events,
// locations and battle passes are emptied and the offers stay as they were set. It takes no lock,
// because each setter takes the mutex itself, so a request may be answered between two of them.
void LocalServer::QuietFeedsBut(KeptFeeds kept) {
  if (!kept.Offers) SetOffers(NoOffers());
  if (!kept.EventsSchedule) SetEventsSchedule(NoEventsSchedule());
  if (!kept.Locations) SetLocations(NoLocations());
  if (!kept.BattlePasses) SetBattlePasses(NoBattlePasses());
}

void LocalServer::SetBattlePasses(const std::string& schedule) {
  const std::lock_guard lock(_parts->Mutex);
  _parts->BattlePasses.SetSchedule(schedule);
}

const SupportServer& LocalServer::Support() const { return _parts->Support; }

AnalyticsServer& LocalServer::Analytics() { return _parts->Analytics; }

ChatServer& LocalServer::Chat() { return _parts->Chat; }

ChatBots& LocalServer::ChatBots() { return _parts->ChatBots; }

// Null goes back to the server's own directory. Just the pointer is kept, so another directory
// must live until it is replaced or the server is gone.
void LocalServer::SetClanDirectory(const ClanDirectory* clans) {
  const std::lock_guard lock(_parts->Mutex);
  _parts->ClanLink.Target = clans ? clans : &_parts->Directory;
}

void LocalServer::MakeSocialFriends(const std::string& first, const std::string& second) {
  const std::lock_guard lock(_parts->Mutex);
  _parts->Social.MakeFriends(first, second);
}

void LocalServer::SetBotsBefriendNewAccounts(bool befriend) {
  const std::lock_guard lock(_parts->Mutex);
  _parts->Social.SetBotsBefriendNewAccounts(befriend);
}

void LocalServer::ExpireSocialTokens(const std::string& userId) {
  const std::lock_guard lock(_parts->Mutex);
  _parts->Social.ExpireTokens(userId);
}

std::string LocalServer::SocialAccountOf(const std::string& email) const {
  const std::lock_guard lock(_parts->Mutex);
  return _parts->Social.FindByEmail(email);
}

int LocalServer::SocialRequestCount(const std::string& userId) const {
  const std::lock_guard lock(_parts->Mutex);
  return _parts->Social.RequestCount(userId);
}

void LocalServer::SetVersioning(Json versioning) { _parts->Content.Versioning = std::move(versioning); }

}  // namespace Tidewell
