/*
 * Runs the real chat service and popup against the local server, with a stub for the clan service
 * and a table of members for the server's clan directory. Messages are mostly written straight
 * into the server's chat, time is run on until the game has fetched them, and the checks read the
 * service, the saved state, the server's items and the objects on screen. The stub tells the game
 * which clan the player is in and the directory tells the server, so a test can let one side know
 * before the other.
 */
#include "game/social/chat/chat_service.h"

#include <filesystem>
#include <map>

#include "app/local_server_transport.h"
#include "base/bytes/files.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/render/frame.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/regatta_messages.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/services/localization/i_localization_service.h"
#include "game/social/chat/commands/chat_commands.h"
#include "game/social/chat/held_gifts_model.h"
#include "game/social/chat/messages/chat_messages.h"
#include "game/social/chat/ui/chat_proxy.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_messages.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/people/i_people_service.h"
#include "game/ui/rewards/effect_messages.h"
#include "server/chat/chat_server.h"
#include "server/local_server.h"
#include "server/state/state_store.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {

// The player's clan as the test sets it, and the kicks it has been told of.
class ChatTestClans final : public BaseService, public INeighborhoodService {
public:
  // Led by its first member.
  static Ref<NeighborhoodModel> Clan(int64_t id, const std::string& name, const std::vector<std::string>& players) {
    // The model is built from a Json record by FromJson. With no players the admin is an empty
    // string, since front() must not be called on an empty vector.
    Json members = Json::Array();
    for (const std::string& player : players) members.Add(player);
    return NeighborhoodModel::FromJson(Json::Object(
        {{"_id", id}, {"name", name}, {"players", members}, {"admin", players.empty() ? "" : players.front()}}));
  }

  // Membership follows Model alone: the tests put a default-made model there to say that the
  // player is in no clan.
  bool IsPlayerInNeighborhood() const override { return Model->IsValid(); }
  Event<Ref<NeighborhoodModel>>& NeighborhoodChangedEvent() override { return Changed; }
  Event<Ref<NeighborhoodModel>>& NeighborhoodUpdatedEvent() override { return Updated; }
  Ref<NeighborhoodModel> GetNeighborhoodModel() const override { return Model; }
  Task<bool> RequestStateNeighborhood(int64_t) override { co_return Model->IsValid(); }
  Task<bool> RequestStateNeighborhood(int64_t, bool) override { co_return Model->IsValid(); }
  // Only the old clan's id gives OldModel. A request for another id gets the current Model, even
  // when that one is not valid.
  Task<Ref<NeighborhoodModel>> GetNeighborhood(int64_t id) override {
    co_return id == OldModel->Id() ? OldModel : Model;
  }
  Task<> QuitNeighborhood() override { return {}; }
  // Nothing is done to the player here; the id is noted so that a test can tell whether a kick was
  // acted on.
  void CheckNeighborKicked(const Ref<IPlayer>& player) override { Kicked.push_back(player->Id()); }
  std::string GetPlayerIdInNeighborhood() const override {
    return ProfileServiceUtility::GetModel<IStateModel>()->CurrentId();
  }
  // What the chat does not ask of the clan service.
  Task<> CreateNeighborhood(ClanCreationData) override { throw Error("not in these tests"); }
  // An unexpected call surfaces as an error, where an empty answer could pass unnoticed. These are
  // plain functions and not coroutines, so the error is thrown at the call and not when the task
  // is awaited.
  Task<> UpdateNeighborhood(ClanCreationData) override { throw Error("not in these tests"); }
  Task<std::vector<Ref<NeighborhoodModel>>> SearchNeighborhood(std::string, std::vector<std::string>) override {
    throw Error("not in these tests");
  }
  Task<NeighborhoodJoinStatus> JoinNeighborhood(int64_t) override { throw Error("not in these tests"); }
  Task<NeighborhoodJoinStatus> JoinNeighborhoodIfAccepted(int64_t, std::string, std::string) override {
    throw Error("not in these tests");
  }
  Task<> KickNeighbor(std::string) override { throw Error("not in these tests"); }
  Task<> SetRole(std::string, ClanRole) override { throw Error("not in these tests"); }
  // From here on the calls get an empty answer instead of an error: a default task, no penalty, or
  // nothing done.
  Task<> UpdateUserNeighborhoodWithRegattaReward(DateTime, int32_t) override { return {}; }
  void UpdateRealSpentSum() override {}
  std::optional<TimeSpan> HasJoinPenalty() override { return std::nullopt; }
  TimeSpan PenaltyOfQuitting() override { return {}; }
  Task<> RemoveClan() override { return {}; }
  void SwitchSmartSearch() override {}

  // Static, so tests reach the models without the instance, but the values also outlast a test.
  // SetUp renews Model and Kicked; a test that depends on OldModel sets it first.
  static inline Ref<NeighborhoodModel> Model = New<NeighborhoodModel>();
  static inline Ref<NeighborhoodModel> OldModel = New<NeighborhoodModel>();
  static inline std::vector<std::string> Kicked;
  // Public so that a test can invoke the event itself: setting Model alone announces nothing to
  // the chat.
  Event<Ref<NeighborhoodModel>> Changed;
  Event<Ref<NeighborhoodModel>> Updated;

private:
  Task<> OnRun() override { return {}; }
  STORED(ChatTestClans, BaseService);
};
// SetUp puts this class into the launch content by its "$type" name, so the class has to be
// registered.
REGISTER_STORED(ChatTestClans);

namespace {

// The value does not fit in 32 bits, so an id cut short on its way would no longer match.
constexpr int64_t Clan = 1'600'000'000'000;

// The server's view of the clan. Being in Ids is what makes a member: each id listed has the plain
// Member rank in the one clan there is, and an id not listed has no rank.
struct TestDirectory final : ClanDirectory {
  std::optional<ClanRank> RankOf(int64_t clan, const std::string& player) const override {
    return clan == Clan && std::ranges::find(Ids, player) != Ids.end() ? std::optional(ClanRank::Member) : std::nullopt;
  }
  // Derived from RankOf, so that the two answers cannot disagree; 0 stands for no clan.
  int64_t ClanOf(const std::string& player) const override { return RankOf(Clan, player) ? Clan : 0; }
  // Being gone from Ids is not enough for a removal to be reported: it also takes an entry in
  // Left, with the time of leaving.
  std::optional<Removal> RemovedAt(int64_t clan, const std::string& player) const override {
    const auto left = Left.find(player);
    return clan == Clan && left != Left.end() ? std::optional(Removal{left->second, player}) : std::nullopt;
  }
  bool HasJustKicked(int64_t, const std::string&, const std::string&) const override { return false; }
  std::vector<int64_t> Clans() const override { return {Clan}; }
  // The clan asked for is ignored, as the directory knows just one.
  std::vector<std::string> Members(int64_t) const override { return Ids; }
  bool IsBot(const std::string&) const override { return false; }
  std::string Language(int64_t) const override { return "en"; }
  std::optional<std::string> JoinRefusal(int64_t, const std::string&) const override { return std::nullopt; }

