/*
 * Tests the cheats that copy, apply, load and clear a player's saved state. The first tests feed
 * text and JSON to the static helpers, which parse a pasted state, strip what belongs to another
 * player or session, and work out identifiers and addresses. The fixture tests then run the
 * commands as a tester against the local server. A command that replaces or clears the state
 * reloads the game, so these tests keep the old profile service and wait until a different one is
 * running before they read the new state.
 */
#include <gtest/gtest.h>

#include "base/deployment/deployment.h"
#include "base/text/text.h"
#include "engine/storage/preferences.h"
#include "game/cheats/state/state_cheat_commands.h"
#include "game/core/global/global.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/network/network_service.h"
#include "game/network/requests/uri.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/state/state_model.h"
#include "game/services/cheats/i_cheat_service.h"
#include "server/local_server.h"
#include "server/state/state_store.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

using namespace Global::Commands::Parameters;

// The NumberLong(...) and NumberInt(...) wrappers are removed even inside a quoted value, where
// "NumberLong(4)" becomes "4". An array is valid JSON but no state, so it is refused like broken
// text.
TEST(StateTextsTest, PlainJsonIsTakenAsItStandsAndAnEscapedCopyIsUnescaped) {
  const struct {
    std::string Text;
    std::optional<std::string> Parsed;
  } cases[] = {
      // Strings with escaped quotes and line breaks, as the clipboard's copy holds them, stay as they are.
      {R"({"consumables":{},"name":"a \"b\"\nc"})", R"({"consumables":{},"name":"a \"b\"\nc"})"},
      {R"j({"consumables":{"coin":NumberLong(12)},"x":NumberInt(-3),"y":"NumberLong(4)"})j",
       R"({"consumables":{"coin":12},"x":-3,"y":"4"})"},
      // A copy taken as an escaped string literal.
      {R"j({\"consumables\":{\"coin\":NumberLong(12)},\"t\":\"\u0041\"})j", R"({"consumables":{"coin":12},"t":"A"})"},
      {"not json", std::nullopt},
      {"[1, 2]", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, parsed] : cases) {
    std::string error;
    const auto result = ApplyStateCheatCommand::Parse(text, error);
    EXPECT_EQ(result ? std::optional(result->ToText()) : std::nullopt, parsed) << text;
    // A refusal has to come with a reason, since the caller gets no other result.
    if (!parsed) EXPECT_FALSE(error.empty()) << text;
  }
  // Known escapes are decoded, including \x41 to A. An unknown one such as \q loses only its
  // backslash, and a lone backslash at the end is kept.
  EXPECT_EQ(StateCheats::Unescape(R"(a\\b\"c\nd\x41\q\)"), "a\\b\"c\ndAq\\");
}

// redirectedFrom survives only if it equals the player's own redirect and redirects are not being
// cleared; neighborhoodID survives only if it equals the own clan, with the text "42" matching the
// number 42. The id, redirectedTo, the session fields and the competition fields inside a location
// go in every case, while unrelated keys such as "keep" stay.
TEST(StateTextsTest, AnAppliedStateKeepsOnlyThePlayersOwnRedirectAndClan) {
  const Json pasted = Json::Parse(R"({"_id":"x","consumables":{},"redirectedFrom":"own","redirectedTo":"y",
      "neighborhoodID":"42","sessionTime":1,"session":2,"requestID":3,"session_log":[],"kwl_analytics_id":"k",
      "event_locations":{"beach":{"competitionRoomID":5,"competitionLastSeenScore":6,"competitionUserID":"u","a":1}},
      "keep":true})");
  const struct {
    bool ClearRedirects;
    std::string OwnRedirect;
    int64_t OwnClan;
    std::string Result;
  } cases[] = {
      {false, "own", 42,
       R"({"consumables":{},"redirectedFrom":"own","neighborhoodID":"42","event_locations":{"beach":{"a":1}},"keep":true})"},
      {true, "own", 42, R"({"consumables":{},"neighborhoodID":"42","event_locations":{"beach":{"a":1}},"keep":true})"},
      {false, "other", 7, R"({"consumables":{},"event_locations":{"beach":{"a":1}},"keep":true})"},
  };
  for (const auto& [clearRedirects, ownRedirect, ownClan, result] : cases) {
    // The function edits its argument in place, so each case starts from a fresh copy.
    Json state = pasted;
    ApplyStateCheatCommand::ClearStateData(state, clearRedirects, ownRedirect, ownClan);
    EXPECT_EQ(state.ToText(), result) << clearRedirects << ownRedirect;
  }

  Json loaded = pasted;
  // There is no own player to compare with here: the flag alone decides over both redirects, and
  // neighborhoodID is dropped although it would match clan 42 above.
  StateCheats::ClearLoadedStateData(loaded, false);
  EXPECT_EQ(
      loaded.ToText(),
      R"({"consumables":{},"redirectedFrom":"own","redirectedTo":"y","event_locations":{"beach":{"a":1}},"keep":true})");
  StateCheats::ClearLoadedStateData(loaded, true);
  EXPECT_FALSE(loaded.Find("redirectedFrom") || loaded.Find("redirectedTo"));
}

