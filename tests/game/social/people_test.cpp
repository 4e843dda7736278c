/*
 * Runs the game against a local server and checks how other players' records are looked up,
 * batched, cached and redirected, and how a visit to another farm opens and ends at home. Most
 * tests save farm documents in the server's "state" table, ask the people service or run a
 * command, and let game time pass until the answer is there. Requests are watched through the
 * server's OnRequest event, so a test can tell a cached answer from a fetched one. Faults are set
 * before the request they should strike, and they affect later requests until they are used up or
 * cleared.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>

#include "app/local_server_transport.h"
#include "base/bytes/files.h"
#include "base/json/json.h"
#include "base/object/live_objects.h"
#include "engine/assets/assets.h"
#include "engine/render/sprite.h"
#include "game/core/global/global.h"
#include "game/core/messages/other_messages.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/economy/animals/yard_view.h"
#include "game/location/grid/cell_masks.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/decorators/player_state_decorator.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/network/players/player_commands.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/service/model_sources.h"
#include "game/profile/state/state_model.h"
#include "game/social/account/facebook_service.h"
#include "game/social/people/done_player.h"
#include "game/social/people/i_people_service.h"
#include "game/social/people/player_extensions.h"
#include "game/social/people/visit_friend_commands.h"
#include "server/http/http_message.h"
#include "server/local_server.h"
#include "server/state/bot_farms.h"
#include "server/state/state_store.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {

// A logged-in account of the social network, whose names and pictures the test chooses.
class StandInFacebookService final : public BaseService, public IFacebookService {
public:
  bool IsUserLoggedIn() const override { return true; }
  std::string UserId() const override { return "1"; }
  Task<std::string> LoadUserName(std::string userId) override {
    // An id without an entry fails instead of giving an empty name. It plays an account that the
    // network does not know, as "103" does below.
    if (!Names.contains(userId)) throw Error("No such account");
    co_return Names.at(userId);
  }
  Task<Ref<Sprite>> LoadAvatar(std::string userId) override {
    if (!Names.contains(userId)) throw Error("No such account");
    co_return Assets::Load<Sprite>("emoji:🦊");
  }
  Task<bool> Login() override { co_return true; }
  Task<std::vector<std::string>> LoadFriends(CancellationToken) override { co_return std::vector<std::string>(); }
  Task<> InviteFriends() override { co_return; }
  void Logout() override {}
  void ClearCachedToken() override {}

  // Static, because the launch list creates the service from its type name and the test holds no
  // instance to fill. The entries outlast a test, so a test that needs names sets the whole map.
  static inline std::map<std::string, std::string> Names;

private:
  Task<> OnRun() override { return {}; }

  STORED(StandInFacebookService, BaseService);
};
REGISTER_STORED(StandInFacebookService);

namespace {

// Starts a game for each test and counts the read proxy's requests from then on. The game must be
// running before the subscription, which is why both happen in SetUp in this order.
class PeopleTest : public ProfileTest {
protected:
  void SetUp() override {
    StartGame();
    _requests = Server().OnRequest.Subscribe([this](const WebRequest& request) {
      // The text also matches "/adapters/get-vars-multi", so a single lookup and a batch each add
      // one to the same counter.
      if (request.Url.contains("/adapters/get-vars")) ++ReadProxyRequests;
    });
  }

  // A farm on the server, as another player's client saved it.
  void Store(const std::string& id, Json document) {
    // The id goes into the document as well as being its key. The document is taken by value, so
    // the caller's own Json keeps its content.
    document.Set("_id", id);
    Server().Server().States().Save("state", id, {.Document = std::move(document)});
  }

  // The least a record needs here: a name and a level. An empty name stands for a farm whose owner
  // has not set one, and tests add further keys such as "redirectedTo" themselves.
  static Json Farm(std::string name, int level) {
    return Json::Object({{"firstName", std::move(name)}, {"consumables", Json::Object({{"level", level}})}});
  }

  static Ref<IPeopleService> People() { return Session::Service::Get<IPeopleService>(); }

  // Waits until the lookup has ended. People()->GetPlayer, in contrast, answers at once with a
  // record that may still be empty.
  Ref<IPlayer> Load(const std::string& id) { return Await(People()->GetPlayerAsync(id)); }

  std::vector<std::string> Names(const std::vector<Ref<IPlayer>>& players) {
    std::vector<std::string> names;
    // A missing name becomes "-", so in a comparison it differs from a name that is stored but
    // empty.
    for (const auto& player : players) names.push_back(player->FirstName().value_or("-"));
    return names;
  }

  int ReadProxyRequests = 0;

private:
  // Kept in the fixture so that the counting goes on through the whole test. Its callback writes
  // to this object.
  Subscription _requests;
};

TEST_F(PeopleTest, TheBotIsThereAtOnceFromTheContent) {
  const auto bot = People()->GetPlayer("bot_state_id");
  EXPECT_TRUE(bot->Loaded());
  EXPECT_EQ(bot->FirstName(), "Pelbrin");
  EXPECT_EQ(bot->Level(), 12);
  EXPECT_TRUE(bot->Avatar());
  EXPECT_FALSE(People()->GetPlayer("Bot_state_id")->Loaded());  // Only the exact id is the bot.
  // The one request belongs to "Bot_state_id". The bot itself was answered without asking the
  // server.
  EXPECT_EQ(ReadProxyRequests, 1);
}

TEST_F(PeopleTest, ASingleLookupLoadsTheRecordAndFollowsOnlyARealRedirect) {
  Store("an:ann", Farm("Ann", 7));
  // The name holds the text "redirectedTo" on purpose: a search of the raw reply for that word
  // would take this farm for a moved one. Together with the empty mark below, it shows that the
  // key must exist and hold an id.
  Json named = Farm("redirectedTo Bea", 5);
  named.Set("redirectedTo", "");  // The mark that a rollback of a binding leaves.
  Store("an:bea", named);
  Json moved = Farm("Old", 2);
  moved.Set("redirectedTo", "an:ann");
  Store("an:old", moved);

  const auto ann = Load("an:ann");
  EXPECT_EQ(ann->FirstName(), "Ann");
  EXPECT_EQ(ann->Level(), 7);
  EXPECT_TRUE(PlayerExtensions::IsMigrated(*ann));

  const auto bea = Load("an:bea");
  EXPECT_EQ(bea->FirstName(), "redirectedTo Bea");
  EXPECT_EQ(bea->Level(), 5);

  // The record keeps the id that was asked for, but its content comes from the new account: "Ann"
  // and not "Old". Equals accepts the new id too, while an empty id matches nothing.
  const auto old = Load("an:old");
  EXPECT_EQ(old->Id(), "an:old");
  EXPECT_EQ(old->RedirectingId(), "an:ann");
  EXPECT_EQ(old->FirstName(), "Ann");
  EXPECT_TRUE(old->Equals("an:ann"));
  EXPECT_FALSE(old->Equals(""));

  const auto nobody = Load("an:nobody");  // Loaded all the same, nameless at level 0, and kept for a while.
  EXPECT_TRUE(nobody->Loaded());
  EXPECT_EQ(nobody->Level(), 0);
  EXPECT_FALSE(nobody->FirstName());
  EXPECT_EQ(People()->GetPlayer("an:nobody"), nobody);
}

TEST_F(PeopleTest, ABatchAsksOnceForWhatIsMissingAndLeavesOutTheUnknownAndTheUnreadable) {
  Store("an:ann", Farm("Ann", 7));
  Store("an:bea", Farm("Bea", 3));
  Json broken = Farm("Cid", 4);
  broken.Set("firstName", Json::Object({{"first", "Cid"}}));  // What that player's own client may have stored.
  Store("an:cid", broken);
  const int before = ReadProxyRequests;

  // Five ids give three players. "an:zed" has no document and "an:cid" has an object where the
  // name should be text, so both drop out. The others keep the order of the question, and
  // "an:ann", asked twice, is answered twice.
  const auto players = Await(People()->GetPlayers({"an:ann", "an:zed", "an:cid", "an:bea", "an:ann"}));
  EXPECT_EQ(Names(players), (std::vector<std::string>{"Ann", "Bea", "Ann"}));
  EXPECT_EQ(ReadProxyRequests, before + 1);
  TakeErrors();

  Await(People()->GetPlayers({"an:bea", "an:ann"}));
  EXPECT_EQ(ReadProxyRequests, before + 1);  // All cached.
}

// The friends tab asks for a record on its own while a gift draw asks for the same one in a batch: the batch waits for
// that lookup, and does not answer with a record that holds nothing yet.
TEST_F(PeopleTest, ABatchWaitsForARecordWhoseOwnLookupIsUnderWay) {
  Store("an:ann", Farm("Ann", 7));
  // The lookup is started but not awaited. The assertion below makes sure that the record is still
  // empty when the batch asks for it, or the test would prove nothing.
  const auto single = People()->GetPlayer("an:ann");
  ASSERT_FALSE(single->Loaded());
  const auto players = Await(People()->GetPlayers({"an:ann"}));
  ASSERT_EQ(players.size(), 1u);
  // The batch hands out the very record that the single lookup is filling, not a second one for
  // the same id.
  EXPECT_EQ(players[0], single);
  EXPECT_EQ(players[0]->Level(), 7);
  EXPECT_EQ(Names(players), (std::vector<std::string>{"Ann"}));
}

TEST_F(PeopleTest, BrokenRepliesGiveANamelessRecordOrFailTheBatch) {
  Store("an:ann", Farm("Ann", 7));
  // A garbled reply loads the record all the same, nameless at level 0, until it is ten minutes old.
  Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/adapters/get-vars", .Body = "<x>"});
  const auto garbled = Load("an:ann");
  EXPECT_TRUE(garbled->Loaded());
  EXPECT_EQ(garbled->Level(), 0);
  EXPECT_FALSE(garbled->FirstName());
  // One second past the ten minutes (600 s) for which the nameless record is kept. The next lookup
  // asks the server again and finds level 7.
  RunFor(601s);
  EXPECT_EQ(Load("an:ann")->Level(), 7);

  // A server that fails every try raises the alert of the lookup's channel, whose Retry asks again.
  for (const auto what : {ServerFault::Kind::Status500, ServerFault::Kind::CutOff}) {
    // Lets the record loaded before grow too old. Otherwise the lookup would be answered from the
    // cache and would not meet the fault.
    RunFor(601s);
    Server().Fail({.What = what, .Path = "/adapters/get-vars", .Count = 5});
    const auto loading = People()->GetPlayerAsync("an:ann");
    Player::Expect("Retry");
    // The faults must go before the tap, or the retry could meet what is left of the five. The
    // same task that was waiting behind the alert then ends with the real level.
    Server().ClearFaults();
    Player::Tap("Retry");
    EXPECT_EQ(Await(loading)->Level(), 7);
    TakeErrors();
  }

  // "{}" is readable JSON but not the list that a batch expects. "an:ann" is still cached from the
  // loop, so "an:new" is what makes the batch send a request. Unlike a single lookup, the batch
  // fails instead of giving a nameless record.
  Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/adapters/get-vars-multi", .Body = "{}"});
  const auto batch = People()->GetPlayers({"an:ann", "an:new"});
  // Waits for the end only, without asking for a result, so that the failure can be checked as a
  // value on the next line.
  RunUntil([&] { return batch.IsDone(); });
  EXPECT_FALSE(batch.IsSucceeded());
  TakeErrors();
}

TEST_F(PeopleTest, ABatchShowsAMovedAccountUnderItsOldId) {
  Store("an:new", Farm("Nell", 9));
  Json moved = Farm("", 1);
  moved.Set("redirectedTo", "an:new");
  Store("an:old", moved);
  // Both ids lead to one account, so one player comes back instead of two. It stands under the old
  // id, with level 9 from the new account and not the 1 stored in the old document.
  const auto players = Await(People()->GetPlayers({"an:old", "an:new"}));
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0]->Id(), "an:old");
  EXPECT_EQ(players[0]->RedirectingId(), "an:new");
  EXPECT_EQ(players[0]->Level(), 9);
}

// A moved account whose new one no reply brought (unknown to the server, or its request failed) holds nothing, and no
// request will fill it: a later batch that names it answers it as it is, at once.
TEST_F(PeopleTest, ABatchNeverWaitsForAMovedAccountThatNoRequestWillLoad) {
  for (const bool failed : {false, true}) {
    SCOPED_TRACE(failed ? "the second request failed" : "the new account is unknown");
    // Each round has ids of its own, so that records cached in the first round cannot answer in
    // the second.
    const std::string old = failed ? "an:old2" : "an:old";
    const std::string target = failed ? "an:new2" : "an:gone";
    Json moved = Farm("", 1);
    moved.Set("redirectedTo", target);
    Store(old, moved);
    if (failed) Store(target, Farm("Nell", 9));
    // The first request passes; the one for the new account fails.
    const auto second = Server().OnRequest.Subscribe([&](const WebRequest& request) {
      // The first request names only "an:old2", so "new2" in the body picks out the follow-up for
      // the new account. The fault is set as that request is announced and so strikes it, not the
      // one before.
      if (failed && request.Url.contains("/adapters/get-vars-multi") && request.Body.contains("new2"))
        Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/adapters/get-vars-multi", .Body = "{}"});
    });
    const auto first = People()->GetPlayers({old});
    RunUntil([&] { return first.IsDone(); });
    // An unknown new account is no error for the batch, but a failed request for it is.
    EXPECT_EQ(first.IsSucceeded(), !failed);
    TakeErrors();

    Store("an:ann", Farm("Ann", 7));
    const auto later = People()->GetPlayers({"an:ann", old});
    // The limit of 30 seconds bounds the wait, as a batch waiting for a record that nobody fills
    // would not end by itself.
    RunUntil([&] { return later.IsDone(); }, 30s);
    ASSERT_TRUE(later.IsSucceeded());
    const auto players = later.Result();
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0]->FirstName(), "Ann");
    EXPECT_EQ(players[1]->Id(), old);
    // The moved account is still listed under its old id although it is empty, so a caller has to
    // look at Loaded before using it.
    EXPECT_FALSE(players[1]->Loaded());
    TakeErrors();
  }
}

TEST_F(PeopleTest, TheCurrentPlayerIsReadFromTheOwnProfile) {
  const std::string id = Model<IStateModel>()->CurrentId();
  Model<IStateModel>()->SetFirstName("Me");
  // The name was set in the model just before and was not stored through the server by this test.
  // Finding "Me" shows that the own profile is read and not a fetched record.
  const auto batch = Await(People()->GetPlayers({id}));
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(batch[0]->FirstName(), "Me");
  const auto self = People()->GetPlayer(id);
  EXPECT_TRUE(self->Loaded());
  EXPECT_EQ(self->FirstName(), "Me");
  EXPECT_EQ(self->Id(), id);
}

TEST_F(PeopleTest, TheReadProxyCommandsSendTheirParametersInTheirOrder) {
  std::vector<WebRequest> sent;
  const auto recording = Server().OnRequest.Subscribe([&](const WebRequest& request) {
    if (request.Url.contains("/adapters/get-vars")) sent.push_back(request);
  });
  const auto fields = [&](size_t index) {
    // Wraps the recorded body in a request so that the server's own reader splits it into fields.
    // The method and path are mere fillers here.
    const ServerCall call(ServerRequest{"POST", "/", sent.at(index).Body});
    std::map<std::string, std::string> values;
    for (const char* name : {"table", "reqId", "id", "sn", "keys", "users"}) values[name] = call.Optional(name);
    return values;
  };
  // An id without a prefix goes out whole, with "fb" as its network. "an:ann" in the next call is
  // split at the colon into sn "an" and id "ann", while "users" keeps the full id.
  Await(Server::GetPlayerCommand({"consumables.level", "firstName"}, "4711", Channel::DirectLowErrors).Execute());
  Await(Server::GetPlayerCommand({"firstName"}, "an:ann", Channel::DirectLowErrors).Execute());
  Await(ReadPlayersCommand({"firstName", "realSpent"}, {"an:ann", "4711"}).Execute());
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(fields(0), (std::map<std::string, std::string>{{"table", "state"},
                                                           {"reqId", "ignore"},
                                                           {"id", "4711"},
                                                           {"sn", "fb"},
                                                           {"keys", "consumables.level,firstName"},
                                                           {"users", "4711"}}));
  EXPECT_EQ(fields(1)["id"], "ann");
  EXPECT_EQ(fields(1)["sn"], "an");
  EXPECT_EQ(fields(1)["users"], "an:ann");
  EXPECT_EQ(fields(2)["sn"], "fb");
  // For a batch, "id" and "sn" describe the player who asks. The players asked about are in
  // "users" alone, joined by commas.
  EXPECT_EQ(fields(2)["id"], Model<IStateModel>()->CurrentId());
  EXPECT_EQ(fields(2)["users"], "an:ann,4711");
  EXPECT_EQ(fields(2)["keys"], "firstName,realSpent");
}

class FacebookPeopleTest : public PeopleTest {
protected:
  void SetUp() override {
    std::string launch = ReadFile("content/core/Process/Launch.json").value();
    const std::string service = R"({ "$type": "FacebookService" })";
    // The searched text must match the launch list to the space. If it is not found, replace
    // throws std::out_of_range and the test stops here.
    launch.replace(launch.find(service), service.size(), R"({ "$type": "StandInFacebookService" })");
    SetContent("core/Process/Launch.json", launch);
    PeopleTest::SetUp();
  }
};

TEST_F(FacebookPeopleTest, ASocialNetworkPlayerTakesTheNetworksNameWhereTheFarmHasNoneAndItsPicture) {
  StandInFacebookService::Names = {{"101", "Fox"}, {"102", "Lynx"}};
  // Three cases: "101" has no name on its farm and takes "Fox" from the network, "102" keeps
  // "Farmer Lynx" although the network says "Lynx", and "103" falls back to its stored name and
  // the standard picture.
  Store("101", Farm("", 6));
  Store("102", Farm("Farmer Lynx", 9));
  Store("103", Farm("Stored", 2));  // The network does not know this one.
  const auto players = Await(People()->GetPlayers({"101", "102", "103"}));
  RunFor(1s);
  EXPECT_EQ(Names(players), (std::vector<std::string>{"Fox", "Farmer Lynx", "Stored"}));
  EXPECT_EQ(players[0]->Level(), 6);
  EXPECT_NE(players[0]->Avatar(), Global::Config::Avatars::NonFacebookUser());
  EXPECT_EQ(players[2]->Avatar(), Global::Config::Avatars::NonFacebookUser());
  EXPECT_TRUE(players[2]->Loaded());
}

TEST(DonePlayerTest, ReadsTheKeysOfTheTableAndTruncatesItsNumbers) {
  const auto record = DonePlayer::FromJson(Json::Parse(
      R"({"_id": "an:a", "firstName": "A", "neighborHelps": -1.5, "consumables": {"level": 12.9}, "realSpent": 4,
          "redirectedFrom": "an:b", "playerInfo": {"x": 1}})"));
  // Numbers are cut towards zero: -1.5 gives -1, where rounding down would give -2, and 12.9 gives
  // 12, where rounding would give 13.
  EXPECT_EQ(record.NeighborHelps(), -1);
  EXPECT_EQ(record.Level(), 12);
  EXPECT_EQ(record.RealSpent(), 4u);
  EXPECT_EQ(record.RedirectedFrom(), "an:b");
  // A key that is absent gives its default, here level 0. A key of the wrong kind, such as the
  // array on the next line, is an error instead.
  EXPECT_EQ(DonePlayer::FromJson(Json::Parse(R"({"_id": "an:a"})")).Level(), 0);
  EXPECT_THROW(DonePlayer::FromJson(Json::Parse(R"({"_id": "an:a", "consumables": [1]})")), FormatError);
  EXPECT_THROW(DonePlayer::ListFromJson(Json::Parse("{}")), FormatError);
  EXPECT_EQ(ClanRoleExtensions::GetLocalizationKey(ClanRole::Admin), "clans.role.leader");
  EXPECT_EQ(ClanRoleExtensions::GetLocalizationKey(static_cast<ClanRole>(3)), "");
}

TEST_F(PeopleTest, GetPlayerStateCommandGivesNoneForAnEmptyAnswerAndItsOwnErrorForGarbage) {
  Store("an:ann", Json::Object({{"consumables", Json::Object({{"level", 7}, {"coin", 120}})}, {"sessionTime", 30}}));
  const auto ann = Await(GetPlayerStateCommand("an:ann").Execute());
  ASSERT_TRUE(ann);
  EXPECT_EQ(ann->Level(), 7);
  EXPECT_EQ(ann->LoadCoins(), 120);
  EXPECT_EQ(ann->SessionTime(), 30u);
  // A player without a document is an empty result and no error, so callers have to test the
  // result before reading from it.
  EXPECT_FALSE(Await(GetPlayerStateCommand("an:nobody").Execute()));
  // No list at all is as empty an answer as an empty one.
  for (const char* noList : {"null", "", " \n"}) {
    Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/adapters/get-vars", .Body = noList});
    EXPECT_FALSE(Await(GetPlayerStateCommand("an:ann").Execute())) << '"' << noList << '"';
  }

  Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/adapters/get-vars", .Body = "<html>"});
  // Kept as a task so that its end can be awaited first. Result then throws the stored error, and
  // FAIL is reached only if it does not.
  const auto garbage = GetPlayerStateCommand("an:ann").Execute();
  RunUntil([&] { return garbage.IsDone(); });
  try {
    garbage.Result();
    FAIL();
  } catch (const std::exception& error) {
    // The message must begin with the command's own words and the player's id. What follows them,
    // the cause, is left open.
    EXPECT_TRUE(std::string(error.what()).starts_with("Failed to get player state by id an:ann. "));
  }
  TakeErrors();
}

// A visit, and the way home.
class VisitTest : public PeopleTest {
protected:
  // The town's items as the server has them saved, not as the running game holds them.
  Json SavedOwnItems() { return SavedState()["locations"]["town"]["location_items"]; }

  // Also used for farms that will not open, so its return does not mean that the visit succeeded.
  // A test that needs the visited farm checks for its IPlayerProfileProvider.
  void Visit(const std::string& id) {
    Await(VisitFriendCommand(id).Execute());
    RunFor(2s);
  }

  void GoHome() {
    Await(LoadTownCommand{}.Execute());
    // The command can end before the town stands again. Home is reached once the visited profile
    // has gone and the town is the current location, and both are needed.
    RunUntil([] { return !Session::Provider::TryGet<IPlayerProfileProvider>() && LocationUtility::IsInTown(); });
    RunFor(2s);
  }
};

TEST_F(VisitTest, TheBotsFarmIsShownAsItStandsAndHomeBringsTheOwnFarmBackUnchanged) {
  const Json ownItems = SavedOwnItems();
  int visited = 0;
  // The comparison adds 1 for the searched event and 0 for others, so the sum is the number of
  // visits reported.
  const auto events = Message::Other::Event::Subscribe(
      [&](const Message::Other::Event& event) { visited += event.EventName == "TutorEvent.USER_TOWN_VISITED"; });

  std::vector<std::pair<std::string, std::string>> finished;
  const auto migrations =
      Message::Location::Migration::Finished::Subscribe([&](const Message::Location::Migration::Finished& message) {
        finished.emplace_back(message.LocationId, message.FriendUserId);
      });

  // Starts counting just before the visit, so the check below concerns that visit alone.
  int stateReads = 0;
  const auto reads = Server().OnRequest.Subscribe(
      [&](const WebRequest& request) { stateReads += request.Url.contains("/adapters/state"); });
  Visit("bot_state_id");
  EXPECT_EQ(stateReads, 0);  // The bot's farm is content.
  const auto profile = Session::Provider::TryGet<IPlayerProfileProvider>();
  ASSERT_TRUE(profile);
  EXPECT_EQ(visited, 1);
  EXPECT_EQ(profile->UserId(), "bot_state_id");
  EXPECT_TRUE(std::ranges::find(finished, std::pair<std::string, std::string>("town", "bot_state_id")) !=
              finished.end());
  // A write to the visited farm's own models changes its document only.
  profile->GetModel<IStateModel>()->SetFirstName("Not mine");
  EXPECT_EQ(profile->GetModel<ILocationModel>()->Uid(), "town");
  EXPECT_FALSE(profile->GetModel<IPeopleService>());  // No model of that kind.
  const auto items = LocationItemsUtility::Provider()->GetLocationItems();
  EXPECT_GT(items.size(), 30u);
  // The bot has 12 fields and the own farm 6, as the count after GoHome shows. Items left over
  // from home would make 18.
  EXPECT_EQ(LocationItemsUtility::Provider()->GetLocationItems("field").size(), 12u);  // The town's own first are gone.
  for (const auto& item : items) EXPECT_TRUE(Is<BasePlayerStateDecorator>(item->ActiveState())) << item->Model()->Uid();
  const auto coop = LocationItemsUtility::Provider()->GetLocationItems("chicken_coop");
  ASSERT_EQ(coop.size(), 1u);
  // The cast gives nothing for a view of another type, so the assertion must come before the count
  // is read. One animal is shown for each contract.
  const auto yard = As<YardView>(coop.front()->ActiveState()->View());
  ASSERT_TRUE(yard);
  EXPECT_EQ(yard->AnimalsCount(), static_cast<int>(coop.front()->Model()->Contracts().size()));
  std::cout << "the bot's coop: " << coop.front()->Model()->Contracts().size() << " contracts\n";

  GoHome();
  EXPECT_EQ(LocationItemsUtility::Provider()->GetLocationItems("field").size(), 6u);
  EXPECT_EQ(SavedOwnItems(), ownItems);
  // The name written to the visited model must not reach the own saved document.
  EXPECT_NE(SavedState()["firstName"], Json("Not mine"));
  SetCount("wheat", 3);  // Home again, the own farm saves.
  EXPECT_EQ(SavedState()["consumables"]["wheat"], Json(3));
  EXPECT_EQ(TakeErrors(), 0);
}

TEST_F(VisitTest, AFarmThatCannotBeOpenedEndsAtHomeWithTheMessage) {
  Store("an:ann", Farm("Ann", 7));
  // A failing server, a broken connection and an unreadable reply must end alike: at home, with
  // the own 6 fields. The command itself ends normally in each case, so Await does not throw.
  for (const auto& fault : {ServerFault{.What = ServerFault::Kind::Status500, .Path = "/adapters/state", .Count = 5},
                            ServerFault{.What = ServerFault::Kind::CutOff, .Path = "/adapters/state", .Count = 5},
                            ServerFault{.What = ServerFault::Kind::Reply, .Path = "/adapters/state", .Body = "<x>"}}) {
    Server().Fail(fault);
    Await(VisitFriendCommand("an:ann").Execute());
    RunUntil([] { return !Session::Provider::TryGet<IPlayerProfileProvider>() && LocationUtility::IsInTown(); });
    RunFor(2s);
    EXPECT_EQ(LocationItemsUtility::Provider()->GetLocationItems("field").size(), 6u);
    TakeErrors();
  }
  // The reply is readable here, but its items are text instead of an object. "an:nobody" adds the
  // case of a farm with no document at all.
  Json damaged = Farm("Dan", 5);
  damaged.Set("locations", Json::Object({{"town", Json::Object({{"location_items", "garbage"}})}}));
  Store("an:dan", damaged);
  int visited = 0;
  // Subscribed after the three faults above, so the zero below covers the damaged farm and the
  // unknown one.
  const auto events = Message::Other::Event::Subscribe(
      [&](const Message::Other::Event& event) { visited += event.EventName == "TutorEvent.USER_TOWN_VISITED"; });
  for (const std::string id : {"an:dan", "an:nobody"}) {
    Visit(id);
    RunUntil([] { return !Session::Provider::TryGet<IPlayerProfileProvider>() && LocationUtility::IsInTown(); });
    EXPECT_EQ(LocationItemsUtility::Provider()->GetLocationItems("field").size(), 6u) << id;
    TakeErrors();
  }
  EXPECT_EQ(visited, 0);
  EXPECT_TRUE(LocationUtility::IsInTown());
  EXPECT_FALSE(Session::Provider::TryGet<IPlayerProfileProvider>());
  TakeErrors();

  // The own farm goes on saving, and the next visit opens.
  SetCount("wheat", 7);
  EXPECT_EQ(SavedState()["consumables"]["wheat"], Json(7));
  // The same farm that the faults kept shut now opens. It holds only a name and a level, so a
  // document without locations is enough for a visit.
  Visit("an:ann");
  EXPECT_TRUE(Session::Provider::TryGet<IPlayerProfileProvider>());
  GoHome();
}

// The clan's buildings of another farm stand there as built, though the visitor's own regatta stays at home.
TEST_F(VisitTest, AFarmWithTheClansBuildingsShowsThem) {
  Json farm = Farm("Reed", 20);
  farm.Set("locations", Json::Parse(R"({"town": {"state": "started", "location_items": {
      "9001": {"uid": "clan_house", "col": 24, "row": 26, "state": "idle"},
      "9002": {"uid": "yacht_club", "col": 30, "row": 20, "state": "idle"}}}})"));
  Store("an:reed", farm);
  Visit("an:reed");
  ASSERT_TRUE(Session::Provider::TryGet<IPlayerProfileProvider>());
  for (const std::string uid : {"clan_house", "yacht_club"}) {
    // Each building must be there once and be shown through the decorator for another player's
    // farm.
    const auto items = LocationItemsUtility::Provider()->GetLocationItems(uid);
    ASSERT_EQ(items.size(), 1u) << uid;
    EXPECT_TRUE(Is<BasePlayerStateDecorator>(items.front()->ActiveState())) << uid;
  }
  GoHome();
}

// One place loads at a time: a visit or a trip asked while a visit loads is ignored, and so is a visit while a trip
// loads.
TEST_F(VisitTest, AVisitOrATripAskedWhileOneLoadsIsIgnored) {
  // Not awaited, so that the visit is still loading when the next two commands run.
  const Task<> first = VisitFriendCommand("bot_state_id").Execute();
  const Task<> second = VisitFriendCommand("an:ann").Execute();
  // An ignored visit counts as succeeded and is done at once. The task does not tell a caller that
  // nothing was loaded, but the log does.
  EXPECT_TRUE(second.IsSucceeded());
  EXPECT_TRUE(WasLogged("waits for no other load"));
  // The first value of the pair tells whether the trip was started.
  EXPECT_FALSE(Await(LoadLocationCommand("town").Execute()).first);
  Await(first);
  EXPECT_EQ(Session::Provider::TryGet<IPlayerProfileProvider>()->UserId(), "bot_state_id");

  // This await ends when the trip has started, not when it has arrived. That leaves the time in
  // which the next visit is refused, and WaitCompletion then waits for the arrival.
  const auto [started, home] = Await(LoadLocationCommand("town").Execute());
  ASSERT_TRUE(started);
  EXPECT_FALSE(Await(LoadFriendLocationCommand("an:ann").Execute()));
  Await(home->WaitCompletion());
  EXPECT_FALSE(Session::Provider::TryGet<IPlayerProfileProvider>());
  EXPECT_TRUE(LocationUtility::IsInTown());
}

// A bot's farm is laid out as a player would have built it: every item on the island where the map lets one stand,
// none on another, and more of them, and more kinds, the higher its owner's level.
TEST_F(VisitTest, EveryBotOfTheServerHasAGrownFarmWithNoItemUnknown) {
  ASSERT_GE(BotFarms::Bots().size(), 6u);
  // Holds the item count of the bot before, since it is overwritten in each round. The comparison
  // therefore fits the rule on levels only while the list of bots runs from low levels to high.
  size_t fewest = 0;
  for (const auto& bot : BotFarms::Bots()) {
    Visit(bot.Id);
    ASSERT_TRUE(Session::Provider::TryGet<IPlayerProfileProvider>()) << bot.Name;
    const auto items = LocationItemsUtility::Provider()->GetLocationItems();
    EXPECT_GT(items.size(), 25u) << bot.Name;
    EXPECT_GE(items.size(), fewest) << bot.Name;
    fewest = items.size();
    const auto grid = LocationUtility::Service()->Location()->DefaultGrid();
    // Maps each occupied cell to the name of the item on it, afresh for each farm, so an overlap
    // can name both items.
    std::map<std::pair<int, int>, std::string> taken;
    std::set<std::string> kinds;
    for (const auto& item : items) {
      const std::string name = bot.Name + " " + item->Model()->Uid();
      // An item whose kind the game does not know would stand here as a dummy.
      EXPECT_FALSE(Is<IDummyLocationItem>(item)) << name;
      kinds.insert(item->Model()->Uid());
      const Vector2Int at = item->Model()->AxialPosition();
      const Vector2Int size = item->Config()->Dimensions();
      // The town's own fixtures stand where every new town has them, on its square and its shore.
      const bool fixture =
          std::set<std::string>{"fountain", "wooden_pier", "paddler", "beach_guy"}.contains(item->Model()->Uid());
      // All asks for grass under every cell of the item, and Any refuses it if even one cell is
      // blocked.
      EXPECT_TRUE(fixture || (grid->HasCellMasks(at, size, TownLocationCellMask::Grass).All &&
                              !grid->HasCellMasks(at, size, TownLocationCellMask::Blocked).Any))
          << name << " at " << at.X << "," << at.Y;
      // An item covers its own cell and those after it: at 24,26 with a size of 2 by 3, it takes
      // columns 24 and 25 and rows 26 to 28. try_emplace keeps the first owner of a cell, so a
      // second one is reported with that owner's name, and the loop goes on to find further
      // overlaps.
      for (int column = at.X; column < at.X + size.X; ++column)
        for (int row = at.Y; row < at.Y + size.Y; ++row)
          if (const auto [other, placed] = taken.try_emplace({column, row}, name); !placed)
            ADD_FAILURE() << name << " stands on " << other->second << " at " << column << "," << row;
    }
    // Variety is asked only of bots from level 12 on, as a lower level has fewer kinds.
    if (bot.Level >= 12) EXPECT_GE(kinds.size(), 25u) << bot.Name;
    const auto record = Load(bot.Id);
    EXPECT_EQ(record->FirstName(), bot.Name);
    EXPECT_EQ(record->Level(), bot.Level);
    GoHome();
  }
  EXPECT_EQ(TakeErrors(), 0);
}

TEST_F(VisitTest, TwentyVisitsAndWaysHomeLeaveNoObjectsBehind) {
  // Adds up the live objects of all types. The sum is returned as a double so that the percentage
  // below keeps its fraction.
  const auto count = [] {
    int64_t total = 0;
    for (const auto& [_, live] : LiveObjects()) total += live;
    return static_cast<double>(total);
  };
  // The first visit is left out of the measure, so what it loads once and keeps does not count as
  // growth.
  Visit("bot_state_id");
  GoHome();
  const double after = count();
  // Counts from 1, so 19 more visits follow the first one and make twenty.
  for (int visit = 1; visit < 20; ++visit) {
    Visit("bot_state_id");
    GoHome();
  }
  // Growth in percent of the count after the first visit: from 50000 to 50900 objects is 1.8 and
  // passes, while 51000 gives 2.0 and fails.
  const double growth = (count() - after) * 100 / after;
  RecordProperty("live_growth_pct", std::to_string(growth));
  std::cout << "live objects after the first visit: " << after << ", growth after twenty: " << growth << "%\n";
  EXPECT_LT(growth, 2.0);
}

TEST(BotFarmsTest, AFarmIsStampedAgainOnlyOnceAllItsWorkHasRunOut) {
  const DateTime start = DateTime::FromUnixSeconds(1'800'000'000);
  Json farm = BotFarms::Farm(BotFarms::Bots().front(), start);
  // A copy from before any tending, used to show that the early call changes nothing and to
  // measure how far the later one moves the times.
  const Json fresh = farm;
  EXPECT_FALSE(BotFarms::Tend(farm, start + Seconds(300)));  // Still growing.
  EXPECT_EQ(farm, fresh);
  // Tend changes the farm in place and returns whether it did. After five hours nothing on the
  // farm is still at work.
  EXPECT_TRUE(BotFarms::Tend(farm, start + Hours(5)));
  // The time in the field's contract moves by exactly the five hours that have passed, 5 * 3600 =
  // 18000 seconds, so the field is as far along as it was at the start.
  const Json& field = farm["locations"]["town"]["location_items"]["101"]["contracts"];
  EXPECT_EQ(field.Items()[1].As<int64_t>(),
            fresh["locations"]["town"]["location_items"]["101"]["contracts"].Items()[1].As<int64_t>() + 5 * 3600);
  // Thirty seconds later the new times are running, so the farm is left alone again.
  EXPECT_FALSE(BotFarms::Tend(farm, start + Hours(5) + Seconds(30)));
}

}  // namespace
}  // namespace Tidewell