  // SetUp appends the player, so an:bob stays first and becomes the admin of the clan built from
  // this list.
  std::vector<std::string> Ids{"an:bob", "an:cid"};
  std::map<std::string, DateTime> Left;  // When those who left did.
};

class ChatServiceTest : public ProfileTest {
protected:
  // The order matters. The launch content is changed before StartGame, the player's id is known
  // only after it, and the directory, the farms and the stub's clan have to be in place before the
  // chat service runs.
  void SetUp() override {
    ProfileTest::SetUp();
    // The test's clan stands in the place of the clan service, which would otherwise ask the clan server.
    std::string launch = ReadFile("content/core/Process/Launch.json").value();
    // This text and the chat's entry below must match the launch file to the letter. Otherwise
    // find returns npos, and replace or erase throws out_of_range, so a change to these settings
    // in the content has to be repeated here.
    const std::string real =
        R"("$type": "NeighborhoodService", "_syncTimeout": 15000, "_neighborhoodConfigReference": "Clans/Neighborhood")";
    launch.replace(launch.find(real), real.size(), R"("$type": "ChatTestClans")");
    // The chat starts once the test has put the player in its clan.
    const std::string chat =
        R"({ "_service": { "$type": "ChatService", "_syncTimeout": 5000, "_maxMessageLenght": 500 } },)";
    // The text cut out includes the entry's trailing comma, so the list around it stays valid
    // Json.
    launch.erase(launch.find(chat), chat.size());
    SetContent("core/Process/Launch.json", launch);
    StartGame();
    Player = ProfileServiceUtility::GetModel<IStateModel>()->CurrentId();
    // Added before the clan is built from the same list, so that the game and the server agree
    // that the player is a member.
    Directory.Ids.push_back(Player);
    Game().Server().Server().SetClanDirectory(&Directory);
    // Each of these gets a farm with a first name, which the popup can show in place of the id.
    // an:new has a farm but is not in the directory: it is the outsider who asks to join.
    for (const std::string id : {"an:bob", "an:cid", "an:new"}) {
      Json farm =
          Json::Object({{"_id", id}, {"firstName", "Name of " + id}, {"consumables", Json::Object({{"level", 9}})}});
      Game().Server().Server().States().Save("state", id, {.Document = std::move(farm)});
    }
    ChatTestClans::Model = ChatTestClans::Clan(Clan, "Harbour", Directory.Ids);
    ChatTestClans::Kicked.clear();
    const Ref<ServiceLocator> locator = Session::Service::Locator();
    Clans = Cast<ChatTestClans>(Session::Service::Get<INeighborhoodService>());
    // Its entry was cut from the launch content, so the service is registered by hand, then run
    // and awaited.
    locator->RegisterService(New<ChatService>());
    Chat = Await(Session::Service::RunAndGet<IChatService>());
  }

  void TearDown() override {
    // The server was handed a pointer to a member of this fixture, so it is taken back while
    // Directory still exists.
    Game().Server().Server().SetClanDirectory(nullptr);
    ProfileTest::TearDown();
  }

  // Goes past the game: the item lands in the server's chat under whichever user is named, and the
  // game learns of it when it next asks. The item returned carries the _id the server gave it.
  Json Write(const std::string& user, Json data) {
    return Game().Server().Server().Chat().AddItem(Clan, user, std::move(data), ITimeService::Now());
  }
  Json Text(const std::string& text) {
    return Json::Object({{"text", text}, {"type", "_text"}, {"neighborhoodID", Clan}});
  }
  // What the server holds, in contrast to Chat->Messages(), which is what the game has read so
  // far.
  std::vector<Json> Stored() { return Game().Server().Server().Chat().Items(Clan); }