// The prefix is cut from the id, so "an:777" becomes "777". The "save" network is special: it is
// replaced by "fb", "dev" and "saves" even though the environment given is empty. The other
// networks and environments pass through as they are, empty ones included, with "state" as the
// last value.
TEST(StateTextsTest, LoadParametersKeysAndAddresses) {
  using P = StateCheats::LoadParameters;
  const struct {
    const char *Id, *Network, *Environment;
    P Parameters;
  } cases[] = {
      {"save:42", "save", "", {"42", "fb", "dev", "saves"}},
      {"an:777", "an", "prod", {"777", "an", "prod", "state"}},
      {"777", "io", "rc", {"777", "io", "rc", "state"}},
      {"777", "", "", {"777", "", "", "state"}},
      {"io_ch:5", "io_ch", "prod", {"5", "io_ch", "prod", "state"}},
  };
  for (const auto& [id, network, environment, parameters] : cases)
    EXPECT_EQ(StateCheats::GetLoadParameters(id, network, environment), parameters) << id;

  // A prefix that is not known, or is empty, falls back to "fb".
  for (const auto& [prefix, network] : std::vector<std::pair<std::string, std::string>>{
           {"an", "an"}, {"io_ch", "io_ch"}, {"em", "em"}, {"save", "save"}, {"xyz", "fb"}, {"", "fb"}})
    EXPECT_EQ(StateCheats::NetworkOfPrefix(prefix), network) << prefix;

  // The suffix goes on the id and the network stays, so the quick save lies beside the player's
  // own state under a separate identifier.
  EXPECT_EQ(StateCheats::QuickSaveIdentifier(PlayerIdentifier("123", "fb")), PlayerIdentifier("123_quick", "fb"));
  EXPECT_EQ(StateCheats::QuickSaveIdentifier(PlayerIdentifier("456", "an")).Id(), "an:456_quick");

  using Address = GetStateServerUriForCheatsCommand;
  // Among these pairs only "prod" with "an" has a monitor path; the others give an empty text. For
  // "io_ch" and "em" in "prod" the address comes from the deployment settings instead.
  EXPECT_EQ(Address::MonitorPath("prod", "an"), "container.page.qx_an_prod.state_server");
  for (const auto& [environment, network] :
       std::vector<std::pair<std::string, std::string>>{{"prod", "em"}, {"prod", "io_ch"}, {"prod", ""}, {"dev", "an"}})
    EXPECT_EQ(Address::MonitorPath(environment, network), "") << environment << network;
  EXPECT_EQ(Address::FixedBase("prod", "io_ch"), Deployment::Current().RegionStateServerUrl);
  EXPECT_EQ(Address::FixedBase("prod", "em"), Deployment::Current().StagingStateServerUrl);
}

