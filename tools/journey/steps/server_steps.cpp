#include <algorithm>
#include <charconv>

#include "app/local_server_transport.h"
#include "base/bytes/files.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/session/session.h"
#include "game/network/network_service.h"
#include "server/local_server.h"
#include "server/neighborhood/clan_store.h"
#include "server/state/state_store.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A change may wait for a whole cycle of the sender, and then for its retries.
constexpr Seconds LongestSave{15};

Json StoredStateOf(Journey& journey, const std::string& player) {
  const auto record = journey.Game().Server().Server().States().Find("state", player);
  return record ? record->Document : Json();
}

Json ValueAt(Json value, const std::string& path) {
  for (const std::string& key : Split(path, ".")) {
    // A number steps into a list.
    size_t index = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (value.IsArray() && error == std::errc{} && end == key.data() + key.size()) {
      value = index < value.Items().size() ? value.Items()[index] : Json();
      continue;
    }
    // "length" of a list is its size.
    if (value.IsArray() && key == "length") {
      value = Json(static_cast<int64_t>(value.Items().size()));
      continue;
    }
    value = Json(value[key]);
  }
  return value;
}

Json ServerStateAt(Journey& journey, const std::string& path) {
  return ValueAt(journey.Game().Server().PlayerState(), path);
}

std::optional<Json> ExpectedValue(Journey& journey, StepWords& words) {
  if (words.IsEmpty()) return std::nullopt;
  const std::string rest = words.Rest();
  return rest.starts_with('$') ? journey.Value(rest.substr(1)) : Json::Parse(rest);
}

void ExpectServerState(Journey& journey, const std::string& path, const std::function<bool(const Json&)>& isExpected) {
  Player::WaitUntil([&] { return isExpected(ServerStateAt(journey, path)); },
                    [&] { return Format("the server has {} at {}", ServerStateAt(journey, path).ToText(), path); },
                    LongestSave);
}

// Sends what the game still holds back and waits until the server has taken it. A change that is still on its way
// would otherwise land after an edit of the server's and undo it; when the game sends depends on what else happened
// (a video that comes up by itself sends at once, say).
void SaveWhatIsPending() {
  const auto network = Session::Service::TryGet<INetworkService>();
  if (!network) return;
  network->FlushNetworkData();
  Player::WaitUntil([&] { return !network->HasPendingWrites(); }, [] { return "the state is never saved"; },
                    LongestSave);
}

void AddServerFault(Journey& journey, StepWords& words, ServerFault fault) {
  if (words.Take("at")) fault.Path = words.Text();
  fault.Count = words.Take("once") ? 1 : words.Take("next") ? static_cast<int>(words.Number()) : ServerFault::Always;
  journey.Game().Server().Fail(std::move(fault));
}

}  // namespace

JOURNEY_STEP(ExpectState, "expect state") {
  const std::string path = words.Text();
  // A figure the game draws at random is expected within its range: `expect state consumables.xp from 3 to 5`.
  if (words.Take("from")) {
    const double lowest = words.Number();
    words.Take("to");
    const double highest = words.Number();
    ExpectServerState(journey, path, [&](const Json& value) {
      return value.IsNumber() && lowest <= value.As<double>() && value.As<double>() <= highest;
    });
    return;
  }
  const std::optional<Json> expected = ExpectedValue(journey, words);
  ExpectServerState(journey, path, [&](const Json& value) { return expected ? value == *expected : !value.IsNull(); });
}

// What another player's stored state holds: `expect state of an:123 consumables.level 4`.
JOURNEY_STEP(ExpectStateOf, "expect state of") {
  const std::string player = words.Text();
  const std::string path = words.Text();
  const std::optional<Json> expected = ExpectedValue(journey, words);
  const auto value = [&] { return ValueAt(StoredStateOf(journey, player), path); };
  Player::WaitUntil([&] { return expected ? value() == *expected : !value().IsNull(); },
                    [&] { return Format("the server has {} at {} of {}", value().ToText(), path, player); },
                    LongestSave);
}

// What the clan server holds of a clan: the one it lists the player in, or with `named "..."` the live clan of that
// name. `expect clan admin $player` ($player is the player's id), `expect clan players.length 4`, `expect clan players
// lacks "an:7"`, `expect clan _id null` for no clan.
JOURNEY_STEP(ExpectClan, "expect clan") {
  const std::optional<std::string> name = words.Take("named") ? std::optional(words.Text()) : std::nullopt;
  const std::string path = words.Text();
  ClanStore& clans = journey.Game().Server().Server().Clans();
  const auto player = [&] { return journey.Game().Server().PlayerState()["_id"].As<std::string>(); };
  journey.Values["player"] = Json(player());
  // A list may be asked whether it holds a value, or lacks it.
  const bool holds = words.Take("holds");
  const bool lacks = !holds && words.Take("lacks");
  const std::optional<Json> expected = ExpectedValue(journey, words);
  const auto isExpected = [&](const Json& value) {
    if (holds || lacks)
      return value.IsArray() && expected &&
             (std::ranges::find(value.Items(), *expected) != value.Items().end()) == holds;
    return expected ? value == *expected : !value.IsNull();
  };
  const auto clan = [&]() -> std::optional<Clan> {
    if (!name) {
      const std::optional<int64_t> id = clans.ClanOf(player());
      return id ? clans.Find(*id) : std::nullopt;
    }
    for (const int64_t id : clans.LiveClans())
      if (std::optional<Clan> found = clans.Find(id); found && found->Settings.Name == *name) return found;
    return std::nullopt;
  };
  const auto value = [&] {
    const std::optional<Clan> found = clan();
    return found ? ValueAt(clans.Record(*found), path) : Json();
  };
  Player::WaitUntil([&] { return isExpected(value()); },
                    [&] { return Format("the clan server has {} at {} of the clan", value().ToText(), path); },
                    LongestSave);
}