  TestDirectory Directory;
  std::string Player;
  Ref<ChatTestClans> Clans;
  Ref<IChatService> Chat;
};

TEST_F(ChatServiceTest, CountsUnreadInTheBackgroundAndFollowsTheChatWhileItIsOpen) {
  int countChanges = 0;
  const Subscription counting = Chat->UnreadMessageCountChangedEvent().Subscribe([&] { ++countChanges; });
  Write("an:bob", Text("one"));
  Write("an:cid", Text("two"));
  // Six seconds is the wait these tests use for the chat's next poll to come round.
  RunFor(6s);
  EXPECT_EQ(Chat->UnreadMessagesCount(), 2);
  // Two messages found by one count raise a single change. The background update counts without
  // fetching, which is why the list is still empty below.
  EXPECT_EQ(countChanges, 1);
  EXPECT_TRUE(Chat->Messages().empty());

  // The first messages of a chat that held none reach those who listen, as later ones do.
  size_t announced = 0;
  const Subscription firstArrival =
      Chat->NewMessagesEvent().Subscribe([&](const std::vector<Ref<ChatMessage>>& all) { announced = all.size(); });
  Chat->StartLiveUpdate();
  RunFor(6s);
  ASSERT_EQ(Chat->Messages().size(), 2u);
  EXPECT_EQ(announced, 2u);
  Chat->UpdateLastReadMessage();
  EXPECT_EQ(Chat->UnreadMessagesCount(), 0);
  // The unread count drops at once, but the time in the player's state is checked only after a
  // moment has passed.
  RunFor(1s);
  EXPECT_EQ(ProfileServiceUtility::GetModel<IStateModel>()->LastReadMessageTime(),
            Chat->Messages().back()->CreationTime());

  // New messages are appended once, whoever asks for them; a member's text that reads like a kick notice kicks nobody.
  size_t heldAtEvent = 0;
  // The event hands over the whole list held and not just the arrivals: one message comes in, yet
  // the size seen is 3.
  const Subscription arriving =
      Chat->NewMessagesEvent().Subscribe([&](const std::vector<Ref<ChatMessage>>& all) { heldAtEvent = all.size(); });
  Write("an:bob", Text("clans.chat.kicked?player=" + Player));
  // Both requests are started before either is awaited, so they overlap and can bring the same
  // message. With the live poll that follows there are three chances to append it, and the list
  // must still grow by one.
  const Task<std::vector<Ref<ChatMessage>>> first = Chat->RequestNewMessages();
  const Task<std::vector<Ref<ChatMessage>>> second = Chat->RequestNewMessages();
  Await(first);
  Await(second);
  RunFor(6s);
  EXPECT_EQ(Chat->Messages().size(), 3u);
  EXPECT_EQ(heldAtEvent, 3u);
  EXPECT_TRUE(ChatTestClans::Kicked.empty());

  Chat->StartBackgroundUpdate();
  Write("an:bob", Text("three"));
  RunFor(6s);
  // Two and not one: the message that came during the live update was never marked as read, and
  // "three" adds the second.
  EXPECT_EQ(Chat->UnreadMessagesCount(), 2);
}

// Between a join and the clan's record the player is in no clan yet, and a count would be refused.
TEST_F(ChatServiceTest, CountsNothingWhileThePlayerIsInNoClan) {
  // Kept aside so that the same clan can be put back later in the test.
  const Ref<NeighborhoodModel> clan = ChatTestClans::Model;
  ChatTestClans::Model = New<NeighborhoodModel>();
  Write("an:bob", Text("one"));
  // The first count that goes out is answered 5, whichever clan it names.
  Game().Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/chat/count", .Body = "5"});
  Chat->StartBackgroundUpdate();
  // Eleven seconds leave room for more than one poll. A count sent in this time would use up the
  // planted answer and show as 5.
  RunFor(11s);
  EXPECT_EQ(Chat->UnreadMessagesCount(), 0);

  // No event is raised here, so the next poll has to notice the clan by itself.
  ChatTestClans::Model = clan;
  RunFor(6s);
  // The chat holds a single message, so a 5 can come only from the planted answer. That it was
  // still there shows that no count went out before the clan was back.
  EXPECT_EQ(Chat->UnreadMessagesCount(), 5);
}

TEST_F(ChatServiceTest, SendsTheTextCutAndCleanedAndTheNoticesOfTheClan) {
  // Of the 495 + 11 = 506 characters sent, 498 are stored: the end is lost from the t of "salt"
  // on, ampersand included.
  Await(Chat->SendTextMessage(std::string(495, 'a') + "salt&pepper"));
  Await(Chat->SendJoinedNeighborhoodReport());
  const auto items = Stored();
  ASSERT_EQ(items.size(), 2u) << items.size();
  EXPECT_EQ(items[0]["text"].String(), std::string(495, 'a') + "sal");
  EXPECT_EQ(items[0]["user"], Json(Player));
  // The notice names the player by id and its wording by a locale key.
  EXPECT_EQ(items[1]["addedPlayer"], Json(Player));
  EXPECT_EQ(items[1]["localeKey"], Json("chat.system.neighborhood.joined"));
}

TEST_F(ChatServiceTest, LeavingTheClanDropsItsMessagesAndRemovesOnlyThePlayersOwnRequests) {
  const auto request = [&](const std::string& user) {
    Write(user, Json::Object({{"type", "request"},
                              {"neighborhoodID", Clan},
                              {"consumable", "wheat"},
                              {"amount", 3},
                              {"requestEndTime", ITimeService::Now().UnixSeconds() + 3600}}));
  };
  request("an:bob");
  request(Player);
  Write("an:cid", Text("bye"));
  Chat->StartLiveUpdate();
  RunFor(6s);
  ASSERT_EQ(Chat->Messages().size(), 3u);

  ChatTestClans::Model = New<NeighborhoodModel>();
  // Both steps are needed: the model is what the chat finds when it asks, and the event is what
  // tells it to look.
  Clans->Changed.Invoke(ChatTestClans::Model);
  EXPECT_TRUE(Chat->Messages().empty());
  // The game's own list empties at once, while the removal of the request from the server needs a
  // moment.
  RunFor(1s);
  const auto items = Stored();
  // Three items were written, and only the player's request goes: the request of an:bob and the
  // text of an:cid remain.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["user"], Json("an:bob"));
}

// Without an end kept in the player's state, the last help request's end is read from the requests the chat holds,
// as they come and go.
TEST_F(ChatServiceTest, TheEndOfThePlayersLastRequestFollowsTheRequestsHeld) {
  const int64_t now = ITimeService::Now().UnixSeconds();
  const auto request = [&](const std::string& user, int64_t end) {
    Write(user, Json::Object({{"type", "request"},
                              {"neighborhoodID", Clan},
                              {"consumable", "wheat"},
                              {"amount", 3},
                              {"requestEndTime", end}}));
  };
  // The proxy is built by hand from the running services and its popup is not shown, because only
  // its answer about the last request is wanted.
  const auto proxy =
      New<ChatProxy>(Clans, Chat, Session::Service::Get<IPeopleService>(),
                     Session::Service::Get<ILocalizationService>(), ProfileServiceUtility::GetModel<IStateModel>());
  const auto lastEnd = [&] { return proxy->GetLastConsumableRequestTime().UnixSeconds(); };
  // With nothing held and no end stored, the answer is the epoch, which reads as 0.
  EXPECT_EQ(lastEnd(), 0);
  request(Player, now + 600);
  Await(Chat->RequestAllMessages());
  EXPECT_EQ(lastEnd(), now + 600);
  request("an:bob", now + 7200);
  request(Player, now + 3600);
  Write("an:cid", Text("bye"));
  Await(Chat->RequestNewMessages());
  // Of the player's own ends, now + 600 and now + 3600, the later one counts. The now + 7200
  // belongs to an:bob and is passed over.
  EXPECT_EQ(lastEnd(), now + 3600) << "another player's later request does not count";
  // This request is the last to arrive but ends sooner than the one before, so the answer has to
  // stay at now + 3600: the latest end wins, not the latest arrival.
  request(Player, now + 1200);
  Await(Chat->RequestNewMessages());
  EXPECT_EQ(lastEnd(), now + 3600);

  ChatTestClans::Model = New<NeighborhoodModel>();
  Clans->Changed.Invoke(ChatTestClans::Model);
  EXPECT_EQ(lastEnd(), 0) << "no request is held once the clan is left";
  // The stored end is still the epoch, which shows that the answers above came from the messages
  // held.
  EXPECT_EQ(ProfileServiceUtility::GetModel<IStateModel>()->NeighborhoodRequestEndTime(), DateTime::UnixEpoch());
  proxy->Dispose();
}

TEST_F(ChatServiceTest, AGiftPaysTheGiverAndTheAuthorTakesWhatWasGivenOnce) {
  const auto request = [&](const std::string& user, Json helpers) {
    return Write(user, Json::Object({{"type", "request"},
                                     {"neighborhoodID", Clan},
                                     {"consumable", "corn"},
                                     {"amount", 3},
                                     {"requestEndTime", ITimeService::Now().UnixSeconds() + 3600},
                                     {"helpers", std::move(helpers)}}));
  };
  request("an:bob", Json::Array());
  // The player's own request starts with two helpers, so two pieces are waiting to be taken.
  request(Player, Json::Array({"an:bob", "an:cid"}));
  Chat->StartLiveUpdate();
  RunFor(6s);
  ASSERT_EQ(Chat->Messages().size(), 2u);
  const auto bobs = As<ConsumableRequestMessage>(Chat->Messages()[0]);
  const auto own = As<ConsumableRequestMessage>(Chat->Messages()[1]);
  ASSERT_TRUE(bobs && own);

  const int corn = Count("corn");
  const int coins = Count("coin");
  const int experience = Count("xp");
  // One piece leaves the player, and the giver is paid 5 coins and 4 experience for it.
  Await(GiveConsumablesCommand(bobs).Execute());
  EXPECT_EQ(Count("corn"), corn - 1);
  EXPECT_EQ(Count("coin"), coins + 5);
  EXPECT_EQ(Count("xp"), experience + 4);
  // The giver has to be listed both in the game's copy of the request and in the server's item.
  EXPECT_EQ(bobs->Helpers, std::vector<std::string>{Player});
  EXPECT_EQ(Stored()[0]["helpers"], Json::Array({Player}));

  Await(TakeConsumablesCommand(own).Execute());
  EXPECT_TRUE(own->Taken);
  // The gift left corn - 1, and the two pieces from an:bob and an:cid bring it to corn + 1.
  EXPECT_EQ(Count("corn"), corn + 1);
  const auto items = Stored();
  // There are still two items, because the taken request is gone and the notice of the collection
  // has been added after the request of an:bob.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1]["localeKey"], Json("clans.chat.collect.after"));
  EXPECT_EQ(items[1]["resource"], Json("consumable.corn.name"));
}

// A gift whose answer is lost on the way back, and whose request its author then takes, is settled by the chat's next
// pass as the server counted it: the piece stays given and is paid once when the server had it, and comes back when
// the server never heard of it.
TEST_F(ChatServiceTest, AHeldGiftToARequestTakenMeanwhileIsSettledAsTheServerCountedIt) {
  // The giver's game sees a failure in both cases. The difference is what the server knows: with
  // DropReply it has counted the gift, with DropRequest it has not.
  for (const auto& [name, fault, counted] : {std::tuple{"answer lost", ServerFault::Kind::DropReply, true},
                                             std::tuple{"gift lost", ServerFault::Kind::DropRequest, false}}) {
    SCOPED_TRACE(name);
    const int64_t id = Write("an:bob", Json::Object({{"type", "request"},
                                                     {"neighborhoodID", Clan},
                                                     {"consumable", "corn"},
                                                     {"amount", 3},
                                                     {"requestEndTime", ITimeService::Now().UnixSeconds() + 3600},
                                                     {"helpers", Json::Array()}}))["_id"]
                           .As<int64_t>();
    Await(Chat->RequestNewMessages());
    const auto bobs = As<ConsumableRequestMessage>(Chat->Requests().back());
    // Both rounds use the same chat, so the id makes sure that the last request held is the one
    // written in this round.
    ASSERT_TRUE(bobs && bobs->ServerId == id);
    const int corn = Count("corn");
    const int coins = Count("coin");

    // Neither the gift's answer nor the list of requests comes through until its author has taken it.
    Server().Fail({.What = fault, .Path = "/chat/help", .Count = ServerFault::Always});
    Server().Fail({.What = ServerFault::Kind::Status500, .Path = "/chat/get-requests", .Count = ServerFault::Always});
    // Not awaited here: a connection alert has to be answered on the way, and a test blocked in
    // Await could not tap it.
    const Task<> gift = GiveConsumablesCommand(bobs).Execute();
    // The connection alert that the gift's failure brings is answered.
    const std::string ok = "AlertMessageModel/Body/ButtonRow/Ok";
    // The alert can come more than once before the gift gives up. Each turn waits for the end or
    // for an alert, answers the alert, and waits until it has gone so that the same one is not
    // tapped twice.
    while (!gift.IsDone()) {
      RunUntil([&] { return gift.IsDone() || LookFor(ok).IsVisible; });
      if (!LookFor(ok).IsVisible) continue;
      // The name is written in full because the fixture's own Player, a string, hides it.
      Tidewell::Player::Tap(ok);
      RunUntil([] { return !LookFor("AlertMessageModel").IsVisible; });
    }
    // The state left for the next pass to settle: the command has failed, one gift is held, and
    // the piece is already off the player's count.
    EXPECT_FALSE(gift.IsSucceeded());
    ASSERT_EQ(ProfileServiceUtility::GetModel<IHeldChatGiftsModel>()->Gifts().size(), 1u);
    EXPECT_EQ(Count("corn"), corn - 1);

    // Removed before the faults are cleared, so that by the time the list of requests can be read
    // again the request is no longer in it, and the gift has to be settled without it.
    Game().Server().Server().Chat().RemoveItem(id);  // Bob takes what was given.
    Server().ClearFaults();
    Chat->StartBackgroundUpdate();
    RunUntil([] { return ProfileServiceUtility::GetModel<IHeldChatGiftsModel>()->Gifts().empty(); });
    EXPECT_EQ(Count("corn"), counted ? corn - 1 : corn);
    EXPECT_EQ(Count("coin"), counted ? coins + 5 : coins);
    // Further passes get the time to pay a second time, if the hold had not ended with the first.
    RunFor(10s);
    EXPECT_EQ(Count("coin"), counted ? coins + 5 : coins) << "settled twice";
    // The failures brought about above log errors, which are taken here before the next round.
    TakeErrors();
  }
}

// A gift held by an earlier game, whose hold does not know its send's id, is looked for among the requests listed: it
// stands as made when they list the giver, and its piece comes back when they do not.
TEST_F(ChatServiceTest, AGiftHeldWithoutItsSendsIdIsSettledByTheRequestsListed) {
  for (const bool listed : {true, false}) {
    SCOPED_TRACE(listed ? "listed" : "not listed");
    const int64_t id = Write("an:bob", Json::Object({{"type", "request"},
                                                     {"neighborhoodID", Clan},
                                                     {"consumable", "corn"},
                                                     {"amount", 3},
                                                     {"requestEndTime", ITimeService::Now().UnixSeconds() + 3600},
                                                     {"helpers", Json::Array()}}))["_id"]
                           .As<int64_t>();
    // The server lists the player as a helper without a gift having been sent by this game.
    if (listed) Game().Server().Server().Chat().AddHelper(id, Player);
    // The hold's Id is just the request's id as text, in the place where the id of the send would
    // stand.
    const HeldChatGift gift{
        .Id = std::to_string(id), .Request = id, .Clan = Clan, .Consumable = "corn", .Requester = "an:bob"};
    Await(UpdateModelCommand<IHeldChatGiftsModel>([&](const Ref<IHeldChatGiftsModel>& gifts) {
            gifts->Hold(gift);
          }).Execute());
    // Read after the hold is in place, as though the piece had already left. A gift that stands
    // then shows as no change in corn and 5 more coins, a returned one as corn + 1 and no coins.
    const int corn = Count("corn");
    const int coins = Count("coin");
    Chat->StartBackgroundUpdate();
    RunUntil([] { return ProfileServiceUtility::GetModel<IHeldChatGiftsModel>()->Gifts().empty(); });
    EXPECT_EQ(Count("corn"), listed ? corn : corn + 1);
    EXPECT_EQ(Count("coin"), listed ? coins + 5 : coins);
    // The request goes, so that the next round begins without it.
    Game().Server().Server().Chat().RemoveItem(id);
  }
}

// A player who has left the clan, with its chat open on another member's request for corn, gives nothing to it: what
// the player holds, holds for gifts, and what the server lists of the request stays as it was.
class ChatLeftTest : public ChatServiceTest {
protected:
  // The path of a member's request in the popup; the tests append the button's name to it.
  static constexpr char Item[] = "UiContainer/PopupLayer/ChatPopupModel/Messages/Viewport/Items/MemberRequestItem";

