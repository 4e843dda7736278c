/*
 * Tests clans from the record's codes up to the popups, against a local server that runs in the
 * same process. The plain tests check conversions alone: tags, logo numbers, roles, request
 * fields. Those on ClansTest run neighborhood commands and then compare three places that have to
 * agree: the service's model, the stored state and the server's clan store. Those on ClanHouseTest
 * start a level-7 farm and drive the popups by taps, often after editing the clan store directly,
 * as if other players had acted. Both fixtures can put faults on the transport, which is how lost,
 * late and refused replies are made. Game time moves by RunFor and RunUntil, so a check that
 * depends on a delayed effect has to come after one of them.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/local_server_transport.h"
#include "base/json/json.h"
#include "engine/assets/assets.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/bus/message_bus.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/regatta_extension.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/social/clans/clan_codes.h"
#include "game/social/clans/clan_icon.h"
#include "game/social/clans/neighborhood_commands.h"
#include "game/social/clans/neighborhood_config.h"
#include "game/social/clans/neighborhood_messages.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/clans/neighborhood_service.h"
#include "game/social/clans/people_proxy.h"
#include "game/social/clans/server/neighborhood_modifier.h"
#include "game/social/people/i_people_service.h"
#include "server/local_server.h"
#include "server/neighborhood/clan_store.h"
#include "server/services/analytics_server.h"
#include "server/state/state_store.h"
#include "tests/support/game_test.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {
namespace {

// A tag is "#" and the id's distance from 1496264400000 in base 36. For "#LFLS" that is 21*46656 +
// 15*1296 + 21*36 + 28 = 1000000, so the id is 1496265400000. An id one below the base gives a
// negative number, "#-1", which has to read back too.
TEST(ClanRecord, TagsReadBackAndBadTagsAreZero) {
  const std::pair<int64_t, const char*> tags[] = {
      {1496264400000, "#0"}, {1496264400036, "#10"}, {1496265400000, "#LFLS"}, {1496264399999, "#-1"}};
  for (const auto& [id, tag] : tags) {
    const auto clan = NeighborhoodModel::FromJson(Json::Object({{"_id", id}, {"name", "x"}}));
    EXPECT_EQ(clan->GetTag(), tag);
    EXPECT_EQ(NeighborhoodModel::GetIdByTag(tag), id);
  }
  // Reading ignores letter case, and "#" with no digits is a distance of zero, hence the base
  // itself. A missing "#", a character outside base 36 or a number too large makes the whole tag
  // 0; no part of it is read.
  EXPECT_EQ(NeighborhoodModel::GetIdByTag("#lfls"), 1496265400000);
  EXPECT_EQ(NeighborhoodModel::GetIdByTag("#"), 1496264400000);
  EXPECT_EQ(NeighborhoodModel::GetIdByTag("LFLS"), 0);
  EXPECT_EQ(NeighborhoodModel::GetIdByTag("#LF*S"), 0);
  EXPECT_EQ(NeighborhoodModel::GetIdByTag(""), 0);
  EXPECT_EQ(NeighborhoodModel::GetIdByTag("#ZZZZZZZZZZZZZZZZZZ"), 0);  // Past 64 bits.
}

TEST(ClanRecord, LogoCodesAccessesAndRoles) {
  const ClanLogo logo{.ShapeIndex = 2, .PatternIndex = 0, .ColourIndex = 5, .SymbolIndex = 10};
  // Each index takes one byte, stored plus one, in the order shape, pattern, colour, symbol.
  // Indexes 2, 0, 5, 10 become bytes 3, 1, 6, 11, which is 0x0301060B or 50398731. A logo of all
  // zeros is thus 0x01010101, the 16843009 that later tests pass as their plain emblem.
  EXPECT_EQ(logo.Encode(), 50398731u);
  EXPECT_EQ(ClanLogo::Decode(50398731u), logo);
  EXPECT_EQ(ClanLogo{}.Encode(), 16843009u);
  // A whole value of 0 reads as the default logo, but a single zero byte in any other value does
  // not: 66051 is 0x00010203, and its top byte gives shape -1. Code that takes a decoded logo must
  // therefore expect -1 as an index.
  EXPECT_EQ(ClanLogo::Decode(0), ClanLogo{});
  EXPECT_EQ(ClanLogo::Decode(66051), (ClanLogo{-1, 0, 1, 2}));

  EXPECT_EQ(ClanAccess::Decode("request"), ClanAccess::Request);
  // Words that are not known, blank ones included, fall back to Open and raise no error.
  EXPECT_EQ(ClanAccess::Decode("private"), ClanAccess::Open);
  EXPECT_EQ(ClanAccess::Decode("  "), ClanAccess::Open);
  EXPECT_EQ(ClanAccess::FromIndex(2), ClanAccess::Open);
  ClanAccess access = ClanAccess::Open;
  // One step back from the first value lands on the last, so a selector built on Shift goes round
  // instead of stopping at its ends.
  access.Shift(-1);
  EXPECT_EQ(access, ClanAccess::Request);
  EXPECT_EQ(access.Encode(), "request");

  EXPECT_EQ(ClanRoleConverter::ToEnum("elder"), ClanRole::Elder);
  // The two directions fall back differently: an unknown word becomes Member, while a number
  // outside the enum is written as "idle".
  EXPECT_EQ(ClanRoleConverter::ToEnum("boss"), ClanRole::Member);
  EXPECT_EQ(ClanRoleConverter::ToString(ClanRole::Admin), "admin");
  EXPECT_EQ(ClanRoleConverter::ToString(static_cast<ClanRole>(7)), "idle");
}

TEST(ClanRecord, RolesAndRegattaTables) {
  const auto clan = NeighborhoodModel::FromJson(Json::Parse(
      R"({"_id": 5, "name": "Barns", "admin": "a", "elder": ["b"], "players": ["a", "b", "c"],
          "buoysReached": {"0": 4}, "regattaPlaces": {"1000": 1, "2000": 2, "3000": 1}})"));
  // A clan has one admin. Giving the role to "b" moves the old admin "a" down to elder in the same
  // call, and "c", named in no list but the players', counts as a member.
  clan->SetMemberRole("b", ClanRole::Admin);
  EXPECT_EQ(clan->AdminId(), "b");
  EXPECT_EQ(clan->GetMemberRole("a"), ClanRole::Elder);
  EXPECT_EQ(clan->GetMemberRole("c"), ClanRole::Member);
  clan->SetMemberRole("a", ClanRole::Member);
  EXPECT_EQ(clan->GetMemberRole("a"), ClanRole::Member);

  // The record holds no saved league at this point, and the answer is 1, not 0.
  EXPECT_EQ(clan->GetLastRegattaSavedLeague(), 1);
  EXPECT_EQ(clan->LastBouysReached(), 4);  // The key of the zero time.
  // Leagues are kept by regatta time, so a second entry for the same time replaces the first: the
  // list stays at one and the league reads 4. The time is stored in milliseconds, so 1'800'000'000
  // seconds becomes 1'800'000'000'000.
  clan->AddNextRegattaLeague(DateTime::FromUnixSeconds(1'800'000'000), 3);
  clan->AddNextRegattaLeague(DateTime::FromUnixSeconds(1'800'000'000), 4);
  EXPECT_EQ(clan->RegattaNextLeague().size(), 1u);
  EXPECT_EQ(clan->RegattaNextLeague()[0].first, 1'800'000'000'000u);
  EXPECT_EQ(clan->GetLastRegattaTime(), DateTime::FromUnixSeconds(1'800'000'000));
  EXPECT_EQ(clan->GetLastRegattaSavedLeague(), 4);

  // The record's list is the one that is read, also after an edit replaced it.
  const auto copy = NeighborhoodModel::Create(clan, ClanCreationData{.Name = "New", .AccessType = "request"});
  // Create hands back the new model together with its player list. Dropping one of the three
  // entries through that list leaves the model with two, which shows that both use the same list.
  copy.Players->pop_back();
  EXPECT_EQ(copy.Model->Players().size(), 2u);
  EXPECT_EQ(copy.Model->Name(), "New");
  EXPECT_FALSE(copy.Model->CanJoinFree());
  // The id alone does not make a record valid: here it is 5, but the name is empty.
  EXPECT_FALSE(NeighborhoodModel::FromJson(Json::Parse(R"({"_id": 5, "name": ""})"))->IsValid());

  // Places are counted over all regattas: 1000 and 3000 were won and 2000 came second, so the
  // result is 2, 1, 0. The copy made above carries the same history, and a record with none counts
  // zero.
  const RegattaPlaces places = RegattaExtension::CalculatePlaces(clan);
  EXPECT_EQ(places.First, 2);
  EXPECT_EQ(places.Second, 1);
  EXPECT_EQ(places.Third, 0);
  EXPECT_EQ(RegattaExtension::CalculatePlaces(copy.Model).First, 2);
  EXPECT_EQ(RegattaExtension::CalculatePlaces(New<NeighborhoodModel>()).First, 0);
}

TEST(ClanRequests, TheModifierWritesItsForms) {
  RequestParameters parameters;
  // The calls chain on one modifier and write straight into the parameters. An empty redirect
  // target leaves its field out altogether, a field written twice keeps the last value, and a list
  // is joined by commas.
  NeighborhoodModifier(parameters)
      .WriteMaxRegattaLeague(0)
      .WriteRedirectedTo("")
      .WriteRedirectedFrom("x")
      .WriteRedirectedFrom("y")
      .WriteExcludes({"11", "12"})
      .WriteRole(ClanRole::Admin)
      .WriteUseSmartSearch(false)
      .WriteNeighborhoodId(-3);
  EXPECT_EQ(parameters["maxRegattaLeague"], "1");
  EXPECT_FALSE(parameters.contains("redirectedTo"));
  EXPECT_EQ(parameters["redirectedFrom"], "y");
  EXPECT_EQ(parameters["excludes"], "11,12");
  EXPECT_EQ(parameters["role"], "admin");
  EXPECT_EQ(parameters["useSmartSearch"], "false");
  EXPECT_EQ(parameters["neighborhoodID"], "-3");
  // The league field does not hold the number passed in: 0 was written as "1" above, and 3 is
  // written as "0" over it. A second modifier on the same parameters overwrites what the first one
  // left.
  NeighborhoodModifier(parameters).WriteMaxRegattaLeague(3);
  EXPECT_EQ(parameters["maxRegattaLeague"], "0");
}

// Every test here gets a new fixture object, so each begins with a game already started and a
// player who is in no clan.
class ClansTest : public GameTest {
protected:
  ClansTest() { StartGame(); }

  // Looked up on every call instead of being kept in a member, so a test can restart the game and
  // go on using the same helpers.
  static Ref<INeighborhoodService> Clans() { return Session::Service::Get<INeighborhoodService>(); }
  static Ref<IStateModel> State() { return ProfileServiceUtility::GetModel<IStateModel>(); }
  LocalServer& Server() { return Game().Server().Server(); }

  // The first bot clan that is open, and takes a player of any level.
  int64_t OpenBotClan(bool full = false) {
    // Full means exactly 30 members, and the last comparison serves both wishes: with full false
    // it takes clans of any other size, with full true only those of 30. The answer is 0 when no
    // clan fits, so callers that depend on a clan check for it or assert that the join succeeded.
    for (const int64_t id : Server().Clans().LiveClans()) {
      const auto clan = Server().Clans().Find(id);
      const size_t members = Server().Clans().Members(id).size();
      if (clan->Settings.Access == "open" && clan->Settings.MinLevel <= 1 && (members == 30) == full) return id;
    }
    return 0;
  }

  // The logo is the number of the all-zero emblem, 0x01010101, and no minimum level is given.
  static ClanCreationData Data(std::string name) {
    return {
        .Name = std::move(name), .Description = "We farm", .Logo = 16843009, .Language = "en", .AccessType = "open"};
  }
};

// An emblem draws what its lists hold: an index that another player's client wrote outside a list is 0 there, and a
// random emblem is drawn from the parts that need no regatta cups.
TEST_F(ClansTest, EmblemsDrawWhatTheirListsHold) {
  const auto icon = Assets::Load<SceneObject>("Clans/Emblem")->Instantiate()->GetComponent<ClanIcon>();
  const auto config = Await(Global::Config::Manager::LoadNeighborhoodConfig());
  const auto& parts = *config->IconConfig();
  // All four indexes are inside their lists, so they must come back unchanged and pick the sprites
  // at those positions of the config.
  icon->Initialize({.ShapeIndex = 3, .PatternIndex = 2, .ColourIndex = 1, .SymbolIndex = 4});
  EXPECT_EQ(icon->GetLogoData(), (ClanLogo{.ShapeIndex = 3, .PatternIndex = 2, .ColourIndex = 1, .SymbolIndex = 4}));
  EXPECT_EQ(icon->Shape(), parts.Shapes()[3]);
  EXPECT_EQ(icon->Symbol(), parts.Symbols()[4]);
  EXPECT_EQ(icon->Pattern(), parts.Patterns()[2]);
  // Each index is wrong in its own way: far too large, negative, just past the list, and 254, the
  // most that a stored byte can give, since 255 minus one is 254. Every one turns to 0 by itself,
  // so the result equals the default logo.
  icon->Initialize({.ShapeIndex = 200, .PatternIndex = -1, .ColourIndex = 8, .SymbolIndex = 254});
  EXPECT_EQ(icon->GetLogoData(), ClanLogo{});
  EXPECT_EQ(icon->Shape(), parts.Shapes()[0]);

  std::set<int32_t> shapes;
  std::set<int32_t> symbols;
  // The draws have to show every free part at least once. If ten symbols come up evenly, the
  // chance that one is missing after 300 draws is about 10 * 0.9^300, less than one in a million
  // million, so the exact sets below can be compared without the test failing by chance.
  for (int draw = 0; draw < 300; ++draw) {
    const ClanLogo logo = icon->GetRandomLogo(config);
    shapes.insert(logo.ShapeIndex);
    symbols.insert(logo.SymbolIndex);
    EXPECT_LT(logo.PatternIndex, icon->PatternsCount());
    EXPECT_LT(logo.ColourIndex, icon->ColoursCount());
  }
  // Shapes from 6 on and symbols from 10 on need cups and must not turn up. The emblem editor test
  // of the create form relies on the same two limits.
  EXPECT_EQ(shapes, (std::set<int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(symbols, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(ClansTest, APlayerFoundsAClanAndTheServerAndTheStateAgree) {
  // Without a clan the service still returns a model, one that is not valid. Callers ask IsValid
  // and need not test for null.
  EXPECT_FALSE(Clans()->GetNeighborhoodModel()->IsValid());
  int created = 0;
  const auto subscription = Message::Neighborhood::Created::Subscribe([&] { ++created; });
  Await(Neighborhood::CreateNeighborhoodCommand{Data("Red Barns")}.Execute());
  // Leaves time for what the creation sets off after the command itself has finished, before the
  // three sides are compared.
  RunFor(1s);
  const auto clan = Clans()->GetNeighborhoodModel();
  ASSERT_TRUE(clan->IsValid());
  EXPECT_EQ(created, 1);
  EXPECT_EQ(State()->NeighborhoodId(), clan->Id());
  // The founder has to be the only member and the admin on the server as well, not just in the
  // client's record. The size is asserted first because the next lines read the first entry.
  const auto stored = Server().Clans().Members(clan->Id());
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].Player, State()->CurrentId());
  EXPECT_EQ(stored[0].Rank, ClanRank::Admin);

  // After a restart the service finds the player in it again.
  RestartGame();
  EXPECT_EQ(Clans()->GetNeighborhoodModel()->Id(), clan->Id());
  EXPECT_TRUE(Clans()->IsPlayerInNeighborhood());
  EXPECT_EQ(Clans()->GetNeighborhoodModel()->Name(), "Red Barns");
}

TEST_F(ClansTest, SearchesPageWithoutRepeatsAndFindByTag) {
  // At the first level only the clans that take anyone are offered.
  for (const int64_t id : Server().Clans().LiveClans()) {
    auto clan = Server().Clans().Find(id);
    clan->Settings.MinLevel = 1;
    Server().Clans().Change(id, clan->Settings);
  }
  auto found = Ref(std::make_shared<std::vector<Ref<NeighborhoodModel>>>());
  Await(Neighborhood::SearchNeighborhoodCommand("", found, {}).Execute());
  // The list passed in is the output, and each search replaces what it held: after the second
  // search it has ten entries, not twenty.
  ASSERT_EQ(found->size(), 10u);
  std::vector<std::string> seen;
  for (const auto& clan : *found) seen.push_back(std::to_string(clan->Id()));
  // The ids of the first page go along as those to leave out. That is the whole paging scheme: the
  // client names what it has seen, and no page number is sent.
  Await(Neighborhood::SearchNeighborhoodCommand("", found, seen).Execute());
  ASSERT_EQ(found->size(), 10u);
  for (const auto& clan : *found) EXPECT_EQ(std::ranges::count(seen, std::to_string(clan->Id())), 0);

  const std::string tag = found->front()->GetTag();
  // The tag is searched for without its "#". GetIdByTag reads such text as 0, yet the search has
  // to find the clan, and it alone.
  Await(Neighborhood::SearchNeighborhoodCommand(tag.substr(1), found, {}).Execute());
  ASSERT_EQ(found->size(), 1u);
  EXPECT_EQ(found->front()->GetTag(), tag);
}

TEST_F(ClansTest, JoiningQuittingAndThePenalty) {
  const int64_t open = OpenBotClan();
  ASSERT_NE(open, 0);
  int joined = 0;
  const auto subscription = Message::Neighborhood::Joined::Subscribe([&] { ++joined; });
  EXPECT_EQ(Await(Neighborhood::JoinNeighborhoodCommand{open}.Execute()), NeighborhoodJoinStatus::Success);
  EXPECT_EQ(joined, 1);
  EXPECT_EQ(State()->NeighborhoodId(), open);
  EXPECT_TRUE(Clans()->GetNeighborhoodModel()->IsValid());
  // More than one player means that the record came with the bots already in the clan, not only
  // with the one who joined.
  EXPECT_GT(Clans()->GetNeighborhoodModel()->Players().size(), 1u);

  // A refused join stores nothing, whatever the refusal.
  EXPECT_EQ(Await(Neighborhood::JoinNeighborhoodCommand{OpenBotClan(true)}.Execute()), NeighborhoodJoinStatus::Failed);
  EXPECT_EQ(State()->NeighborhoodId(), open);

  std::optional<Message::Neighborhood::Quit> quit;
  const auto quits = Message::Neighborhood::Quit::Subscribe([&](const auto& message) { quit = message; });
  Await(Neighborhood::QuitNeighborhoodCommand{}.Execute());
  EXPECT_EQ(State()->NeighborhoodId(), 0);
  ASSERT_TRUE(quit);
  // The message has to carry the clan and the role as they were before the quit. By the time it is
  // checked, the state holds 0.
  EXPECT_EQ(quit->NeighborhoodId, open);
  EXPECT_EQ(quit->Role, ClanRole::Member);
  EXPECT_EQ(State()->NeighborhoodQuitCount(), 1);
  // The answer is the time still to wait, or nothing when the player is free to join. The first
  // quit costs 10 minutes by the table, and a little of it may have passed, hence the range from 9
  // to 10.
  const auto penalty = Clans()->HasJoinPenalty();
  ASSERT_TRUE(penalty);
  EXPECT_GT(*penalty, std::chrono::minutes(9));
  EXPECT_LE(*penalty, std::chrono::minutes(10));

  // One minute past the penalty. The quit count stays at 1, so the next quit is the second one and
  // not a new first.
  RunFor(std::chrono::minutes(11));
  EXPECT_FALSE(Clans()->HasJoinPenalty());
  // A second quit within the day counts on; one after a day starts over.
  EXPECT_EQ(Await(Neighborhood::JoinNeighborhoodCommand{open}.Execute()), NeighborhoodJoinStatus::Success);
  Await(Neighborhood::QuitNeighborhoodCommand{}.Execute());
  EXPECT_EQ(State()->NeighborhoodQuitCount(), 2);
  // 25 hours pass between the two runs, more than the day after which quits are forgotten, and the
  // count is back at 0 when the game has started.
  RestartGame(std::chrono::hours(25));
  EXPECT_FALSE(Clans()->HasJoinPenalty());
  EXPECT_EQ(State()->NeighborhoodQuitCount(), 0);
}

TEST_F(ClansTest, AKickedPlayerIsBannedAndTheStartForgetsTheClan) {
  const int64_t open = OpenBotClan();
  ASSERT_EQ(Await(Neighborhood::JoinNeighborhoodCommand{open}.Execute()), NeighborhoodJoinStatus::Success);
  // The kick happens on the server alone, and the client still believes it is in the clan. The
  // restart makes it ask, and only then is the stored id cleared, while the old id keeps the clan
  // it was taken from.
  ASSERT_TRUE(Server().KickByBotLeader(open, State()->CurrentId()));
  RestartGame();
  EXPECT_EQ(State()->NeighborhoodId(), 0);
  EXPECT_EQ(State()->OldNeighborhoodId(), open);
  EXPECT_FALSE(Clans()->GetNeighborhoodModel()->IsValid());
  // Being banned has a status of its own, apart from the plain Failed of a full clan, so the
  // player can be told the reason.
  EXPECT_EQ(Await(Neighborhood::JoinNeighborhoodCommand{open}.Execute()), NeighborhoodJoinStatus::FailedBanned);
  EXPECT_EQ(State()->NeighborhoodId(), 0);
}

// A quit whose answer is lost is sent again, and the server, which let the player go at the first, answers that it
// lists no such player: that is the quit done, not a fault.
TEST_F(ClansTest, AQuitSentAgainAfterItsAnswerWasLostIsDone) {
  const int64_t open = OpenBotClan();
  ASSERT_EQ(Await(Neighborhood::JoinNeighborhoodCommand{open}.Execute()), NeighborhoodJoinStatus::Success);
  Game().Server().Fail({.What = ServerFault::Kind::DropReply, .Path = "/neighborhood/quit"});
  std::optional<Message::Neighborhood::Quit> quit;
  const auto quits = Message::Neighborhood::Quit::Subscribe([&](const auto& message) { quit = message; });
  // The command has to end as a normal quit would: the message goes out, the stored id is cleared
  // and the model is no longer valid.
  Await(Neighborhood::QuitNeighborhoodCommand{}.Execute());
  EXPECT_TRUE(quit);
  EXPECT_EQ(State()->NeighborhoodId(), 0);
  EXPECT_FALSE(Clans()->GetNeighborhoodModel()->IsValid());
}

TEST_F(ClansTest, WithTheClanServerDownTheStartGoesOnAndAsksAgain) {
  const int64_t open = OpenBotClan();
  ASSERT_EQ(Await(Neighborhood::JoinNeighborhoodCommand{open}.Execute()), NeighborhoodJoinStatus::Success);
  StopGame();
  // The start is taken in two steps because the fault has to be in place before the launch asks
  // for the clan. It is set on the transport of the game that BeginGame has just made, so it
  // cannot come earlier either.
  BeginGame();
  Game().Server().Fail({.What = ServerFault::Kind::Status500, .Path = "/neighborhood/", .Count = ServerFault::Always});
  RunUntilLaunched();
  // The failing requests are expected to report errors, which are taken here.
  TakeErrors();
  EXPECT_FALSE(Clans()->GetNeighborhoodModel()->IsValid());
  EXPECT_EQ(State()->NeighborhoodId(), open);  // A broken reply changes nothing that is stored.

  Game().Server().ClearFaults();
  // No command is sent. The service has to ask again by itself within these 20 seconds, and then
  // the stored id leads it back to the same clan.
  RunFor(20s);
  EXPECT_EQ(Clans()->GetNeighborhoodModel()->Id(), open);
  EXPECT_EQ(State()->NeighborhoodId(), open);
}

TEST_F(ClansTest, AStoredClanThatNoLongerListsThePlayerIsForgotten) {
  const int64_t open = OpenBotClan();
  ASSERT_EQ(Await(Neighborhood::JoinNeighborhoodCommand{open}.Execute()), NeighborhoodJoinStatus::Success);
  // The first request is the counterpart of the second: while the server lists the player, asking
  // changes nothing. After the kick the same request clears the clan, this time without a restart.
  Await(Neighborhood::RequestUserNeighborhoodCommand{}.Execute());
  EXPECT_EQ(State()->NeighborhoodId(), open);

  ASSERT_TRUE(Server().KickByBotLeader(open, State()->CurrentId()));
  Await(Neighborhood::RequestUserNeighborhoodCommand{}.Execute());
  EXPECT_EQ(State()->NeighborhoodId(), 0);
  EXPECT_FALSE(Clans()->GetNeighborhoodModel()->IsValid());
}

// The clan may list the player under an account that was since moved to the one he plays: its record leads to him.
TEST_F(ClansTest, AClanListingAnAccountMovedToThePlayerKeepsHim) {
  const int64_t open = OpenBotClan();
  ASSERT_EQ(Await(Neighborhood::JoinNeighborhoodCommand{open}.Execute()), NeighborhoodJoinStatus::Success);
  const std::string me = State()->CurrentId();
  Server().States().Save("state", "an:before",
                         {.Document = Json::Object({{"_id", "an:before"}, {"redirectedTo", me}})});
  // Puts the old account in the player's place, so that the server's list no longer holds the
  // current id at all. Only the redirect saved above connects the two, and a check that compared
  // ids alone would drop the clan.
  Server().Clans().Leave(open, me);
  Server().Clans().Join(open, {.Player = "an:before", .Level = 1});

  EXPECT_TRUE(Await(Clans()->RequestStateNeighborhood(open)));
  EXPECT_EQ(State()->NeighborhoodId(), open);
  EXPECT_EQ(Clans()->GetNeighborhoodModel()->Id(), open);
}

TEST_F(ClansTest, ThePenaltyTableOfTheStarterPack) {
  const auto config = Await(Global::Config::Manager::LoadNeighborhoodConfig());
  // The pairs are quit count and minutes. The penalty does not simply grow: the third quit costs
  // 60 minutes, the fourth only 20, the sixth 60 again. Code must read the table and not work the
  // value out from the count.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 10}, {2, 10}, {3, 60}, {4, 20}, {6, 60}};
  for (const auto& [count, minutes] : cases) EXPECT_EQ(config->GetPenaltyMinutes(count), minutes) << count;
  EXPECT_EQ(config->SearchLimit(), 10);
  // Shape 6 is the first that has to be won, with two cups, and shape 0 is free. The editor tests
  // below count on this.
  EXPECT_EQ(config->GetCupsCountForShapes(6), 2u);
  EXPECT_EQ(config->GetCupsCountForShapes(0), 0u);
  EXPECT_EQ(config->IsHaveRewardsForCups(3).Kind, "icons");
  EXPECT_EQ(config->CreateClanLanguage("de").Index, 1);

  // At level 1 a crop asks for twice the level over its price, a product for the level over its price; at least 1.
  const auto wheat = Await(TryLoadConsumableConfigCommand<ItemConsumableConfig>("wheat").Execute());
  const auto cake = Await(TryLoadConsumableConfigCommand<ItemConsumableConfig>("carrot_cake").Execute());
  // At level 1 wheat gives 2 * 1 over its price, and the result is 2. For the cake, 1 over any
  // whole price is 1 or less, so the lower limit of 1 decides the answer.
  EXPECT_EQ(Await(NeighborhoodRequests::LoadMaximumRequestConsumablesAmount(wheat)), 2);
  EXPECT_EQ(Await(NeighborhoodRequests::LoadMaximumRequestConsumablesAmount(cake)), 1);
}

TEST_F(ClansTest, EveryClanMessageIsReportedWithItsFields) {
  using namespace Message::Neighborhood;
  const auto clan =
      NeighborhoodModel::FromJson(Json::Parse(R"({"_id": 7, "name": "Barns", "access": "request", "logo": 5})"));
  const auto wheat = Await(TryLoadConsumableConfigCommand<ItemConsumableConfig>("wheat").Execute());
  // The messages go out straight on the bus, and no clan is joined. Their order matters, because
  // the checks below find each event by its position.
  AcceptedJoin::Publish(7, "an:b");
  ConsumableRequest::Publish(7, "wheat");
  Created::Publish(clan);
  FinishedHelp::Publish(7, wheat, 4, 5);
  Joined::Publish(7);
  Kicked::Publish(7, "an:b");
  Quit::Publish(7, ClanRole::Admin, 4);
  Searched::Publish("barn");
  RoleSet::Publish(7, ClanRole::Elder, "an:b");
  Updated::Publish(clan);
  Visited::Publish(7, "an:b");
  ConsumablesGet::Publish(7, wheat, 2, 5);
  ConsumablesGive::Publish(7, wheat, 1, 5);
  // Gives the analytics time to reach the server, since the events are read from its intake and
  // not from the client.
  RunFor(20s);

  std::vector<Json> events;
  // Other kinds of events arrive at the same intake. Keeping those of this one type makes the
  // positions match the 13 messages published above, from 0 to 12.
  for (const AnalyticsRecord& record : Server().Analytics().Records(AnalyticsServer::Intake))
    if (record.Event["type"] == Json("neighborhood")) events.push_back(record.Event);
  ASSERT_EQ(events.size(), 13u);
  // Compares just the fields that are named, so an event may hold more. Events 5 and 9, the kick
  // and the update, are checked by the count alone.
  const auto has = [&](size_t index, std::initializer_list<JsonMember> members) {
    for (const JsonMember& member : members)
      EXPECT_EQ(events[index][member.Key], member.Value) << index << " " << member.Key;
  };
  has(0, {{"subtype", "accepted_join"}, {"neighborhoodID", 7}, {"playerID", "an:b"}});
  has(1, {{"subtype", "consumables_request"}, {"consumable", "wheat"}});
  has(2, {{"subtype", "created"},
          {"neighborhood_logo", 5},
          {"neighborhood_type", "request"},
          {"neighborhood_minLevel", 0}});
  // The message was published with 4 and 5, and the report says 5 in both fields. The get and give
  // events further down report the first of their two numbers instead.
  has(3, {{"subtype", "finish_help"}, {"amount", 5}, {"requestedAmount", 5}, {"consumable", "wheat"}});
  has(4, {{"subtype", "join"}, {"neighborhoodID", 7}});
  has(6, {{"subtype", "quit"}, {"role", "admin"}, {"membersLeft", 4}});
  has(7, {{"subtype", "search"}, {"searchString", "barn"}});
  // A search belongs to no clan, so the field has to be absent, not 0.
  EXPECT_FALSE(events[7].Contains("neighborhoodID"));
  has(8, {{"subtype", "set_role"}, {"role", "elder"}, {"playerID", "an:b"}});
  has(10, {{"subtype", "user_neighborhood_popup_opened"}});
  has(11, {{"subtype", "consumables_get"}, {"amount", 2}});
  has(12, {{"subtype", "consumables_give"}, {"amount", 1}});
}

TEST_F(ClansTest, ThePeopleProxyTellsTheClanWithItsMembers) {
  const auto proxy = New<PeopleProxy>();
  std::vector<std::pair<int64_t, size_t>> told;
  const auto subscription = proxy->NeighborhoodChangedEvent.Subscribe(
      [&](const Ref<NeighborhoodModel>& clan, const std::vector<Ref<IPlayer>>& members) {
        told.emplace_back(clan->Id(), members.size());
      });
  const int64_t open = OpenBotClan();
  ASSERT_EQ(Await(Neighborhood::JoinNeighborhoodCommand{open}.Execute()), NeighborhoodJoinStatus::Success);
  // The proxy may tell of the change some time after the join has finished. Waiting also makes
  // sure that the list has an entry before back() reads it.
  RunUntil([&] { return !told.empty(); });
  EXPECT_EQ(told.back().first, open);
  EXPECT_EQ(told.back().second, Clans()->GetNeighborhoodModel()->Players().size());
  EXPECT_GT(told.back().second, 1u);

  // One refresh at a time; it tells the record as it is after the request.
  told.clear();
  // The first refresh is started but not awaited, so it is still under way when the second is
  // asked for. The second answers false at once and does not queue, while the first goes on and
  // ends with true.
  const Task<bool> first = proxy->UpdateNeighborhoodState();
  EXPECT_FALSE(Await(proxy->UpdateNeighborhoodState()));
  EXPECT_TRUE(Await(first));
  RunUntil([&] { return !told.empty(); });
  EXPECT_EQ(told.back().first, open);

  told.clear();
  Await(Neighborhood::QuitNeighborhoodCommand{}.Execute());
  // There is no waiting here: the quit has to be told by the time its command is done. Leaving is
  // told as clan 0 with no members, not as silence.
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), (std::pair<int64_t, size_t>{0, 0}));
  EXPECT_TRUE(proxy->GetPlayerId().Equals(State()->CurrentId()));
  proxy->Dispose();
}

// Testers' tools: a leader dissolves the clan, kicking every member first; smart search is switched on and off again.
TEST_F(ClansTest, ALeaderRemovesTheClanAndSmartSearchSwitches) {
  Await(Neighborhood::CreateNeighborhoodCommand{Data("Red Barns")}.Execute());
  const int64_t id = Clans()->GetNeighborhoodModel()->Id();
  // Lets the server's bots take their turn three times, so that some of them join the new clan.
  // The request that follows brings them into the client's record, from which the removal can know
  // whom to kick.
  for (int act = 0; act < 3; ++act) Server().ActBotsNow();
  Await(Neighborhood::RequestUserNeighborhoodCommand{}.Execute());
  std::vector<std::string> bots;
  // The names are collected before the removal, because afterwards the clan's member list can no
  // longer be relied on to give them.
  for (const ClanMember& member : Server().Clans().Members(id))
    if (member.IsBot) bots.push_back(member.Player);
  ASSERT_FALSE(bots.empty());
  Await(Clans()->RemoveClan());
  RunFor(2s);
  // A dissolved clan can still be found in the store, marked as removed. The ban on each bot is
  // the trace that it was kicked and did not just vanish with the clan.
  EXPECT_TRUE(Server().Clans().Find(id)->IsRemoved);
  for (const std::string& bot : bots) EXPECT_TRUE(Server().Clans().IsBanned(id, bot)) << bot;

  std::vector<std::string> forms;
  // Watches the raw request bodies, since the switch shows in what is sent and not in what comes
  // back. The subscription is held in a variable so that it lasts through both searches.
  const Subscription watch = Game().Server().OnRequest.Subscribe([&](const WebRequest& request) {
    if (request.Url.ends_with("/neighborhood/search")) forms.push_back(request.Body);
  });
  auto found = Ref(std::make_shared<std::vector<Ref<NeighborhoodModel>>>());
  // The switch flips a flag. It starts off, so the first search sends true and the second, after
  // another flip, sends false.
  Clans()->SwitchSmartSearch();
  Await(Neighborhood::SearchNeighborhoodCommand("", found, {}).Execute());
  Clans()->SwitchSmartSearch();
  Await(Neighborhood::SearchNeighborhoodCommand("", found, {}).Execute());
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_TRUE(forms[0].contains("useSmartSearch=true")) << forms[0];
  EXPECT_TRUE(forms[1].contains("useSmartSearch=false")) << forms[1];
}

// The clan service reads the rules that its own template names, not the game's: here rules whose first quit keeps
// the player out for ten hours.
TEST_F(ClansTest, TheServiceKeepsTheRulesItsTemplateNames) {
  std::string rules = ReadFile("content/social/clans/Clans/Neighborhood.json").value();
  const std::string tenMinutes = "\"Minutes\": 10\n";
  // Only the first match is changed, which is the entry for the first quit. The search text ends
  // with the line break so that it cannot match a longer number such as 100. If the rules file no
  // longer holds the text, replace throws for the position npos and the test stops here.
  rules.replace(rules.find(tenMinutes), tenMinutes.size(), "\"Minutes\": 600\n");
  SetContent("test/Clans/StrictNeighborhood.json", rules);
  std::string launch = ReadFile("content/core/Process/Launch.json").value();
  const std::string named = R"("_neighborhoodConfigReference": "Clans/Neighborhood")";
  launch.replace(launch.find(named), named.size(), R"("_neighborhoodConfigReference": "Clans/StrictNeighborhood")");
  SetContent("core/Process/Launch.json", launch);
  // The changed launch file is read at a start, so the game has to be restarted before the new
  // rules count.
  RestartGame();

  const int64_t open = OpenBotClan();
  ASSERT_EQ(Await(Neighborhood::JoinNeighborhoodCommand{open}.Execute()), NeighborhoodJoinStatus::Success);
  Await(Neighborhood::QuitNeighborhoodCommand{}.Execute());
  const auto penalty = Clans()->HasJoinPenalty();
  ASSERT_TRUE(penalty);
  // 600 minutes are ten hours. More than nine cannot come from the normal table, whose tested
  // entries end at 60 minutes.
  EXPECT_GT(*penalty, std::chrono::hours(9));
}

TEST_F(ClansTest, TheProfileTabNamesTheClanAsItStands) {
  Player::Tap("TownScreen/Experience");
  Player::Expect("\"No clan yet\"");
  Player::Tap("Close");
  // The name looks like markup with a placeholder in it. It has to appear letter for letter,
  // because names are written by players and must not be formatted or filled in.
  Await(Neighborhood::CreateNeighborhoodCommand{Data("<b>{level}</b>")}.Execute());
  Player::Tap("TownScreen/Experience");
  Player::Expect("\"<b>{level}</b>\"");
  Player::ExpectNo("\"No clan yet\"");
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// A level-7 farm with its clan house built.
class ClanHouseTest : public ProfileTest {
protected:
  // Level 7 is what the join tests measure against, with clans that ask for 8 and for 7. The
  // placed building is the one tapped later as "item:clan_house".
  ClanHouseTest() {
    StartWithState(R"({"firstName": "Marina", "locations": {"town": {"state": "started", "location_items":
        {"9001": {"uid": "clan_house", "col": 24, "row": 26, "state": "idle"}}}}, "consumables": {"level": 7},
        "quests": {"closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish",
                              "fill_order", "join_clan"], "lastClosed": "fill_order"},
        "persistentData": {"welcome_heard": "yes"}})");
    RunFor(2s);
  }

  // Not the service, as the helper of the same name in ClansTest, but the server itself.
  // Clans().Clans() is therefore its clan store, and what is done there happens behind the
  // client's back.
  LocalServer& Clans() { return Server().Server(); }
  // Publishes what another screen would on a tap, then gives the popup three seconds to load the
  // clan and open.
  void Clicked(int64_t clan, bool hideButtons) {
    Message::Neighborhood::NeighborhoodEmblemClicked::Publish(clan, hideButtons);
    RunFor(3s);
  }
};

// Another screen's tap on a clan's emblem shows the clan, with or without the way in; a clan that is gone says so,
// and one whose own name holds the server's word for that is shown as any other.
TEST_F(ClanHouseTest, AnEmblemTappedElsewhereShowsTheClan) {
  // The clan is founded in the store by another player, so no command runs and the player stays
  // outside it.
  const int64_t open =
      Clans().Clans().Found({.Name = "no neighborhood here", .Description = "no neighborhood"},
                            DateTime::SystemNow().UnixMilliseconds(), {.Player = "an:ann", .Level = 9});
  Clicked(open, false);
  Player::Expect("\"no neighborhood here\"");
  Player::Expect("ClanInfoPopupModel/Join");
  Player::ExpectNo("ClanInfoPopupModel/Request");
  Player::Expect("ClanInfoPopupModel/Back");
  Player::Tap("ClanInfoPopupModel/Back");
  Player::ExpectNo("ClanInfoPopupModel");

  // From a leaderboard: the clan alone.
  Clicked(open, true);
  Player::Expect("\"no neighborhood here\"");
  for (const char* button : {"Join", "Request", "Back"}) Player::ExpectNo(std::string("ClanInfoPopupModel/") + button);
  Player::Tap("ClanInfoPopupModel/Close");

  // No clan has this id. The player gets the notice alone, without an empty popup behind it.
  Clicked(987654321, false);
  Player::Expect("\"This clan no longer exists.\"");
  Player::ExpectNo("ClanInfoPopupModel");
}

// Join checks room and level first, each with its alert, whose OK closes the popup; the level itself passes.
TEST_F(ClanHouseTest, TheInfoPopupChecksRoomAndLevelBeforeAJoin) {
  const int64_t now = DateTime::SystemNow().UnixMilliseconds();
  // One level above the farm's 7, the nearest value that has to refuse.
  const int64_t high =
      Clans().Clans().Found({.Name = "High Tide", .MinLevel = 8}, now, {.Player = "an:ann", .Level = 9});
  Clicked(high, false);
  Player::Tap("ClanInfoPopupModel/Join");
  Player::Expect("\"You need level 8 to join High Tide.\"");
  Player::Tap("Ok");
  Player::ExpectNo("ClanInfoPopupModel");
  EXPECT_EQ(Model<IStateModel>()->NeighborhoodId(), 0);

  // Any clan with no room will do, and the loop keeps the last one found. The clans that come with
  // the server hold at least one, as the assertion demands.
  int64_t full = 0;
  for (const int64_t id : Clans().Clans().LiveClans())
    if (Clans().Clans().Members(id).size() == ClanStore::MembersLimit) full = id;
  ASSERT_NE(full, 0);
  Clicked(full, false);
  Player::Tap("ClanInfoPopupModel/Join");
  Player::Expect("\"This clan is full.\"");
  Player::Tap("Ok");
  EXPECT_EQ(Model<IStateModel>()->NeighborhoodId(), 0);

  // The limit equals the player's level, so this join shows that the check lets an equal level
  // through. The id is read after three seconds, when the join has been answered.
  const int64_t even =
      Clans().Clans().Found({.Name = "Even Keel", .MinLevel = 7}, now, {.Player = "an:cy", .Level = 9});
  Clicked(even, false);
  Player::Tap("ClanInfoPopupModel/Join");
  RunFor(3s);
  EXPECT_EQ(Model<IStateModel>()->NeighborhoodId(), even);
}

// Opening the player's own clan draws its members as the server has them now, and the people bar's clan tab takes
// them from there: a newcomer shows without waiting for a clan change. Another clan's members are nobody's neighbours.
TEST_F(ClanHouseTest, TheOwnClansDrawnMembersRefreshThePeopleBar) {
  const auto proxy = New<PeopleProxy>();
  std::vector<std::pair<int64_t, size_t>> told;
  const auto subscription = proxy->NeighborhoodChangedEvent.Subscribe(
      [&](const Ref<NeighborhoodModel>& clan, const std::vector<Ref<IPlayer>>& members) {
        told.emplace_back(clan ? clan->Id() : 0, members.size());
      });
  const int64_t own = OpenBotClan();
  ASSERT_EQ(Await(Neighborhood::JoinNeighborhoodCommand{own}.Execute()), NeighborhoodJoinStatus::Success);
  RunUntil([&] { return !told.empty(); });
  // The size before the newcomer comes in. The later check compares with it and not with a fixed
  // number, because the bot clan's size is not known here.
  const size_t members = told.back().second;

  Clans().States().Save(
      "state", "an:newcomer",
      {.Document = Json::Object(
           {{"_id", "an:newcomer"}, {"firstName", "Nell"}, {"consumables", Json::Object({{"level", 5}})}})});
  Clans().Clans().Join(own, {.Player = "an:newcomer", .Level = 5});
  // Forgets what the join told, so that whatever is found next can only come from opening the
  // popup.
  told.clear();
  Clicked(own, true);
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), (std::pair<int64_t, size_t>{own, members + 1}));
  Player::Tap("ClanInfoPopupModel/Close");

  const int64_t other = Clans().Clans().Found({.Name = "Far Shore"}, DateTime::SystemNow().UnixMilliseconds(),
                                              {.Player = "an:ann", .Level = 9});
  // Emptied again, so that a single report for the foreign clan would be seen. The clan's name is
  // expected first, to be sure that its popup has really opened.
  told.clear();
  Clicked(other, true);
  Player::Expect("\"Far Shore\"");
  EXPECT_TRUE(told.empty());
  proxy->Dispose();
}

// The clan popup that stands follows a change of the player's clan: kicked while the clan's own popup is open, the
// player finds the popup of a player without a clan; let into another clan meanwhile, its popup. A popup the player
// closed stays closed.
TEST_F(ClanHouseTest, AnOpenClanPopupFollowsTheClanChanging) {
  const auto clans = Session::Service::Get<INeighborhoodService>();
  const std::string player(Model<IStateModel>()->CurrentId());
  const int64_t own = OpenBotClan();
  ASSERT_EQ(Await(Neighborhood::JoinNeighborhoodCommand{own}.Execute()), NeighborhoodJoinStatus::Success);
  Player::Tap("item:clan_house");
  Player::Expect("NeighborhoodViewPopupModel");

  // The kick names the clan, the player and the member who does it, here the first in the list.
  // The client learns of it by the request on the next line, whose false means that the player is
  // not in that clan.
  Clans().Clans().Kick(own, player, Clans().Clans().Members(own).front().Player);
  EXPECT_FALSE(Await(clans->RequestStateNeighborhood(own)));
  Player::Expect("NeighborhoodCreatePopupModel");
  Player::ExpectNo("NeighborhoodViewPopupModel");

  const int64_t other = Clans().Clans().Found({.Name = "Far Shore"}, DateTime::SystemNow().UnixMilliseconds(),
                                              {.Player = "an:ann", .Level = 9});
  // The store adds the player directly, and the request then makes the client take over the new
  // clan. The popup for players without a clan has to give way to that of "Far Shore".
  Clans().Clans().Join(other, {.Player = player, .Level = 7});
  EXPECT_TRUE(Await(clans->RequestStateNeighborhood(other)));
  Player::Expect("NeighborhoodViewPopupModel");
  Player::Expect("\"Far Shore\"");
  Player::ExpectNo("NeighborhoodCreatePopupModel");

  Player::Tap("NeighborhoodViewPopupModel/Close");
  Player::ExpectNo("NeighborhoodViewPopupModel");
  // The same kind of change as before, but with no popup standing. Three seconds pass so that one
  // that opened late would be noticed too.
  Await(Neighborhood::QuitNeighborhoodCommand{}.Execute());
  RunFor(3s);
  Player::ExpectNo("NeighborhoodCreatePopupModel");
  Player::ExpectNo("NeighborhoodViewPopupModel");
}

// Steps the editor's shapes until one shows its lock, as a player looks for the one they want.
void StepShapesUntilLocked() {
  // The lock is looked for before each tap, so nothing is tapped if the current shape is locked
  // already. From shape 0, two cups take seven taps to reach shape 7, and no cups take six to
  // reach shape 6. The limit of eight ends the loop if no lock ever shows, and the Expect after it
  // then fails.
  for (int step = 0; step < 8 && !LookFor("IconChangePopupModel/Editor/Shape/Lock").IsVisible; ++step)
    Player::Tap("IconChangePopupModel/Editor/Shape/Next");
  Player::Expect("IconChangePopupModel/Editor/Shape/Lock");
}

// The parts that regatta cups unlock: a shape that needs as many cups as the clan has won is free, one that needs more
// shows its lock with the cups against those needed, and only a free emblem comes back to the form and the server.
TEST_F(ClanHouseTest, TheEmblemEditorCountsTheClansFirstPlaces) {
  Await(Neighborhood::CreateNeighborhoodCommand{
      {.Name = "Reef", .Logo = 16843009, .Language = "en", .AccessType = "open"}}
            .Execute());
  const int64_t clan = Model<IStateModel>()->NeighborhoodId();
  // Two first places and a second: two cups.
  Clans().Clans().SetRegatta(clan, Json::Parse(R"({"regattaPlaces": {"1700000000000": 1, "1700600000000": 2,
                                                   "1701200000000": 1}})"));
  Player::Tap("item:clan_house");
  Player::Tap("NeighborhoodViewPopupModel/Info/Buttons/Edit");
  Player::Tap("ClanEditPopupModel/Form/Emblem/Edit");
  Player::Expect("IconChangePopupModel");
  Player::ExpectNo("ClanEditPopupModel");

  // Shape 6 needs two cups and is free; the first to lock is shape 7, which needs five.
  StepShapesUntilLocked();
  Player::Tap("IconChangePopupModel/Editor/Shape/Lock");
  Player::Expect("\"2/5\"");
  Player::Tap("IconChangePopupModel/Editor/Shape/Lock");
  Player::Expect("IconChangePopupModel/Editor/PreviewBox/Unavailable");
  Player::Tap("IconChangePopupModel/Editor/DoneLocked");
  Player::Expect("\"Win regatta cups to unlock this part.\"");
  // One step back leads from shape 7 to shape 6, which needs exactly the two cups the clan has.
  // The lock and the locked form of the button go together.
  Player::Tap("IconChangePopupModel/Editor/Shape/Prev");
  Player::ExpectNo("IconChangePopupModel/Editor/Shape/Lock");
  Player::ExpectNo("IconChangePopupModel/Editor/DoneLocked");
  Player::Tap("IconChangePopupModel/Editor/Colours/C6");
  Player::Tap("IconChangePopupModel/Editor/Done");
  Player::Expect("ClanEditPopupModel");
  Player::Expect("\"Reef\"");
  Player::Tap("ClanEditPopupModel/Form/Save");
  Player::Expect("NeighborhoodViewPopupModel");
  // Read from the server's store, so the emblem is checked after its whole way: editor, form,
  // request. The colour buttons are numbered from one, so C6 is index 5.
  const ClanLogo logo = ClanLogo::Decode(static_cast<uint32_t>(Clans().Clans().Find(clan)->Settings.Logo));
  EXPECT_EQ(logo.ShapeIndex, 6);
  EXPECT_EQ(logo.ColourIndex, 5);
}

// Without a clan there are no cups: every part that needs some is locked, with 0 against its need. Back keeps the
// emblem and what was typed; a random emblem is of free parts and lifts the locks.
TEST_F(ClanHouseTest, TheCreateFormKeepsItsFieldsOverTheEmblemEditor) {
  SetCount("coin", 600);
  Player::Tap("item:clan_house");
  Player::Tap("NeighborhoodCreatePopupModel/Tabs/CreateTab");
  Player::Tap("NeighborhoodCreatePopupModel/CreateContent/Name");
  // Two letters are too few and the button stays in its "NotYet" form; the four of "Reef" are
  // enough.
  Player::Type("Re");
  Player::Expect("NeighborhoodCreatePopupModel/CreateContent/NotYet");
  Player::Type("ef");
  Player::Expect("NeighborhoodCreatePopupModel/CreateContent/Create");
  Player::Tap("NeighborhoodCreatePopupModel/CreateContent/Description");
  // Two spaces are typed in a row, and the form shows and sends the text without either of them.
  Player::Type("Sandy  shores");
  Player::Tap("NeighborhoodCreatePopupModel/CreateContent/Language/Next");
  Player::Expect("\"German\"");
  Player::Tap("NeighborhoodCreatePopupModel/CreateContent/Emblem/Edit");
  StepShapesUntilLocked();
  Player::Tap("IconChangePopupModel/Editor/Shape/Lock");
  // The first locked shape without cups is 6, hence a need of 2. A clan with two cups gets past it
  // and stops at 7.
  Player::Expect("\"0/2\"");
  Player::Tap("IconChangePopupModel/Editor/Back");
  Player::Expect("NeighborhoodCreatePopupModel/CreateContent/Create");
  Player::Expect("\"Reef\"");
  Player::Expect("\"Sandyshores\"");
  Player::Expect("\"German\"");

  Player::Tap("NeighborhoodCreatePopupModel/CreateContent/Emblem/Edit");
  // Back did not keep the locked shape, so the editor opens on the old emblem and has to be
  // stepped to a lock again. From there the random emblem has to clear it.
  StepShapesUntilLocked();
  Player::Tap("IconChangePopupModel/Editor/Random");
  Player::ExpectNo("IconChangePopupModel/Editor/Shape/Lock");
  Player::ExpectNo("IconChangePopupModel/Editor/DoneLocked");
  Player::Tap("IconChangePopupModel/Editor/Done");
  Player::Tap("NeighborhoodCreatePopupModel/CreateContent/Create");
  Player::Expect("NeighborhoodViewPopupModel");
  const auto founded = Clans().Clans().Find(Model<IStateModel>()->NeighborhoodId());
  ASSERT_TRUE(founded);
  EXPECT_EQ(founded->Settings.Name, "Reef");
  EXPECT_EQ(founded->Settings.Description, "Sandyshores");
  EXPECT_EQ(founded->Settings.Language, "de");
  const ClanLogo logo = ClanLogo::Decode(static_cast<uint32_t>(founded->Settings.Logo));
  // The same limits as for the random emblem of the icon itself: shapes below 6 and symbols below
  // 10 need no cups.
  EXPECT_LT(logo.ShapeIndex, 6);
  EXPECT_LT(logo.SymbolIndex, 10);
  // Founding costs 500 of the 600 coins set at the start.
  EXPECT_EQ(Count("coin"), 100);
}

// A founding that the clan server refuses costs nothing in the end: the price is spent, then spent back as its
// negative, and the form stays for another try.
TEST_F(ClanHouseTest, AFoundingTheServerRefusesGivesThePriceBack) {
  SetCount("coin", 600);
  std::vector<std::pair<std::string, int>> spent;
  // Records every spending message in order. The final count alone could not tell a price that was
  // returned from one that was never taken.
  const Subscription spending =
      Message::Other::SpentConsumables::Subscribe([&spent](const Message::Other::SpentConsumables& message) {
        for (const auto& entry : message.Consumables) spent.emplace_back(entry.Config->Uid(), entry.Count);
      });
  Player::Tap("item:clan_house");
  Player::Tap("NeighborhoodCreatePopupModel/Tabs/CreateTab");
  Player::Tap("NeighborhoodCreatePopupModel/CreateContent/Name");
  Player::Type("Reef");
  // The refusal is a ready-made reply with status 400, given to every attempt, so that trying
  // again cannot get the clan founded after all.
  Server().Fail(ServerFault{.What = ServerFault::Kind::Reply,
                            .Path = "/neighborhood/create",
                            .Count = ServerFault::Always,
                            .Body = R"({"error": "name_taken"})",
                            .Status = 400});
  Player::Tap("NeighborhoodCreatePopupModel/CreateContent/Create");
  // The server cannot be reached, the player is told so once, and the founding ends there.
  Player::Tap("AlertMessageModel/Body/ButtonRow/Ok");
  RunFor(3s);
  TakeErrors("The clan was not founded");
  TakeErrors("neighborhood/create");
  // First 500 for the price, then -500 for its return, so the balance ends at the 600 it began
  // with.
  EXPECT_EQ(spent, (std::vector<std::pair<std::string, int>>{{"coin", 500}, {"coin", -500}}));
  EXPECT_EQ(Count("coin"), 600);
  Player::Expect("NeighborhoodCreatePopupModel/CreateContent/Create");
  EXPECT_FALSE(Model<IStateModel>()->NeighborhoodId());
}

// While a clan's members load, a wheel turns where their lines will stand; it goes once they are drawn.
TEST_F(ClanHouseTest, AWheelTurnsWhileTheMembersLoad) {
  Player::Tap("item:clan_house");
  // The clan lines have to be there before the fault is set, so that the delay holds back the
  // members alone and not the list of clans.
  Player::Expect("NeighborhoodCreatePopupModel/SearchContent/Clans/Viewport/Items/ClanLine");
  Server().Fail(ServerFault{.What = ServerFault::Kind::Delay,
                            .Path = "/adapters/get-vars-multi",
                            .Count = ServerFault::Always,
                            .Duration = 8s});
  Player::Tap("NeighborhoodCreatePopupModel/SearchContent/Clans/Viewport/Items/ClanLine");
  Player::Expect("ClanInfoPopupModel");
  // Two seconds are well inside the eight of the delay. The further ten bring it to twelve, when
  // the reply has come and the lines have taken the wheel's place.
  RunFor(2s);
  Player::Expect("ClanInfoPopupModel/Info/Members/Wheel");
  Player::ExpectNo("ClanInfoPopupModel/Info/Members/Viewport/Items/MemberLine");
  RunFor(10s);
  Player::Expect("ClanInfoPopupModel/Info/Members/Viewport/Items/MemberLine");
  Player::ExpectNo("ClanInfoPopupModel/Info/Members/Wheel");
}

// A search shows a turning wheel, and holds its button, until its clans have come.
TEST_F(ClanHouseTest, AWheelTurnsWhileASearchIsOnItsWay) {
  // Set before the popup opens, because opening it starts a search without any tap on the button.
  Server().Fail(ServerFault{
      .What = ServerFault::Kind::Delay, .Path = "/neighborhood/search", .Count = ServerFault::Always, .Duration = 8s});
  Player::Tap("item:clan_house");
  RunFor(2s);
  Player::Expect("NeighborhoodCreatePopupModel/SearchContent/Clans/Wheel");
  Player::ExpectNo("NeighborhoodCreatePopupModel/SearchContent/Clans/Viewport/Items/ClanLine");
  // Searches the scene anew at each call, by the names of the button and of its parent together.
  // It gives an empty Ref when there is none, which is why the assertion comes before the first
  // use.
  const auto searchButton = [] {
    for (const auto& button : Scene::FindAll<Button>())
      if (button->Owner()->Name() == "Search" && button->Owner()->Parent()->Name() == "SearchContent") return button;
    return Ref<Button>();
  };
  ASSERT_TRUE(searchButton());
  // While the search is on its way the button is drawn but takes no taps, so a second search
  // cannot be started over the first. It works again once the clans have come.
  EXPECT_FALSE(searchButton()->IsInteractable());
  RunFor(10s);
  Player::Expect("NeighborhoodCreatePopupModel/SearchContent/Clans/Viewport/Items/ClanLine");
  Player::ExpectNo("NeighborhoodCreatePopupModel/SearchContent/Clans/Wheel");
  EXPECT_TRUE(searchButton()->IsInteractable());
}

}  // namespace
}  // namespace Tidewell