// A tester's farm on the game's own server.
class StateSaveCheatsTest : public ProfileTest {
protected:
  // Runs the game once to learn the player's id, then begins it again and registers that id on the
  // server before the launch is complete. The id is kept for the tests, which compare requests and
  // players with it.
  void StartAsTester() {
    StartGame();
    Id = Model<IStateModel>()->CurrentId();
    StopGame();
    BeginGame();
    Server().Server().SetTesters(Id);
    RunUntilLaunched();
    ASSERT_TRUE(CheatUtility::IsCheatEnabled());
  }

  // Waits for a session after the one whose profile service is `before`.
  void RunUntilReloaded(const Ref<IProfileService>& before) {
    // Between two sessions there may be no service at all, hence TryGet. The caller must take
    // `before` ahead of the command, or it could already hold the new service and the wait would
    // not end with this reload.
    RunUntil([&] {
      const auto now = Session::Service::TryGet<IProfileService>();
      return now && now != before && now->IsRunning();
    });
    Step(10);
  }

  // Picks the batch requests out of what a test has collected and turns %3A back into a colon, so
  // that an id containing one can be searched for as plain text.
  std::vector<std::string> Batches() {
    std::vector<std::string> batches;
    for (const WebRequest& request : Requests)
      if (request.Url.contains("adapters/pack")) batches.push_back(ReplaceAll(request.Body, "%3A", ":"));
    return batches;
  }

  std::string Id;
  // Stays empty until a test subscribes to the server's requests.
  std::vector<WebRequest> Requests;
};

TEST_F(StateSaveCheatsTest, AnAppliedCopyReplacesTheFarmAndATextThatIsNoStateChangesNothing) {
  StartAsTester();
  SetCount("coin", 321);
  // The copy is taken at 321 coins and the count is then set to 5, so 321 after the reload can
  // only come from the copy.
  const std::string copy = ProfileServiceUtility::Service()->CloneState(IProfileService::Formatting::None);
  SetCount("coin", 5);

  auto before = ProfileServiceUtility::Service();
  Await(ApplyStateCheatCommand(copy, true).Execute());
  RunUntilReloaded(before);
  EXPECT_EQ(Count("coin"), 321);
  EXPECT_EQ(SavedState()["consumables"]["coin"].ToText(), Json(321).ToText());

  // The text popup's indented text, edited, with a name whose quotes and line break are escaped.
  SetCount("coin", 0);
  Model<IStateModel>()->SetFirstName("Ann's \"farm\"\nby the sea");
  std::string edited = ProfileServiceUtility::Service()->CloneState(IProfileService::Formatting::Indented);
  // If the indented text were laid out differently, the replacement below would silently change
  // nothing; this stops the test first.
  ASSERT_TRUE(edited.contains(R"("coin": 0)"));
  edited = ReplaceAll(edited, R"("coin": 0)", R"("coin": 654)");
  // The earlier reload has replaced the service, so it has to be fetched again.
  before = ProfileServiceUtility::Service();
  Await(ApplyStateCheatCommand(edited, true).Execute());
  RunUntilReloaded(before);
  EXPECT_EQ(Count("coin"), 654);
  EXPECT_EQ(Model<IStateModel>()->FirstName(), "Ann's \"farm\"\nby the sea");

  // Without "consumables" nothing is written.
  Await(ApplyStateCheatCommand(R"({"level":3})", true).Execute());
  EXPECT_EQ(TakeErrors("ApplyStateCheatCommand Invalid state in buffer"), 1);
  // Text that does not parse is reported with a different error from a state without
  // "consumables", and the 654 coins stay in both cases.
  Await(ApplyStateCheatCommand("{oops", true).Execute());
  EXPECT_EQ(TakeErrors("ApplyStateCheatCommand Error parsing state JSON: "), 1);
  EXPECT_EQ(Count("coin"), 654);
}