  void SetUp() override {
    ChatServiceTest::SetUp();
    Write("an:bob", Json::Object({{"type", "request"},
                                  {"neighborhoodID", Clan},
                                  {"consumable", "corn"},
                                  {"amount", 3},
                                  {"requestEndTime", ITimeService::Now().UnixSeconds() + 3600},
                                  {"helpers", Json::Array()}}));
    Proxy =
        New<ChatProxy>(Clans, Chat, Session::Service::Get<IPeopleService>(),
                       Session::Service::Get<ILocalizationService>(), ProfileServiceUtility::GetModel<IStateModel>());
    Proxy->ShowPopup();
    // The popup needs time to open, read the chat and draw the request before its button can be
    // looked up.
    RunFor(4s);
    Give = Scene::Find(std::string(Item) + "/Help");
    ASSERT_TRUE(Give && Give->IsActiveInHierarchy());
    ASSERT_EQ(Chat->Requests().size(), 1u);
    Bobs = As<ConsumableRequestMessage>(Chat->Requests()[0]);
    // Taken once everything is set up, as the amount that must still be there when a test ends.
    Corn = Count("corn");
  }

  void TearDown() override {
    // TearDown runs even when SetUp stopped early, in which case there may be no proxy yet.
    if (Proxy) Proxy->Dispose();
    ChatServiceTest::TearDown();
  }

  // The clan server lets the player go.
  void LeaveOnTheServer() {
    // Leaving takes both changes: out of Ids ends the membership, and the entry in Left tells
    // when. The stub's Model is not touched, so the game still takes the player for a member.
    std::erase(Directory.Ids, Player);
    Directory.Left[Player] = ITimeService::Now();
  }