// What the regatta server holds of the latest race of the player's clan: `expect regatta boats.length 8`,
// `expect regatta regattaStart 1780272000`, `expect regatta _id null` for none.
JOURNEY_STEP(ExpectRegatta, "expect regatta") {
  const std::string path = words.Text();
  LocalServer& server = journey.Game().Server().Server();
  const std::optional<Json> expected = ExpectedValue(journey, words);
  const auto value = [&] {
    const std::string player = journey.Game().Server().PlayerState()["_id"].As<std::string>();
    const std::optional<int64_t> clan = server.Clans().ClanOf(player);
    return clan ? ValueAt(server.RegattaRaceOf(*clan), path) : Json();
  };
  Player::WaitUntil(
      [&] { return expected ? value() == *expected : !value().IsNull(); },
      [&] { return Format("the regatta server has {} at {} of the clan's race", value().ToText(), path); },
      LongestSave);
}

// The competition room that the player sits in, as the server keeps it: "_id", "bots" and the "players" in seat order.
JOURNEY_STEP(ExpectRoom, "expect room") {
  const std::string path = words.Text();
  LocalServer& server = journey.Game().Server().Server();
  const std::optional<Json> expected = ExpectedValue(journey, words);
  const auto value = [&] {
    const std::string player = journey.Game().Server().PlayerState()["_id"].As<std::string>();
    return ValueAt(server.CompetitionRoomOf(player), path);
  };
  Player::WaitUntil(
      [&] { return expected ? value() == *expected : !value().IsNull(); },
      [&] { return Format("the competition server has {} at {} of the player's room", value().ToText(), path); },
      LongestSave);
}

// The competition server lets the player go from that room, a bot taking the seat back, or closes the room, as an
// operator would; the game finds out at its next call about the room.
JOURNEY_STEP(ServerDropsThePlayerFromTheRoom, "server drops the player from the room") {
  const std::string player = journey.Game().Server().PlayerState()["_id"].As<std::string>();
  if (!journey.Game().Server().Server().DropFromCompetitionRoom(player))
    throw Error("the player sits in no competition room");
}

JOURNEY_STEP(ServerClosesThePlayersRoom, "server closes the player's room") {
  const std::string player = journey.Game().Server().PlayerState()["_id"].As<std::string>();
  if (!journey.Game().Server().Server().CloseCompetitionRoomOf(player))
    throw Error("the player sits in no competition room");
}

// Writes a value into the player's stored state, as an operator would; the game sees it at its next read.
JOURNEY_STEP(ServerSets, "server sets") {
  SaveWhatIsPending();
  const std::vector<std::string> keys = Split(words.Text(), ".");
  const Json value = Json::Parse(words.Rest());
  Json state = journey.Game().Server().PlayerState();
  if (!state.IsObject()) state = Json::Object();
  Json* target = &state;
  for (size_t index = 0; index + 1 < keys.size(); ++index) {
    Json* next = target->Find(keys[index]);
    if (!next || !next->IsObject()) next = &target->Set(keys[index], Json::Object());
    target = next;
  }
  target->Set(keys.back(), value);
  journey.Game().Server().SetPlayerState(std::move(state));
}

JOURNEY_STEP(ExpectNoState, "expect no state") { ExpectServerState(journey, words.Text(), &Json::IsNull); }

// Writes what the server holds of the player to a file beside the script, once it is saved, for a later `start with`:
// a grown farm for long runs, without playing it up again.
JOURNEY_STEP(SaveState, "save state") {
  SaveWhatIsPending();
  WriteFileAtomically(journey.PathBesideScript(words.Text()), journey.Game().Server().PlayerState().ToIndentedText());
}

JOURNEY_STEP(ServerDropsRequests, "server drops requests") {
  AddServerFault(journey, words, {.What = ServerFault::Kind::DropRequest});
}

JOURNEY_STEP(ServerDropsReplies, "server drops replies") {
  AddServerFault(journey, words, {.What = ServerFault::Kind::DropReply});
}

JOURNEY_STEP(ServerCutsReplies, "server cuts replies") {
  AddServerFault(journey, words, {.What = ServerFault::Kind::CutOff});
}