TEST_F(StateSaveCheatsTest, TheClearSendsOneDeleteForEachIdentityThePlayersFirst) {
  StartAsTester();
  SetCount("coin", 777);
  const std::string device = Id + "-device";
  // Gives the device an identity of its own on the server, with a record that redirects to the
  // player, so that the clear has two states to delete.
  Server().Server().States().Update("state", device, {}, [&](StateStore::Record& record) {
    record.Document = Json::Object({{"_id", device}, {"redirectedTo", Id}});
    return true;
  });
  Session::Service::Get<INetworkService>()->SetDevicePlayerIdentifier(PlayerIdentifier::Parse(device));
  // Subscribed after the launch, so that requests of the start are not collected.
  auto watch = Server().OnRequest.Subscribe([&](const WebRequest& request) { Requests.push_back(request); });

  const auto before = ProfileServiceUtility::Service();
  Await(ClearStateCheatCommand(TimeSpan::zero()).Execute());
  const auto batches = Batches();
  std::vector<std::string> deletes;
  for (const std::string& body : batches)
    if (body.contains("cmd=deleteState")) deletes.push_back(body);
  ASSERT_EQ(deletes.size(), 2u);
  // The "&" closes the id. The device's id begins with the player's, so without it the first check
  // would also accept the device's request.
  EXPECT_TRUE(deletes[0].contains("id=" + Id + "&") && deletes[0].contains("tester=" + Id));
  EXPECT_TRUE(deletes[1].contains("id=" + device + "&"));
  // Looks in the server's store, because a request sent is not yet a record removed.
  EXPECT_FALSE(Server().Server().States().Find("state", device));

  RunUntilReloaded(before);
  // The next read begins a new player.
  EXPECT_NE(Count("coin"), 777);
}

TEST_F(StateSaveCheatsTest, UnderAChosenIdentityTheClearOnlyForgetsIt) {
  StartAsTester();
  // These three preferences stand for a tester who plays under another identity. The clear must
  // then remove the keys and send no delete.
  Preferences::SetString(DEBUG_USER_ID, "someone");
  Preferences::SetInt(DEBUG_ENVIRONMENT, 1);
  Preferences::SetInt(DEBUG_IMMUTABLE_STATE, 1);
  auto watch = Server().OnRequest.Subscribe([&](const WebRequest& request) { Requests.push_back(request); });

  const auto before = ProfileServiceUtility::Service();
  Await(ClearStateCheatCommand(TimeSpan::zero()).Execute());
  for (const char* key : {DEBUG_USER_ID, DEBUG_ENVIRONMENT, DEBUG_IMMUTABLE_STATE})
    EXPECT_FALSE(Preferences::HasKey(key)) << key;
  // Checked before waiting for the reload, since requests of the new session could be collected as
  // well.
  EXPECT_TRUE(Batches().empty());
  RunUntilReloaded(before);
  // The player's own state was not deleted, so the same id comes back.
  EXPECT_EQ(Model<IStateModel>()->CurrentId(), Id);
}

TEST_F(StateSaveCheatsTest, TheLocationCleanerLeavesTheTownsItemsAndForgetsTheCharacter) {
  StartAsTester();
  const auto town = Session::Service::Get<ILocationService>()->TryGetLocationModel(Global::TOWN_LOCATION_UID);
  ASSERT_TRUE(town);
  // The count and a character position are fixed before the clear, so that what stays can be told
  // from what is forgotten.
  const size_t items = Await(town->GetLocationItemsModel())->LocationItemInfos().size();
  town->SetCharacterPosition({3, 4});

  Await(ClearLocationStateCheatCommand(Global::TOWN_LOCATION_UID).Execute());
  // The removed items and the placed items each refuse to be cleared for the town and log one
  // error; TakeErrors returns how many matched.
  EXPECT_EQ(TakeErrors("[RemovedLocationItemsModel] Attempting to clearing town removed items."), 1);
  EXPECT_EQ(TakeErrors("[LocationItemsModel] Attempting to clearing town location items."), 1);
  EXPECT_EQ(Await(town->GetLocationItemsModel())->LocationItemInfos().size(), items);
  // (-1, -1) is what the position reads once it is forgotten, in place of the (3, 4) set above.
  EXPECT_EQ(town->CharacterPosition(), (Vector2Int{-1, -1}));
  // A uid that names no location must still let the command finish.
  Await(ClearLocationStateCheatCommand("no_such_location").Execute());
}

}  // namespace
}  // namespace Tidewell