  void ExpectNothingTaken() {
    // A gift would leave a trace in three places: the piece gone from the player, a hold in the
    // saved model, and a helper on the server's request.
    EXPECT_EQ(Count("corn"), Corn);
    EXPECT_TRUE(ProfileServiceUtility::GetModel<IHeldChatGiftsModel>()->Gifts().empty());
    // The first item is the request written in SetUp. A missing list of helpers and an empty one
    // both mean that nobody has helped.
    EXPECT_FALSE(Stored()[0].Contains("helpers") && Stored()[0]["helpers"].Size() > 0);
  }

  Ref<ChatProxy> Proxy;
  Ref<SceneObject> Give;
  Ref<ConsumableRequestMessage> Bobs;
  int Corn = 0;
};

// The leave has reached the server, not yet the game: the gift tapped goes out, and the server refuses it.
TEST_F(ChatLeftTest, AGiftTheServerRefusesAsANonMembersKeepsThePiece) {
  LeaveOnTheServer();
  // The button is still there to be tapped, because only the server's directory has changed so
  // far.
  Tidewell::Player::Tap(std::string(Item) + "/Help");
  Tidewell::Player::Expect("\"You are no longer in this clan.\"");
  RunFor(2s);
  ExpectNothingTaken();
}

// The game hears of the leave, and the chat's button updates the popup: the chat locks with its lines in sight, and
// neither they nor the chat take input. A gift asked for all the same is refused before anything is taken.
TEST_F(ChatLeftTest, TheChatLockedByTheLeaveOffersNoGift) {
  LeaveOnTheServer();
  // Has to come before the next line replaces Model. The stub then still finds the old clan by its
  // id, while the player's current clan is not a valid one.
  ChatTestClans::OldModel = ChatTestClans::Model;
  ChatTestClans::Model = New<NeighborhoodModel>();
  Clans->Changed.Invoke(ChatTestClans::Model);
  Proxy->UpdatePopup();
  RunFor(2s);
  SaveScreenshot("build/screenshots/chat-left-locked.png");
  EXPECT_TRUE(Scene::Find("UiContainer/PopupLayer/ChatPopupModel/Lock")->IsActiveInHierarchy());
  EXPECT_TRUE(Scene::Find(Item)) << "the lines stay in sight";
  // A closed request could hide its button for that reason alone. With the request still open, the
  // hidden button speaks for the lock.
  ASSERT_FALSE(Bobs->Closed) << "the request itself still stands";
  EXPECT_FALSE(Give->IsActiveInHierarchy()) << "a locked chat takes no gift";
  EXPECT_FALSE(Scene::Find("UiContainer/PopupLayer/ChatPopupModel/Send")->IsActiveInHierarchy());

  try {
    // Goes past the buttons, so the command has to refuse by itself. Await passes its error on,
    // and the line after it is reached only if the gift went through.
    Await(GiveConsumablesCommand(Bobs).Execute());
    ADD_FAILURE() << "a gift of one who is no member went through";
  } catch (const ChatGiftRefused& refused) {
    EXPECT_EQ(refused.GetReason(), ChatGiftRefused::Reason::NotMember);
  }
  ExpectNothingTaken();
}

// The open chat hears of the requests that a poll changed in place, and of no others, so that their items alone show
// it; a poll that changes nothing tells of nothing.
TEST_F(ChatServiceTest, APollTellsOfTheRequestsItChangedAndOfNoOthers) {
  const auto request = [&](const std::string& user) {
    return Write(user, Json::Object({{"type", "request"},
                                     {"neighborhoodID", Clan},
                                     {"consumable", "corn"},
                                     {"amount", 3},
                                     {"requestEndTime", ITimeService::Now().UnixSeconds() + 3600}}))["_id"]
        .As<int64_t>();
  };
  const int64_t bobs = request("an:bob");
  // A plain line stands between the requests to show that Requests() leaves it out: four messages
  // are held, of which three are requests in the order written.
  Write("an:bob", Text("a line"));
  const int64_t cids = request("an:cid");
  Write("an:new", Json::Object({{"type", "joinRequest"}, {"neighborhoodID", Clan}, {"ps", "0"}, {"text", "me!"}}));
  Chat->StartLiveUpdate();
  RunFor(6s);
  ASSERT_EQ(Chat->Messages().size(), 4u);
  std::vector<int64_t> requests;
  for (const Ref<ChatMessage>& held : Chat->Requests()) requests.push_back(held->ServerId);
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0], bobs);
  EXPECT_EQ(requests[1], cids);

  // One inner list for each event, so the checks see both how often the chat spoke and which
  // requests it named.
  std::vector<std::vector<int64_t>> told;
  const Subscription changes =
      Chat->RequestsChangedEvent().Subscribe([&](const std::vector<Ref<ChatMessage>>& changed) {
        told.emplace_back();
        for (const Ref<ChatMessage>& message : changed) told.back().push_back(message->ServerId);
      });
  RunFor(11s);
  EXPECT_TRUE(told.empty()) << "nothing changed";

  ChatServer& server = Game().Server().Server().Chat();
  // Changes a request the game already holds, so the poll has to notice the new helper and not a
  // new message.
  server.AddHelper(bobs, "an:cid");
  RunFor(6s);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], std::vector<int64_t>{bobs});
  EXPECT_EQ(As<ConsumableRequestMessage>(Chat->Requests()[0])->HelpersCount(), 1);

  // A request that the server no longer lists has closed, or been cancelled.
  server.RemoveItem(cids);
  server.WithdrawJoinRequest(Clan, "an:new");
  RunFor(6s);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1], (std::vector<int64_t>{cids, requests[2]}));
  EXPECT_TRUE(As<ConsumableRequestMessage>(Chat->Requests()[1])->Closed);
  EXPECT_TRUE(As<JoinRequestMessage>(Chat->Requests()[2])->Canceled);
  EXPECT_FALSE(As<ConsumableRequestMessage>(Chat->Requests()[0])->Closed);
  // A request that has closed stays missing from the server's list, but that must not be told
  // again at later polls.
  RunFor(11s);
  EXPECT_EQ(told.size(), 2u);

  // The author's notice of a collected good closes their earlier requests of it, as it comes.
  Write("an:bob", Json::Object({{"type", "system"},
                                {"neighborhoodID", Clan},
                                {"player", "Bob"},
                                {"resource", "consumable.corn.name"},
                                {"localeKey", "clans.chat.collect.after"},
                                {"dynamicLocaleParams", "playerName"},
                                {"staticLocaleParams", "resource"}}));
  RunFor(6s);
  // More events may follow the notice, so the count is a lower bound, and only the first event
  // after it is pinned down.
  ASSERT_GE(told.size(), 3u);
  EXPECT_EQ(told[2], std::vector<int64_t>{bobs});
  EXPECT_TRUE(As<ConsumableRequestMessage>(Chat->Requests()[0])->Closed);
}