JOURNEY_STEP(ServerDelays, "server delays") {
  AddServerFault(journey, words, {.What = ServerFault::Kind::Delay, .Duration = words.Duration()});
}

JOURNEY_STEP(ServerFails, "server fails") { AddServerFault(journey, words, {.What = ServerFault::Kind::Status500}); }

JOURNEY_STEP(ServerAnswers, "server answers") {
  AddServerFault(journey, words, {.What = ServerFault::Kind::Reply, .Body = words.Text()});
}

// As a server refuses a hostile request: `server refuses "the player is no tester" at /regatta/`, a 403 with that
// error.
JOURNEY_STEP(ServerRefuses, "server refuses") {
  const Json refusal = Json::Object({{"status", "error"}, {"error", words.Text()}});
  AddServerFault(journey, words, {.What = ServerFault::Kind::Reply, .Body = refusal.ToText(), .Status = 403});
}

JOURNEY_STEP(ServerRecovers, "server recovers") { journey.Game().Server().ClearFaults(); }

// From now on, and at every later start, the offers server sells what it sells to players.
JOURNEY_STEP(ServerSellsOffers, "server sells offers") {
  journey.SellsOffers = true;
  if (journey.HasGame()) journey.Game().Server().Server().SetOffers(LocalServer::BuiltInOffers());
}

// From now on, and at every later start, the events schedule is the server's own.
JOURNEY_STEP(ServerRunsEvents, "server runs events") {
  journey.RunsEvents = true;
  if (journey.HasGame()) journey.Game().Server().Server().SetEventsSchedule(LocalServer::BuiltInEventsSchedule());
}

// From now on the server's schedule is switched off again.
JOURNEY_STEP(ServerRunsNoEvents, "server runs no events") {
  journey.RunsEvents = false;
  if (journey.HasGame()) journey.Game().Server().Server().SetEventsSchedule(LocalServer::NoEventsSchedule());
}

// From now on, and at every later start, the locations server lists the week's beach bar for players of its level.
JOURNEY_STEP(ServerListsLocations, "server lists locations") {
  journey.ListsLocations = true;
  if (journey.HasGame()) journey.Game().Server().Server().UseBuiltInLocations();
}

// From now on the locations server lists nothing again.
JOURNEY_STEP(ServerListsNoLocations, "server lists no locations") {
  journey.ListsLocations = false;
  if (journey.HasGame()) journey.Game().Server().Server().SetLocations(LocalServer::NoLocations());
}

// From now on, and at every later start, the battle pass feed offers its own schedule of seasons.
JOURNEY_STEP(ServerRunsBattlePasses, "server runs battle passes") {
  journey.RunsBattlePasses = true;
  if (journey.HasGame()) journey.Game().Server().Server().SetBattlePasses(LocalServer::BuiltInBattlePasses());
}

// From now on the battle pass feed offers no season again.
JOURNEY_STEP(ServerRunsNoBattlePasses, "server runs no battle passes") {
  journey.RunsBattlePasses = false;
  if (journey.HasGame()) journey.Game().Server().Server().SetBattlePasses(LocalServer::NoBattlePasses());
}

// From now on, and at every later start, the server puts the player in this A/B test group ("test:cohort").
JOURNEY_STEP(ServerPutsInCohort, "server puts the player in cohort") {
  journey.Cohorts.push_back(words.Text());
  if (journey.HasGame()) journey.Game().Server().Server().SetAbTests(journey.Cohorts);
}

// The player of the journey gets the testers' tools at the next start, and keeps them through later restarts.
JOURNEY_STEP(ServerListsTester, "server lists the player as a tester") {
  const Json state = journey.Game().Server().PlayerState();
  const Json& id = state["_id"];
  if (!id.IsString()) throw Error("the server holds no player yet: start first");
  journey.GameOptions.Testers = id.String();
  journey.Game().Server().Server().SetTesters(id.String());
}

// From now on, and at every later start, the news feed lists what the file beside the script lists.
JOURNEY_STEP(ServerNews, "server news") {
  const std::string file = words.Text();
  journey.NewsList = ReadFile(journey.PathBesideScript(file));
  if (!journey.NewsList) throw Error("there is no news list " + file);
  if (journey.HasGame()) journey.Game().Server().Server().SetNews(*journey.NewsList);
}

// Support grants the player something, which comes with the state at the next start: `server grants charger {...}`.
JOURNEY_STEP(ServerGrantsCharger, "server grants charger") {
  const Json state = journey.Game().Server().PlayerState();
  const Json& id = state["_id"];
  if (!id.IsString()) throw Error("the server holds no player yet: start first");
  journey.Game().Server().Server().GrantCharger(id.String(), words.Rest());
}

// From now on it sells nothing again.
JOURNEY_STEP(ServerSellsNoOffers, "server sells no offers") {
  journey.SellsOffers = false;
  if (journey.HasGame()) journey.Game().Server().Server().SetOffers(LocalServer::NoOffers());
}

}  // namespace Tidewell