TEST_F(ChatServiceTest, OneHelpRequestIsSentAtATimeAndItsEndIsRemembered) {
  const auto wheat = Await(LoadConsumableConfigCommand<ItemConsumableConfig>("wheat").Execute());
  std::vector<std::string> announced;
  const Subscription announcing = Message::Neighborhood::ConsumableRequest::Subscribe(
      [&](const Message::Neighborhood::ConsumableRequest& request) { announced.push_back(request.Consumable); });
  const DateTime asked = ITimeService::Now();
  EXPECT_TRUE(Chat->StartConsumableRequest(wheat, 4));
  // No time has passed since the first request, so the service has to remember by itself that one
  // is under way.
  EXPECT_FALSE(Chat->StartConsumableRequest(wheat, 2));
  RunFor(1s);
  EXPECT_EQ(announced, std::vector<std::string>{"wheat"});
  // By now the request has reached the server and its end is stored, and the refusal has to hold
  // in this state too.
  EXPECT_FALSE(Chat->StartConsumableRequest(wheat, 2)) << "the server takes one running request of a member";

  const auto items = Stored();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]["type"], Json("request"));
  EXPECT_EQ(items[0]["amount"], Json(4));
  const DateTime end = ProfileServiceUtility::GetModel<IStateModel>()->NeighborhoodRequestEndTime();
  // The end sent to the server and the end kept in the player's state must be the same second.
  EXPECT_EQ(items[0]["requestEndTime"].As<int64_t>(), end.UnixSeconds());
  // A request runs for 3 * 3600 = 10,800 seconds; the allowance of 3 covers time passing between
  // the reading of the clock and the sending.
  EXPECT_NEAR(end.UnixSeconds() - asked.UnixSeconds(), 10'800, 3);

  // Once it has ended, the next one goes out.
  RunFor(3h);
  EXPECT_TRUE(Chat->StartConsumableRequest(wheat, 2));
  RunFor(1s);
  EXPECT_EQ(Stored().size(), 2u);
}

// A restart can lose the stored end of the last request while the server still holds it open.
TEST_F(ChatServiceTest, ARequestTheServerStillHoldsIsLearnedAndNotSentAgain) {
  const auto wheat = Await(LoadConsumableConfigCommand<ItemConsumableConfig>("wheat").Execute());
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  const auto hold = [&](int64_t end) {
    Write(Player, Json::Object({{"type", "request"},
                                {"neighborhoodID", Clan},
                                {"consumable", "corn"},
                                {"amount", 3},
                                {"requestEndTime", end}}));
  };
  const int64_t end = ITimeService::Now().UnixSeconds() + 3600;
  hold(end);
  // The request was written straight to the server, so the player's state knows nothing of it and
  // its stored end lies in the past.
  EXPECT_LT(state->NeighborhoodRequestEndTime(), ITimeService::Now());

  // Asked before the chat has heard of it: the server is asked first, and nothing goes out.
  std::vector<std::string> announced;
  const Subscription announcing = Message::Neighborhood::ConsumableRequest::Subscribe(
      [&](const Message::Neighborhood::ConsumableRequest& request) { announced.push_back(request.Consumable); });
  // True means here that the asking has begun. The server then turns out to hold an open request,
  // so the end is learned, nothing is stored or announced, and the next call is refused at once.
  EXPECT_TRUE(Chat->StartConsumableRequest(wheat, 2));
  RunFor(1s);
  EXPECT_EQ(state->NeighborhoodRequestEndTime().UnixSeconds(), end);
  EXPECT_EQ(Stored().size(), 1u);
  EXPECT_TRUE(announced.empty());
  EXPECT_FALSE(Chat->StartConsumableRequest(wheat, 2));

  // The open chat learns a later one from the server's list of open requests; an earlier one changes nothing.
  Await(UpdateModelCommand<IStateModel>([end](const Ref<IStateModel>& model) {
          // end was an hour ahead when it was set, so end - 7200 lies about an hour in the past
          // and the state again knows of no open request. The server then holds two, ending at end
          // - 1800 and at end, and the later one has to be learned.
          model->SetNeighborhoodRequestEndTime(DateTime::FromUnixSeconds(end - 7200));
        }).Execute());
  hold(end - 1800);
  Chat->StartLiveUpdate();
  RunFor(6s);
  EXPECT_EQ(state->NeighborhoodRequestEndTime().UnixSeconds(), end);
}

TEST_F(ChatServiceTest, AFirstPlaceInARegattaAnnouncesTheEmblemPartOfTheNextCupOnly) {
  // The second argument is the place: a second place leaves the chat empty, a first one brings the
  // announcement.
  Message::Regatta::RegattaEnd::Publish(120, 2);
  RunFor(1s);
  EXPECT_TRUE(Stored().empty());

  // The clan has no first places yet: its first cup unlocks a symbol.
  Message::Regatta::RegattaEnd::Publish(300, 1);
  RunFor(1s);
  const auto items = Stored();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]["emblem_unlock"], Json(true));
  // The text field itself holds Json, so it has to be parsed once more to reach the type of the
  // part unlocked.
  EXPECT_EQ(Json::Parse(items[0]["text"].String())["type"], Json("icons"));
}

TEST_F(ChatServiceTest, ThePopupShowsEachMessageOnceAndWhatPlayersWroteAsItStands) {
  // Markup and a word in braces, both typed by a member, must not be taken for formatting or for a
  // placeholder to fill in.
  Write("an:bob", Text("<color=#00ff00>hi</color> {player}"));
  // A member's line that reads like a server error is still a message like the others and has to
  // be counted among them.
  Write("an:cid", Text("wrongSessionId not updated:"));
  Write("an:bob", Json::Object({{"type", "system"},
                                {"neighborhoodID", Clan},
                                {"localeKey", "chat.system.neighborhood.joined"},
                                {"dynamicLocaleParams", "playerName"},
                                {"addedPlayer", "an:bob"}}));
  Write("an:cid", Json::Object({{"type", "request"},
                                {"neighborhoodID", Clan},
                                {"consumable", "corn"},
                                {"amount", 4},
                                {"requestEndTime", ITimeService::Now().UnixSeconds() + 3600},
                                {"helpers", Json::Array({"an:bob"})}}));
  Write("an:new",
        Json::Object({{"type", "joinRequest"}, {"neighborhoodID", Clan}, {"ps", "0"}, {"text", "{player} me!"}}));
  const auto proxy =
      New<ChatProxy>(Clans, Chat, Session::Service::Get<IPeopleService>(),
                     Session::Service::Get<ILocalizationService>(), ProfileServiceUtility::GetModel<IStateModel>());
  proxy->ShowPopup();
  RunFor(3s);
  Await(Chat->SendTextMessage("Ahoy, neighbours!"));
  RunFor(6s);
  std::filesystem::create_directories("build/screenshots");
  SaveScreenshot("build/screenshots/chat-popup.png");
  // Five items were written to the server and the player sent one, which makes six.
  EXPECT_EQ(Chat->Messages().size(), 6u);
  const auto items = Scene::Find("UiContainer/PopupLayer/ChatPopupModel/Messages/Viewport/Items");
  ASSERT_TRUE(items);
  // Six objects for six messages: the player's own line is drawn once, though it is sent from here
  // and also read back from the chat.
  EXPECT_EQ(items->Children().size(), 6u);
  EXPECT_EQ(Chat->UnreadMessagesCount(), 0);

  // After the list changed otherwise, a message that comes is drawn as well, and those drawn before are not again.
  Await(Chat->RequestAllMessages());
  Write("an:cid", Text("Fair winds"));
  RunFor(6s);
  // The list was read anew in between. Drawing the old messages again would give more than 6 + 1 =
  // 7 objects.
  EXPECT_EQ(items->Children().size(), 7u);
  proxy->Dispose();
}

// Spaces typed in a run go as the text changes, as in every text the game asks for; a lone space is no text.
TEST_F(ChatServiceTest, TheInputDropsRunsOfSpaces) {
  const auto proxy =
      New<ChatProxy>(Clans, Chat, Session::Service::Get<IPeopleService>(),
                     Session::Service::Get<ILocalizationService>(), ProfileServiceUtility::GetModel<IStateModel>());
  proxy->ShowPopup();
  RunFor(3s);
  const auto input = Scene::Find("UiContainer/PopupLayer/ChatPopupModel/Type");
  ASSERT_TRUE(input);
  const auto field = input->GetComponent<InputField>();
  ASSERT_TRUE(field);
  // The tap gives the field the focus, so that what is typed goes into it.
  Tidewell::Player::Tap("UiContainer/PopupLayer/ChatPopupModel/Type");
  Tidewell::Player::Type(" ");
  EXPECT_EQ(field->Text(), "");
  // A run of spaces goes as a whole and is not cut down to one, so "fair   winds" becomes
  // "fairwinds". The single space before "ahead" stays, because there is text before it.
  Tidewell::Player::Type("fair   winds");
  EXPECT_EQ(field->Text(), "fairwinds");
  Tidewell::Player::Type(" ahead");
  EXPECT_EQ(field->Text(), "fairwinds ahead");
  proxy->Dispose();
}

// What the player's own request has gathered flies from its Take button into the counter.
TEST_F(ChatServiceTest, ATakenRequestsPiecesFlyFromItsButton) {
  Write(Player, Json::Object({{"type", "request"},
                              {"neighborhoodID", Clan},
                              {"consumable", "corn"},
                              {"amount", 2},
                              {"requestEndTime", ITimeService::Now().UnixSeconds() + 3600},
                              {"helpers", Json::Array({"an:bob", "an:cid"})}}));
  const auto proxy =
      New<ChatProxy>(Clans, Chat, Session::Service::Get<IPeopleService>(),
                     Session::Service::Get<ILocalizationService>(), ProfileServiceUtility::GetModel<IStateModel>());
  proxy->ShowPopup();
  RunFor(4s);
  std::vector<std::pair<std::string, int>> flying;
  // Subscribed before the tap, since pieces that had already started to fly would be missed.
  const auto listener = Message::Effect::Consumable::Begin::Subscribe(
      [&](const auto& piece) { flying.emplace_back(piece.Config->Uid(), piece.Count); });
  const int corn = Count("corn");
  Tidewell::Player::Tap("UiContainer/PopupLayer/ChatPopupModel/Messages/Viewport/Items/PlayerRequestItem/Take");
  RunFor(3s);
  EXPECT_EQ(Count("corn"), corn + 2);
  // The pieces may fly in one message or in several, so their counts are added up, and other goods
  // are left out.
  int flown = 0;
  for (const auto& [uid, count] : flying)
    if (uid == "corn") flown += count;
  EXPECT_EQ(flown, 2);
  proxy->Dispose();
}

// The player's own request that is short of its target offers Take from the frame in which its end comes.
TEST_F(ChatServiceTest, AnOwnRequestShortOfItsTargetOffersTakeAsItsEndComes) {
  // Twenty seconds leave enough time to open the popup and see the button hidden before the
  // request ends.
  const int64_t end = ITimeService::Now().UnixSeconds() + 20;
  Write(Player, Json::Object({{"type", "request"},
                              {"neighborhoodID", Clan},
                              {"consumable", "corn"},
                              {"amount", 5},
                              {"requestEndTime", end},
                              {"helpers", Json::Array({"an:bob", "an:cid", "an:dan"})}}));
  const auto proxy =
      New<ChatProxy>(Clans, Chat, Session::Service::Get<IPeopleService>(),
                     Session::Service::Get<ILocalizationService>(), ProfileServiceUtility::GetModel<IStateModel>());
  proxy->ShowPopup();
  RunFor(4s);
  const auto take = Scene::Find("UiContainer/PopupLayer/ChatPopupModel/Messages/Viewport/Items/PlayerRequestItem/Take");
  ASSERT_TRUE(take);
  // Three of the five pieces are there and the request is still running, so there is nothing to
  // take yet.
  EXPECT_FALSE(take->IsActiveInHierarchy());
  // Stops at the first frame whose clock has reached the end. The single step after it is all the
  // time the button gets to appear.
  RunUntil([&] { return ITimeService::Now().UnixSeconds() >= end; });
  Step(1);
  EXPECT_TRUE(take->IsActiveInHierarchy()) << "Take shows "
                                           << "only after " << ITimeService::Now().UnixSeconds() - end << " s";
  proxy->Dispose();
}

// The chat's request button comes back in the frame in which the player's last request ends.
TEST_F(ChatServiceTest, TheRequestButtonComesBackAsTheLastRequestEnds) {
  const int64_t end = ITimeService::Now().UnixSeconds() + 20;
  // The button depends here on the stored end alone, as the chat holds no request of the player.
  Await(UpdateModelCommand<IStateModel>([end](const Ref<IStateModel>& model) {
          model->SetNeighborhoodRequestEndTime(DateTime::FromUnixSeconds(end));
        }).Execute());
  const auto proxy =
      New<ChatProxy>(Clans, Chat, Session::Service::Get<IPeopleService>(),
                     Session::Service::Get<ILocalizationService>(), ProfileServiceUtility::GetModel<IStateModel>());
  proxy->ShowPopup();
  RunFor(4s);
  const auto beg = Scene::Find("UiContainer/PopupLayer/ChatPopupModel/Beg");
  ASSERT_TRUE(beg);
  EXPECT_FALSE(beg->IsActiveInHierarchy());
  // As with Take, the wait ends in the frame that reaches the end and one more step has to be
  // enough.
  RunUntil([&] { return ITimeService::Now().UnixSeconds() >= end; });
  Step(1);
  EXPECT_TRUE(beg->IsActiveInHierarchy());
  proxy->Dispose();
}

// A leader may be listed under an account since moved to the one the player plays: its record leads to the player,
// who answers requests as any leader. A clan record with no admin leads nobody. A request's text that names an
// acceptance reads with the players' names, whoever is noted as having answered.
TEST_F(ChatServiceTest, JoinRequestsOfferTheirAnswersToLeadersUnderEveryIdAndNameTheirPlayers) {
  constexpr char Items[] = "UiContainer/PopupLayer/ChatPopupModel/Messages/Viewport/Items";
  // A record that holds no farm and just points to the player's own id; a clan led by an:before is
  // therefore led by the player.
  Game().Server().Server().States().Save("state", "an:before",
                                         {.Document = Json::Object({{"_id", "an:before"}, {"redirectedTo", Player}})});
  Write("an:new", Json::Object({{"type", "joinRequest"}, {"neighborhoodID", Clan}, {"ps", "0"}, {"text", "Me too!"}}));
  Write("an:cid",
        Json::Object(
            {{"type", "joinRequest"}, {"neighborhoodID", Clan}, {"ps", "1"}, {"text", "clans.chat.join_accepted"}}));
  const auto showChat = [&](const char* admin) {
    // The clan is taken to Json and back to change its admin and nothing else. It has to be in
    // Model before the proxy is made and the popup opens.
    Json clan = ChatTestClans::Clan(Clan, "Harbour", Directory.Ids)->ToJson();
    clan.Set("admin", admin);
    ChatTestClans::Model = NeighborhoodModel::FromJson(clan);
    const auto proxy =
        New<ChatProxy>(Clans, Chat, Session::Service::Get<IPeopleService>(),
                       Session::Service::Get<ILocalizationService>(), ProfileServiceUtility::GetModel<IStateModel>());
    proxy->ShowPopup();
    RunFor(4s);
    return proxy;
  };

  // The buttons shown, of the open request's item.
  const auto answers = [&] {
    int shown = 0;
    for (const auto& item : Scene::Find(Items)->Children())
      for (const char* button : {"Accept", "Reject"})
        if (const auto found = item->Find(button); found && found->IsActiveInHierarchy()) ++shown;
    return shown;
  };

  // Nobody is noted as having answered either request: both are open.
  const auto led = showChat("an:before");
  // Two open requests with Accept and Reject on each make four buttons.
  EXPECT_EQ(answers(), 4);
  // This request's text is a locale key, so it is shown as a sentence with the first name that
  // SetUp saved for an:cid. The text typed by an:new is shown as it stands.
  Tidewell::Player::Expect("\"let Name of an:cid into the clan.\"");
  Tidewell::Player::Expect("\"Me too!\"");
  EXPECT_FALSE(WasLogged("AdminId is null"));
  led->Dispose();
  // The first popup needs time to go, since answers() finds the items by path and could otherwise
  // count those of the old one.
  RunFor(2s);

  const auto unled = showChat("");
  EXPECT_EQ(answers(), 0);
  // With an empty admin the error is expected, so it is taken from the log as well as counted.
  EXPECT_GT(TakeErrors("AdminId is null"), 0);
  unled->Dispose();
}

// The way up to the help requests counts those that have scrolled out of sight above the chat's view.
TEST_F(ChatServiceTest, TheWayUpCountsTheHelpRequestsAboveTheView) {
  const auto ask = [&] {
    Write("an:bob", Json::Object({{"type", "request"},
                                  {"neighborhoodID", Clan},
                                  {"consumable", "corn"},
                                  {"amount", 4},
                                  {"requestEndTime", ITimeService::Now().UnixSeconds() + 3600}}));
  };
  const auto lines = [&](int count) {
    for (int line = 0; line < count; ++line) Write("an:cid", Text("A line of the harbour news"));
  };
  // One request, 20 lines, a request, 20 lines and a last request make 43 items, with the requests
  // at 0, 21 and 42.
  ask();
  lines(20);
  ask();
  lines(20);
  ask();
  const auto proxy =
      New<ChatProxy>(Clans, Chat, Session::Service::Get<IPeopleService>(),
                     Session::Service::Get<ILocalizationService>(), ProfileServiceUtility::GetModel<IStateModel>());
  proxy->ShowPopup();
  RunFor(4s);
  const auto up = [] {
    const auto button = Scene::Find("UiContainer/PopupLayer/ChatPopupModel/Requests");
    // A button that is missing and one that is switched off both mean that no request is above the
    // view.
    if (!button || !button->IsActiveSelf()) return std::string("none");
    return button->Find("Count/Text")->GetComponent<TextLabel>()->Text();
  };
  const auto scrollTo = [&](float position) {
    // Position 1 is the top of the list and 0 its end. The second afterwards lets the popup bring
    // the count up to date.
    Scene::Find("UiContainer/PopupLayer/ChatPopupModel/Messages")
        ->GetComponent<ScrollRect>()
        ->SetNormalizedPosition(Axis::Vertical, position);
    RunFor(1s);
  };
  EXPECT_EQ(up(), "2") << "at the end, below the two older requests";
  scrollTo(0.5f);
  EXPECT_EQ(up(), "1") << "at the middle request";
  scrollTo(1);
  EXPECT_EQ(up(), "none") << "at the top";

  // Scrolled up line by line from the end, each request counts once it has left the view above, and not while any of
  // it shows.
  const auto items = Scene::Find("UiContainer/PopupLayer/ChatPopupModel/Messages/Viewport/Items");
  ASSERT_EQ(items->Children().size(), 43u);
  // Read once before the loop: scrolling moves the items, while the viewport stays where it is.
  const Rect view = Scene::Find("UiContainer/PopupLayer/ChatPopupModel/Messages/Viewport")->GetRect()->WorldRect();
  int justGone = 0;
  for (float position = 0; position <= 1; position += 0.01f) {
    scrollTo(position);
    int above = 0;
    bool clear = true;
    bool nearlyInSight = false;
    // The request at 42 is the last item, so it cannot be scrolled out above the view and is left
    // out.
    for (const size_t index : {0, 21}) {
      const Rect request = items->Children()[index]->GetRect()->WorldRect();
      // Y grows upwards, so a request is above the view when its lower edge has reached the view's
      // upper edge.
      if (request.Y >= view.Max().Y) ++above;
      // A request cut by the view's upper edge makes the position unclear, and the loop passes
      // over it without comparing.
      if (request.Y < view.Max().Y && request.Max().Y > view.Max().Y) clear = false;
      // Gone from sight, but by less than half the view's height: the case in which a count that
      // lags behind would show.
      if (request.Y >= view.Max().Y && request.Y < view.Max().Y + view.Height / 2) nearlyInSight = true;
    }
    if (!clear) continue;
    EXPECT_EQ(up(), above > 0 ? std::to_string(above) : "none") << "at " << position;
    // The increment runs only for a request near the edge, so the picture is taken at the first
    // such position and not again.
    if (nearlyInSight && justGone++ == 0) SaveScreenshot("build/screenshots/chat-way-up.png");
  }
  // Guards the loop itself: had the steps met no request just above the edge, the comparisons
  // would have proved little.
  EXPECT_GT(justGone, 0) << "no request stood just above the view";
  proxy->Dispose();
}

TEST_F(ChatServiceTest, ARemovedPlayerSeesTheOldClanLockedWithOneNoticeOfTheRemovalOnce) {
  // The player has no clan now, and the state names the old one by id. The stub returns it for
  // that id, so the popup has something to show.
  ChatTestClans::OldModel = ChatTestClans::Model;
  ChatTestClans::Model = New<NeighborhoodModel>();
  Await(UpdateModelCommand<IStateModel>([](const Ref<IStateModel>& state) {
          state->SetOldNeighborhoodId(Clan);
        }).Execute());
  const auto proxy =
      New<ChatProxy>(Clans, Chat, Session::Service::Get<IPeopleService>(),
                     Session::Service::Get<ILocalizationService>(), ProfileServiceUtility::GetModel<IStateModel>());
  int accessUpdates = 0;
  // Subscribed before the popup opens, so that an update made while it opens is counted too.
  const Subscription access = proxy->ChatAccessUpdated.Subscribe([&] { ++accessUpdates; });
  proxy->ShowPopup();
  RunFor(2s);
  // Updating the popup that is already open must not raise the access event a second time.
  proxy->UpdatePopup();
  RunFor(2s);
  std::filesystem::create_directories("build/screenshots");
  SaveScreenshot("build/screenshots/chat-removed.png");
  // The old clan's id is cleared once it has been shown, so the state no longer holds a removal to
  // tell of.
  EXPECT_EQ(ProfileServiceUtility::GetModel<IStateModel>()->OldNeighborhoodId(), 0);
  EXPECT_EQ(accessUpdates, 1);
  proxy->Dispose();
}

}  // namespace
}  // namespace Tidewell
