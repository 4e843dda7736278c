#include <gtest/gtest.h>

#include <functional>

#include "app/local_server_transport.h"
#include "base/text/format.h"
#include "engine/loop/waits.h"
#include "engine/mobile/purchase_store.h"
#include "game/battle_pass/commands/battle_pass_premium_commands.h"
#include "game/battle_pass/commands/battle_pass_score_commands.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/network/players/player_commands.h"
#include "game/news/news_item.h"
#include "game/news/news_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_models.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/server/regatta_response.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/social/chat/commands/chat_commands.h"
#include "game/social/chat/i_chat_service.h"
#include "game/social/chat/messages/chat_messages.h"
#include "game/social/clans/clan_codes.h"
#include "game/social/clans/clan_role.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_commands.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/people/i_people_service.h"
#include "server/chat/chat_server.h"
#include "server/local_server.h"
#include "server/neighborhood/clan_store.h"
#include "server/state/state_store.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {
namespace {

// The feeds of the island's people as the game asks them, each at every try cut off in transit, answered with
// garbage, or refused as the servers refuse a hostile request. Whatever comes back, the player is told (the
// connection alert) or the feature keeps what it had and says so; the next try after the server is sound again
// works; and nothing the player has is written over.

struct Fault {
  const char* Name;
  ServerFault Kind;
};

std::vector<Fault> Faults() {
  using enum ServerFault::Kind;
  return {
      {"cut off", {.What = CutOff}},
      {"not JSON", {.What = Reply, .Body = "}garbage<"}},
      {"wrong kinds",
       {.What = Reply,
        .Body = R"({"_id": "seven", "name": 7, "players": "none", "status": [1], "boats": 7, "items": {"a": 1}})"}},
      {"an empty object", {.What = Reply, .Body = "{}"}},
      {"empty", {.What = Reply, .Body = ""}},
      {"500", {.What = Status500}},
      {"refused",
       {.What = Reply, .Body = R"({"status": "error", "error": "the request names another player"})", .Status = 403}},
  };
}

// Level 15, with the clan house and the yacht club standing.
constexpr char FARM[] = R"({"firstName": "Ada", "locations": {"town": {"state": "started", "location_items":
    {"9001": {"uid": "clan_house", "col": 24, "row": 26, "state": "idle"},
     "9002": {"uid": "yacht_club", "col": 30, "row": 20, "state": "idle"}}}},
  "persistentData": {"welcome_heard": "yes"},
  "consumables": {"level": 15, "coin": 2000, "diamond": 50, "energy": 200, "wheat": 60, "corn": 60}})";

class FeedFaultsTest : public ProfileTest {
public:
  // The rows of the tables play through these.
  using EngineTest::Await;
  using EngineTest::RunFor;
  using EngineTest::RunUntil;
  using ProfileTest::JoinBotClanBeforeTheRace;
  using ProfileTest::OpenBotClan;
  using ProfileTest::SavedState;
  using ProfileTest::Server;

  void Prepare(bool inAClan) {
    RunsBattlePasses = true;
    StartWithState(FARM);
    RunFor(2s);
    if (inAClan) JoinARacingClan();
    Before = SavedState();
  }

  static Ref<IRegattaProvider> Regatta() { return Session::Provider::Get<IRegattaProvider>(); }
  static Ref<INeighborhoodService> Clans() { return Session::Service::Get<INeighborhoodService>(); }
  static Ref<IChatService> Chat() { return Session::Service::Get<IChatService>(); }
  LocalServer& Servers() { return Server().Server(); }

  static bool IsRacing() {
    const auto boat = Regatta()->RegattaState() == RegattaStateType::Active ? Regatta()->GetSelfRegattaBoat() : nullptr;
    return boat && boat->Place() > 0;
  }

  // As a member who was in the clan before the race began; its bots keep still.
  void JoinARacingClan() {
    Clan = JoinBotClanBeforeTheRace();
    Await(Regatta()->SwitchState(RegattaStateType::Idle));
    RunUntil(IsRacing);
  }

  static bool AlertShows() { return LookFor("AlertMessageModel").IsVisible; }

  // What the player was shown of a try that met the fault: the alert, or nothing while the feature went on.
  struct Tried {
    int Alerts = 0;
    bool Ended = false;     // by itself, or by the player's answer to the alert
    bool Retried = false;   // by the alert's Try again
    bool Reloaded = false;  // by the alert's Reload, which starts the game over
  };

  // The player answers an alert that offers only Reload once the connection is back: the game starts over.
  void ReloadOnceSound() {
    Player::Tap("AlertMessageModel/Body/ButtonRow/Reload");
    RunUntil([] { return LookFor("TownScreen").IsVisible && !AlertShows(); }, 120s);
    RunFor(5s);
  }

  // Plays `play` against the fault at every try, answers each alert as a player would, and lets the feature settle.
  // An alert that offers to try again is answered so once the server is sound: that try must then work.
  Tried TryUnder(const ServerFault& fault, const std::function<Task<>()>& play) {
    Tried tried;
    ServerFault always = fault;
    always.Count = ServerFault::Always;
    Server().Fail(always);
    const Task<> task = play();
    // A try that neither ends nor tells the player within two minutes of play is a silent hang.
    while (!task.IsDone() && tried.Alerts < 20) {
      try {
        RunUntil([&] { return task.IsDone() || AlertShows(); }, 120s);
      } catch (const std::exception&) {
        ADD_FAILURE() << "the try neither ended nor told the player: " << DescribeScreen();
        break;
      }
      if (!AlertShows()) break;
      ++tried.Alerts;
      EXPECT_TRUE(LookFor("\"No connection\"").IsVisible) << DescribeScreen();
      if (LookFor("AlertMessageModel/Body/ButtonRow/Ok").IsVisible) {
        Player::Tap("AlertMessageModel/Body/ButtonRow/Ok");
      } else if (LookFor("AlertMessageModel/Body/ButtonRow/Retry").IsVisible) {
        Server().ClearFaults();
        Player::Tap("\"Try again\"");
        tried.Retried = true;
      } else {
        Server().ClearFaults();
        ReloadOnceSound();
        tried.Reloaded = true;
        break;
      }
      RunUntil([] { return !AlertShows(); });
    }
    tried.Ended = task.IsDone() || tried.Reloaded;
    if (tried.Retried) EXPECT_TRUE(task.IsSucceeded());
    RunFor(3s);
    Server().ClearFaults();
    AnswerTheAlerts();
    TakeErrors();
    return tried;
  }

  // Plays for that long, answering each alert with OK as it comes, and counts them. An alert that offers no OK holds
  // the play until the server answers: it ends the count.
  struct Dismissed {
    int Alerts = 0;
    bool Held = false;  // by an alert that offers no OK
  };
  Dismissed DismissAlertsFor(TimeSpan span) {
    Dismissed dismissed;
    int& alerts = dismissed.Alerts;
    TimeSpan played{};
    while (played < span) {
      while (played < span && !AlertShows()) {
        Step();
        played += FrameLength;
      }
      if (!AlertShows()) break;
      ++alerts;
      if (!LookFor("AlertMessageModel/Body/ButtonRow/Ok").IsVisible) {
        dismissed.Held = true;
        break;
      }
      Player::Tap("AlertMessageModel/Body/ButtonRow/Ok");
      RunUntil([] { return !AlertShows(); });
    }
    return dismissed;
  }

  // With the server sound again, as a player answers what is still shown: OK, or Try again.
  void AnswerTheAlerts() {
    for (int alert = 0; alert < 20 && AlertShows(); ++alert) {
      if (LookFor("AlertMessageModel/Body/ButtonRow/Ok").IsVisible)
        Player::Tap("AlertMessageModel/Body/ButtonRow/Ok");
      else if (LookFor("AlertMessageModel/Body/ButtonRow/Retry").IsVisible)
        Player::Tap("\"Try again\"");
      else
        ReloadOnceSound();
      RunFor(2s);
    }
  }

  // Nothing that the player had is lost, whatever the feed brought, but what the action gives away.
  void ExpectTheFarmKept(bool clanKept = true, const std::vector<std::string>& spent = {}) {
    const Json after = SavedState();
    EXPECT_EQ(after["firstName"], Json("Ada"));
    for (const char* uid : {"level", "coin", "diamond", "wheat", "corn"})
      if (std::ranges::find(spent, uid) == spent.end())
        EXPECT_GE(after["consumables"].Get<int>(uid), Before["consumables"].Get<int>(uid)) << uid;
    if (clanKept) EXPECT_EQ(after["neighborhoodId"], Before["neighborhoodId"]) << "the player's clan was lost";
    EXPECT_EQ(after["locations"]["town"]["location_items"].Size(),
              Before["locations"]["town"]["location_items"].Size());
    // The season pass's season and the news seen stay, as does the race's progress.
    if (const Json& seasons = Before["battlepass"]["events"]; seasons.IsObject())
      for (const auto& [season, record] : seasons.Members())
        EXPECT_EQ(after["battlepass"]["events"][season]["score"], record["score"]) << season;
    if (const Json& news = Before["news"]["started"]; news.IsObject())
      for (const auto& [entry, record] : news.Members())
        EXPECT_FALSE(after["news"]["started"][entry].IsNull()) << entry;
  }

  // A bot member's request for corn, new in the chat.
  Ref<ConsumableRequestMessage> OpenRequest() {
    const auto members = Servers().Clans().Members(Clan);
    const auto bot = std::ranges::find_if(members, [](const ClanMember& member) { return member.IsBot; });
    if (bot == members.end()) throw Error("the clan has no bot");
    const Json item =
        Servers().Chat().AddItem(Clan, bot->Player,
                                 Json::Object({{"type", "request"},
                                               {"neighborhoodID", Clan},
                                               {"consumable", "corn"},
                                               {"amount", 3},
                                               {"requestEndTime", ITimeService::Now().UnixSeconds() + 3600},
                                               {"helpers", Json::Array()}}),
                                 ITimeService::Now());
    const int64_t id = item.Get<int64_t>("_id");
    Requests.push_back(id);
    Await(Chat()->RequestNewMessages());
    for (const Ref<ChatMessage>& message : Chat()->Messages())
      if (const auto request = As<ConsumableRequestMessage>(message); request && request->ServerId == id)
        return request;
    throw Error("the chat has not read the request");
  }

  // A task of the own boat that nobody holds.
  int32_t FreeTask() const {
    for (const Ref<RegattaTask>& task : Regatta()->GetSelfRegattaBoat()->Tasks())
      if (task->State() == RegattaTaskState::StateInactive) return task->Uid();
    throw Error("the boat has no free task");
  }

  // Takes a free task and does it, as the testers' tool does; ends once the race no longer holds it as the player's.
  Task<> FinishATask() {
    return [test = this](this auto) -> Task<> {
      // A done report that waits to be sent again holds the player's task on the server: the race's next reply sends
      // it.
      const auto race = ProfileServiceUtility::GetModel<ICurrentRegattaModel>();
      if (race->UnreportedDoneTask() >= 0) co_await Regatta()->GetRegattaStatus();
      for (int second = 0; race->UnreportedDoneTask() >= 0 && second < 30; ++second) co_await Delay(Seconds(1));
      co_await Regatta()->TakeTask(test->FreeTask());
      const Ref<RegattaTask> task = Regatta()->CurrentTask();
      if (!task) throw Error("no task was taken");
      test->DoneTokens += task->Tokens();
      task->CheatComplete();
      for (int second = 0; Regatta()->CurrentTask() && second < 100; ++second) co_await Delay(Seconds(1));
    }();
  }

  // Each task that the race holds done by the player paid its tokens once.
  void ExpectTokensOnce() {
    RunFor(5s);
    Await(Regatta()->GetRegattaStatus());
    int done = 0;
    for (const Ref<RegattaTask>& task : Regatta()->GetSelfRegattaBoat()->Tasks())
      done += task->State() == RegattaTaskState::StateComplete ? task->Tokens() : 0;
    EXPECT_EQ(ConsumableUtility::GetConsumableCount("i_season_regatta_token"), done);
    EXPECT_LE(done, DoneTokens);
  }

  // The season's first reward, 150 coins on its free track, reached and not claimed: after each claim it is handed
  // back to the track, as the season does with a reward that the score reaches.
  void ReachAReward() {
    const auto season = BattlePassLocation::ActiveSeason();
    Claimed = New<BattlePassReward>("coin", 10, 150, BattlePassReward::Default);
    Await(season->UnlockRewards({Claimed}));
    CoinsBefore = ConsumableUtility::GetConsumableCount("coin");
    RunFor(5s);
  }

  // Its coins came once, through a start over if the alert asked for one, the reward is gone from the track, and the
  // server holds the same.
  void ExpectTheRewardClaimedOnce() {
    RunFor(3s);
    const auto season = BattlePassLocation::ActiveSeason();
    EXPECT_EQ(ConsumableUtility::GetConsumableCount("coin"), CoinsBefore + Claimed->Count());
    EXPECT_TRUE(BattlePassUtility::IsRewardClaimed(Claimed, *season));
    EXPECT_NO_THROW(
        RunUntil([&] { return SavedState()["consumables"].Get<int>("coin") == CoinsBefore + Claimed->Count(); }, 60s));
  }

  // A news gift of 5 coins, each a new one, collected from its reward popup.
  void CollectANewsGift() {
    CoinsBefore = ConsumableUtility::GetConsumableCount("coin");
    const auto gift = NewsUtility::TryCreateNewsItem(
        Format("news_gift_{}", ++StrangerCount),
        Json::Parse(Format(R"({{"type": "reward", "rewardPack": {{"coin": 5}}, "till": {}}})",
                           ITimeService::Now().UnixSeconds() + 3600)));
    if (!gift) throw Error("no gift");
    gift->SetStarted();
    gift->Clicked();
    gift->SetComplete();
    RunFor(2s);
    Player::Tap("CompactRewardPopupModel/Ok");
  }

  // Paid once in the game, through a start over if the alert asked for one, and held so on the server.
  void ExpectTheGiftPaidOnce() {
    RunFor(3s);
    EXPECT_EQ(ConsumableUtility::GetConsumableCount("coin"), CoinsBefore + 5);
    EXPECT_NO_THROW(RunUntil([&] { return SavedState()["consumables"].Get<int>("coin") == CoinsBefore + 5; }, 60s))
        << "the server holds " << SavedState()["consumables"]["coin"].ToText();
  }

  bool ServerHoldsThePremiumPass() {
    const auto season = BattlePassLocation::ActiveSeason();
    return season && SavedState()["battlepass"]["events"][season->Uid()]["premium"] == Json(true);
  }

  std::string Self() const { return ProfileServiceUtility::GetModel<IStateModel>()->CurrentId(); }

  // The player leads a clan of their own, with a new crew member in it whom the game knows.
  std::string LeadAClanWithANewMember() {
    const auto clan = Clans()->GetNeighborhoodModel();
    if (!clan || !clan->IsValid()) {
      Await(Neighborhood::CreateNeighborhoodCommand{
          .ClanData = {.Name = "Gulls", .Language = "en", .AccessType = "open", .MinLevel = 1}}
                .Execute());
      Clan = Clans()->GetNeighborhoodModel()->Id();
    }
    const std::string member = Format("an:crew-{}", ++StrangerCount);
    Servers().States().Save("state", member,
                            {.Document = Json::Object({{"_id", member},
                                                       {"firstName", "Finn"},
                                                       {"neighborhoodID", Clan},
                                                       {"consumables", Json::Object({{"level", 12}})}})});
    Servers().Clans().Join(Clan, {.Player = member, .Level = 12});
    Await(Clans()->RequestStateNeighborhood(Clan));
    Crew = member;
    return member;
  }

  // Players the game has not met yet, with farms on the server.
  std::vector<std::string> Strangers() {
    std::vector<std::string> ids;
    for (int more = 0; more < 2; ++more) {
      const std::string id = Format("an:stranger-{}", ++StrangerCount);
      Servers().States().Save(
          "state", id,
          {.Document =
               Json::Object({{"_id", id}, {"firstName", "Wren"}, {"consumables", Json::Object({{"level", 9}})}})});
      ids.push_back(id);
    }
    return ids;
  }

  Json Before;
  int64_t Clan = 0;
  std::vector<Ref<NeighborhoodModel>> Found;
  NeighborhoodJoinStatus Joined = NeighborhoodJoinStatus::Failed;
  int Lines = 0;
  int DoneTokens = 0;
  int StrangerCount = 0;
  std::string Crew;  // the member that the latest try acts on
  int CoinsBefore = 0;
  Ref<BattlePassReward> Claimed;  // the reward that the latest try claims
  std::vector<int64_t> Requests;  // made by OpenRequest, the latest last
  std::vector<Ref<IPlayer>> People;
};

// A feed, the path that its requests take, and what the player does with it.
struct Feed {
  const char* Name;
  std::string Path;
  bool InAClan = true;
};

void PrintTo(const Feed& feed, std::ostream* out) { *out << feed.Name; }

class AFeedUnderFault : public FeedFaultsTest, public testing::WithParamInterface<Feed> {
protected:
  void SetUp() override {
    FeedFaultsTest::SetUp();
    Prepare(GetParam().InAClan);
  }
};

// A start of a member of a racing clan, with one feed failing at every try from the first request on. The start ends
// in play, the farm and the clan are kept, and once the server is sound again the clan, its chat and its race come
// back within a minute of play.
class AStartUnderFault : public AFeedUnderFault {};

TEST_P(AStartUnderFault, EndsInPlayKeepsTheFarmAndRecoversSoon) {
  const int64_t raceId = Regatta()->GetRegatta()->RegattaId();
  for (const Fault& fault : Faults()) {
    SCOPED_TRACE(fault.Name);
    StopGame();
    BeginGame();
    ServerFault always = fault.Kind;
    always.Path = GetParam().Path;
    always.Count = ServerFault::Always;
    Server().Fail(always);
    // The start plays, and the player is told of the outage once: dismissed, the alert stays away while the feed's
    // own retries go on, for minutes of play.
    const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
    const Dismissed told = DismissAlertsFor(100s);
    EXPECT_TRUE(launch.IsDone()) << "the start waits for the feed: " << DescribeScreen();
    EXPECT_FALSE(told.Held) << "the farm waits for the feed: " << DescribeScreen();
    EXPECT_LE(told.Alerts, 1) << "one outage, told more than once";
    EXPECT_TRUE(LookFor("TownScreen").IsVisible) << DescribeScreen();
    Server().ClearFaults();
    AnswerTheAlerts();
    EXPECT_NO_THROW(RunUntil([&] { return launch.IsDone(); }));
    TakeErrors();
    ExpectTheFarmKept();
    EXPECT_EQ(SavedState()["currentRegatta"]["startTime"].ToText(), Before["currentRegatta"]["startTime"].ToText())
        << "the race's progress was written over";
    // Sound again: the clan is known, its race sails (at the race's next try, which waits longer after each failed
    // one, 5 minutes at most) and its chat is read.
    EXPECT_NO_THROW(RunUntil([] { return Clans()->GetNeighborhoodModel()->IsValid() && IsRacing(); }, 5min))
        << "state " << EnumName(Regatta()->RegattaState());
    EXPECT_EQ(Clans()->GetNeighborhoodModel()->Id(), Clan);
    EXPECT_EQ(Regatta()->GetRegatta()->RegattaId(), raceId);
    EXPECT_NO_THROW(Await(Chat()->RequestNewMessages()));
    TakeErrors();
  }
}

INSTANTIATE_TEST_SUITE_P(FeedFaults, AStartUnderFault,
                         testing::Values(Feed{"clan", "/neighborhood/"}, Feed{"chat", "/chat/"},
                                         Feed{"regatta", "/regatta/"}, Feed{"people", "/adapters/get-vars"},
                                         Feed{"battle_pass", "/battle-pass"}, Feed{"news", "/news/"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// What the player does that asks a feed, and what shows that it worked once the server is sound again.
struct Action {
  const char* Name;
  std::string Path;
  bool InAClan = true;
  std::function<Task<>(FeedFaultsTest&)> Play;
  std::function<void(FeedFaultsTest&)> ExpectDone;
  std::vector<std::string> Spent = {};  // what the action may take from the player
  std::function<void(FeedFaultsTest&)> ExpectAfterFault = {};
  // What stands before each try, set with the server sound: a member to remove, a clan to leave.
  std::function<void(FeedFaultsTest&)> Ready = {};
};

void PrintTo(const Action& action, std::ostream* out) { *out << action.Name; }

class AnActionUnderFault : public FeedFaultsTest, public testing::WithParamInterface<Action> {
protected:
  void SetUp() override {
    FeedFaultsTest::SetUp();
    Prepare(GetParam().InAClan);
  }
};

TEST_P(AnActionUnderFault, TellsThePlayerOrGoesOnKeepsTheFarmAndWorksOnTheNextTry) {
  const Action& action = GetParam();
  for (const Fault& fault : Faults()) {
    SCOPED_TRACE(fault.Name);
    ServerFault onPath = fault.Kind;
    onPath.Path = action.Path;
    if (action.Ready) action.Ready(*this);
    Before = SavedState();
    const Tried tried = TryUnder(onPath, [&] { return action.Play(*this); });
    EXPECT_TRUE(tried.Ended) << "the try neither ended nor told the player";
    EXPECT_LE(tried.Alerts, 1) << "one failed try, told more than once";
    ExpectTheFarmKept(action.InAClan, action.Spent);
    if (action.ExpectAfterFault) action.ExpectAfterFault(*this);
    // The next try, with the server sound.
    if (action.Ready) action.Ready(*this);
    const Task<> again = action.Play(*this);
    EXPECT_NO_THROW(Await(again, 120s));
    EXPECT_FALSE(AlertShows()) << DescribeScreen();
    if (again.IsSucceeded()) action.ExpectDone(*this);
    for (const std::string& error : UntakenErrors()) ADD_FAILURE() << "logged on the next try: " << error;
    TakeErrors();
    Before = SavedState();
  }
}

size_t HelpersOf(FeedFaultsTest& test, int64_t request) {
  for (const Json& item : test.Server().Server().Chat().Items(test.Clan))
    if (item.Get<int64_t>("_id") == request) return item["helpers"].Size();
  return 99;
}

// The player's own help requests that the chat server holds open.
std::vector<int64_t> OwnOpenRequests(FeedFaultsTest& test) {
  std::vector<int64_t> ids;
  for (const Json& item : test.Server().Server().Chat().OpenRequests(test.Clan))
    if (item["user"] == Json(test.Self()) && item["type"] == Json("request")) ids.push_back(item.Get<int64_t>("_id"));
  return ids;
}

std::optional<ClanMember> CrewMember(FeedFaultsTest& test) {
  return test.Server().Server().Clans().Member(test.Clan, test.Crew);
}

int64_t ChatCount(FeedFaultsTest& test, const std::string& text, int64_t clan) {
  int64_t count = 0;
  for (const Json& item : test.Server().Server().Chat().Items(clan)) count += item["text"] == Json(text);
  return count;
}

INSTANTIATE_TEST_SUITE_P(
    FeedFaults, AnActionUnderFault,
    testing::Values(
        // The clan popup looks at its clan, or at another's.
        Action{"clan_get", "/neighborhood/get", true,
               [](FeedFaultsTest&) { return Neighborhood::RequestUserNeighborhoodCommand{}.Execute(); },
               [](FeedFaultsTest& test) { EXPECT_EQ(test.Clans()->GetNeighborhoodModel()->Id(), test.Clan); }},
        Action{"clan_search", "/neighborhood/search", true,
               [](FeedFaultsTest& test) {
                 return [test = &test](this auto) -> Task<> {
                   test->Found = co_await FeedFaultsTest::Clans()->SearchNeighborhood("", {});
                 }();
               },
               [](FeedFaultsTest& test) { EXPECT_FALSE(test.Found.empty()); }},
        Action{"clan_join", "/neighborhood/join", false,
               [](FeedFaultsTest& test) {
                 return [test = &test, clan = test.OpenBotClan()](this auto) -> Task<> {
                   test->Joined = co_await Neighborhood::JoinNeighborhoodCommand{.NeighborhoodId = clan}.Execute();
                 }();
               },
               [](FeedFaultsTest& test) {
                 EXPECT_EQ(test.Joined, NeighborhoodJoinStatus::Success);
                 EXPECT_TRUE(test.Clans()->GetNeighborhoodModel()->IsValid());
                 test.Await(Neighborhood::QuitNeighborhoodCommand{}.Execute());
               }},
        Action{"clan_create", "/neighborhood/create", false,
               [](FeedFaultsTest&) {
                 return Neighborhood::CreateNeighborhoodCommand{
                     .ClanData = {.Name = "Gulls", .Language = "en", .AccessType = "open", .MinLevel = 1}}
                     .Execute();
               },
               [](FeedFaultsTest& test) {
                 EXPECT_EQ(test.Clans()->GetNeighborhoodModel()->Name(), "Gulls");
                 test.Await(Neighborhood::QuitNeighborhoodCommand{}.Execute());
               }},
        // The chat, open: its poll, a line written, a gift to a member's request.
        Action{"chat_get", "/chat/get", true,
               [](FeedFaultsTest&) {
                 return [](this auto) -> Task<> { co_await FeedFaultsTest::Chat()->RequestNewMessages(); }();
               },
               [](FeedFaultsTest&) {}},
        Action{"chat_add", "/chat/add", true,
               [](FeedFaultsTest& test) {
                 test.Lines += 1;
                 return FeedFaultsTest::Chat()->SendTextMessage(Format("Fair winds {}", test.Lines));
               },
               [](FeedFaultsTest& test) {
                 // The line sent again under the fault is stored once at most, the sound one once.
                 EXPECT_LE(ChatCount(test, Format("Fair winds {}", test.Lines - 1), test.Clan), 1);
                 EXPECT_EQ(ChatCount(test, Format("Fair winds {}", test.Lines), test.Clan), 1);
               }},
        Action{"chat_help",
               "/chat/help",
               true,
               [](FeedFaultsTest& test) { return GiveConsumablesCommand(test.OpenRequest()).Execute(); },
               [](FeedFaultsTest& test) {
                 // The gift sent again under the fault counted once at most, and the sound one once.
                 ASSERT_GE(test.Requests.size(), 2u);
                 EXPECT_LE(HelpersOf(test, test.Requests[test.Requests.size() - 2]), 1u);
                 EXPECT_EQ(HelpersOf(test, test.Requests.back()), 1u);
               },
               {"corn"},
               [](FeedFaultsTest& test) {
                 // The giver lost the piece exactly when the server counted the gift, once the chat's next pass has
                 // sent again a gift that the fault left held.
                 test.RunUntil(
                     [&] {
                       return test.SavedState()["chatGifts"].IsNull() || test.SavedState()["chatGifts"].Size() == 0;
                     },
                     30s);
                 const int lost =
                     test.Before["consumables"].Get<int>("corn") - test.SavedState()["consumables"].Get<int>("corn");
                 EXPECT_EQ(lost, static_cast<int>(HelpersOf(test, test.Requests.back())));
               }},
        // A help request of the player's own: stored once whatever came back, and once on the sound try.
        Action{"chat_request",
               "/chat/add",
               true,
               [](FeedFaultsTest&) {
                 return [](this auto) -> Task<> {
                   const auto corn = co_await LoadConsumableConfigCommand<ItemConsumableConfig>("corn").Execute();
                   co_await RequestConsumablesCommand(corn, 3).Execute();
                 }();
               },
               [](FeedFaultsTest& test) { EXPECT_EQ(OwnOpenRequests(test).size(), 1u); },
               {},
               [](FeedFaultsTest& test) { EXPECT_LE(OwnOpenRequests(test).size(), 1u) << "one request, stored twice"; },
               [](FeedFaultsTest& test) {
                 // As its author takes it: the server holds one running request of a member.
                 for (const int64_t id : OwnOpenRequests(test)) test.Server().Server().Chat().RemoveItem(id);
               }},
        // The leader of a clan removes a member, makes one an elder; a member leaves.
        Action{
            "clan_kick",
            "/neighborhood/kick",
            false,
            [](FeedFaultsTest& test) { return Neighborhood::KickNeighborCommand{.KickTargetId = test.Crew}.Execute(); },
            [](FeedFaultsTest& test) { EXPECT_FALSE(CrewMember(test)) << "the member stays"; },
            {},
            [](FeedFaultsTest& test) {
              // The player still leads the clan, and sees the member gone exactly when the server has removed them.
              EXPECT_EQ(test.Server().Server().Clans().Member(test.Clan, test.Self())->Rank, ClanRank::Admin);
              const auto shown = FeedFaultsTest::Clans()->GetNeighborhoodModel()->Players();
              EXPECT_EQ(std::ranges::find(shown, test.Crew) != shown.end(), CrewMember(test).has_value());
            },
            [](FeedFaultsTest& test) { test.LeadAClanWithANewMember(); }},
        Action{"clan_role",
               "/neighborhood/set-role",
               false,
               [](FeedFaultsTest& test) { return FeedFaultsTest::Clans()->SetRole(test.Crew, ClanRole::Elder); },
               [](FeedFaultsTest& test) {
                 ASSERT_TRUE(CrewMember(test));
                 EXPECT_EQ(CrewMember(test)->Rank, ClanRank::Elder);
               },
               {},
               [](FeedFaultsTest& test) {
                 // The member is shown an elder exactly when the server has made them one.
                 EXPECT_EQ(test.Server().Server().Clans().Member(test.Clan, test.Self())->Rank, ClanRank::Admin);
                 ASSERT_TRUE(CrewMember(test));
                 EXPECT_EQ(FeedFaultsTest::Clans()->GetNeighborhoodModel()->GetMemberRole(test.Crew) == ClanRole::Elder,
                           CrewMember(test)->Rank == ClanRank::Elder);
               },
               [](FeedFaultsTest& test) { test.LeadAClanWithANewMember(); }},
        Action{"clan_quit",
               "/neighborhood/quit",
               false,
               [](FeedFaultsTest&) { return Neighborhood::QuitNeighborhoodCommand{}.Execute(); },
               [](FeedFaultsTest& test) {
                 EXPECT_FALSE(test.Server().Server().Clans().Member(test.Clan, test.Self()));
                 EXPECT_FALSE(FeedFaultsTest::Clans()->GetNeighborhoodModel()->IsValid());
               },
               {},
               [](FeedFaultsTest& test) {
                 // The player's stored clan is the one the server lists the player in.
                 const auto listed = test.Server().Server().Clans().ClanOf(test.Self());
                 EXPECT_EQ(test.SavedState()["neighborhoodID"].ToText(), std::to_string(listed.value_or(0)));
               },
               [](FeedFaultsTest& test) {
                 if (!test.Server().Server().Clans().Member(test.Clan, test.Self()))
                   test.Clan = test.JoinBotClanBeforeTheRace();
               }},
        // The race: its status, a task taken, a task done.
        Action{"regatta_get", "/regatta/get", true,
               [](FeedFaultsTest&) { return FeedFaultsTest::Regatta()->GetRegattaStatus(); },
               [](FeedFaultsTest&) { EXPECT_TRUE(FeedFaultsTest::IsRacing()); }},
        Action{"regatta_take", "/regatta/take-task", true,
               [](FeedFaultsTest& test) { return FeedFaultsTest::Regatta()->TakeTask(test.FreeTask()); },
               [](FeedFaultsTest& test) {
                 ASSERT_TRUE(FeedFaultsTest::Regatta()->CurrentTask());
                 test.Await(
                     FeedFaultsTest::Regatta()->CancelAssignedTask(FeedFaultsTest::Regatta()->CurrentTask()->Uid()));
                 test.RunFor(2s);
               }},
        Action{"regatta_done", "/regatta/done-task", true, [](FeedFaultsTest& test) { return test.FinishATask(); },
               [](FeedFaultsTest& test) { test.ExpectTokensOnce(); }},
        // The season pass bought: the purchase is the store's, and it reaches the server in the state's batches,
        // which go on under the fault for half a minute of play.
        Action{"battle_pass_buy",
               "/adapters/pack",
               false,
               [](FeedFaultsTest&) {
                 return [](this auto) -> Task<> {
                   PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy);
                   co_await BuyPremiumBattlePassCommand("battlepass_premium", BattlePassLocation::ActiveSeason(),
                                                        BattlePassSourceType::Offer)
                       .Execute();
                   co_await Delay(Seconds(30));
                 }();
               },
               [](FeedFaultsTest& test) { EXPECT_TRUE(test.ServerHoldsThePremiumPass()); },
               {},
               [](FeedFaultsTest& test) {
                 // Bought once, held in the game and, once the server is sound, on the server.
                 EXPECT_TRUE(BattlePassLocation::ActiveSeason()->IsPremium());
                 EXPECT_NO_THROW(test.RunUntil([&] { return test.ServerHoldsThePremiumPass(); }, 60s));
               },
               [](FeedFaultsTest& test) {
                 test.Await(SetPremiumBattlePassCommand(false).Execute());
                 test.RunFor(5s);
               }},
        // A reached reward of the season claimed, in the same batches.
        Action{"battle_pass_claim",
               "/adapters/pack",
               false,
               [](FeedFaultsTest& test) {
                 return [test = &test](this auto) -> Task<> {
                   const auto season = BattlePassLocation::ActiveSeason();
                   co_await AddBattlePassRewardCommand(test->Claimed, {},
                                                       BattlePassUtility::GetExpirationInterval(*season))
                       .Execute();
                   co_await Delay(Seconds(30));
                 }();
               },
               [](FeedFaultsTest& test) { test.ExpectTheRewardClaimedOnce(); },
               {},
               [](FeedFaultsTest& test) { test.ExpectTheRewardClaimedOnce(); },
               [](FeedFaultsTest& test) { test.ReachAReward(); }},
        // A gift of the news collected, which reaches the server in the state's batches as the purchase does.
        Action{"news_gift",
               "/adapters/pack",
               false,
               [](FeedFaultsTest& test) {
                 test.CollectANewsGift();
                 return Delay(Seconds(30));
               },
               [](FeedFaultsTest& test) { test.ExpectTheGiftPaidOnce(); },
               {},
               [](FeedFaultsTest& test) { test.ExpectTheGiftPaidOnce(); }},
        // The people bar's records of players the game has not met.
        Action{"people", "/adapters/get-vars-multi", true,
               [](FeedFaultsTest& test) {
                 return [test = &test, ids = test.Strangers()](this auto) -> Task<> {
                   test->People = co_await Session::Service::Get<IPeopleService>()->GetPlayers(ids);
                 }();
               },
               [](FeedFaultsTest& test) { EXPECT_FALSE(test.People.empty()); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// The open chat's own polls, each failing at every try: a failed poll is logged as one, whether its request failed or
// its page could not be read, the lines shown stay, and the poll after the server is sound again reads the new ones.
TEST_F(FeedFaultsTest, AFailedChatPollIsLoggedAsOneAndTheChatKeepsItsLines) {
  Prepare(true);
  const auto shown = [](const std::string& text) {
    return std::ranges::any_of(Chat()->Messages(), [&](const Ref<ChatMessage>& message) {
      const auto line = As<TextMessage>(message);
      return line && line->Text == text;
    });
  };
  Await(Chat()->SendTextMessage("Before the storm"));
  Chat()->StartLiveUpdate();
  RunUntil([&] { return shown("Before the storm"); });
  for (const Fault& fault : Faults()) {
    SCOPED_TRACE(fault.Name);
    ServerFault onPolls = fault.Kind;
    onPolls.Path = "/chat/get";
    onPolls.Count = ServerFault::Always;
    Server().Fail(onPolls);
    RunFor(30s);
    Server().ClearFaults();
    for (const std::string& error : UntakenErrors()) EXPECT_EQ(error.find("Unobserved"), std::string::npos) << error;
    TakeErrors();
    EXPECT_TRUE(WasLogged("A poll failed")) << "the failed poll is not logged";
    EXPECT_TRUE(shown("Before the storm"));
    const std::string after = Format("After {}", fault.Name);
    Servers().Chat().AddItem(Clan, Servers().Clans().Members(Clan).back().Player,
                             Json::Object({{"type", "_text"}, {"text", after}, {"neighborhoodID", Clan}}),
                             ITimeService::Now());
    EXPECT_NO_THROW(RunUntil([&] { return shown(after); }, 30s)) << "the poll after the outage";
  }
}

// A gift whose answer is lost, while the server can be asked about it neither by sending it again nor by its list of
// requests, keeps its piece spent, and the chat's next pass settles it by sending it again: a gift that the server took
// stands as made and is paid once, and one that it never heard of is made then.
TEST_F(FeedFaultsTest, AGiftThatNoAnswerSettlesWaitsForTheChatsNextPass) {
  Prepare(true);
  Chat()->StartLiveUpdate();
  const auto count = [this](const std::string& uid) { return SavedState()["consumables"].Get<int>(uid); };
  const auto corn = ConsumableUtility::GetConsumableCount("corn");
  for (const auto& [name, kind, taken] : {std::tuple{"answer cut off", ServerFault::Kind::CutOff, true},
                                          std::tuple{"request dropped", ServerFault::Kind::DropRequest, false}}) {
    SCOPED_TRACE(name);
    const Ref<ConsumableRequestMessage> request = OpenRequest();
    const int cornBefore = ConsumableUtility::GetConsumableCount("corn");
    const int coinsBefore = ConsumableUtility::GetConsumableCount("coin");
    Server().Fail({.What = ServerFault::Kind::Status500, .Path = "/chat/get-requests", .Count = ServerFault::Always});
    Task<> gift;
    const Tried tried = TryUnder({.What = kind, .Path = "/chat/help"}, [&] {
      gift = GiveConsumablesCommand(request).Execute();
      return gift;
    });
    ASSERT_TRUE(tried.Ended && !tried.Retried && !tried.Reloaded);
    EXPECT_FALSE(gift.IsSucceeded());
    EXPECT_EQ(ConsumableUtility::GetConsumableCount("corn"), cornBefore - 1) << "given back before it is known";
    EXPECT_EQ(HelpersOf(*this, request->ServerId), taken ? 1u : 0u);

    RunFor(15s);
    EXPECT_EQ(ConsumableUtility::GetConsumableCount("corn"), cornBefore - 1);
    EXPECT_EQ(HelpersOf(*this, request->ServerId), 1u);
    const auto config = Await(LoadConsumableConfigCommand<ItemConsumableConfig>("corn").Execute());
    EXPECT_EQ(ConsumableUtility::GetConsumableCount("coin"), coinsBefore + config->SellPrice());
    RunFor(15s);
    EXPECT_EQ(count("corn"), ConsumableUtility::GetConsumableCount("corn")) << "the server has what the game has";
    EXPECT_EQ(ConsumableUtility::GetConsumableCount("coin"), coinsBefore + config->SellPrice()) << "settled twice";
    for (const std::string& error : UntakenErrors()) ADD_FAILURE() << error;
    TakeErrors();
  }
  EXPECT_EQ(ConsumableUtility::GetConsumableCount("corn"), corn - 2);
}

// The open chat's poll copies the server's helpers of a request into the chat's record while the gift's answer is
// tried again: the gift, which the server took, is not hidden by the copy. It stands as made and pays once.
TEST_F(FeedFaultsTest, AGiftWhoseHelpersAPollCopiedMeanwhileStandsAsMade) {
  Prepare(true);
  Chat()->StartLiveUpdate();
  const Ref<ConsumableRequestMessage> request = OpenRequest();
  const int corn = ConsumableUtility::GetConsumableCount("corn");
  const int coins = ConsumableUtility::GetConsumableCount("coin");
  const auto copied = std::make_shared<bool>(false);
  Task<> gift;
  const Tried tried = TryUnder({.What = ServerFault::Kind::CutOff, .Path = "/chat/help"}, [&] {
    gift = GiveConsumablesCommand(request).Execute();
    return [](this auto, Task<> giving, Ref<ConsumableRequestMessage> shown, std::shared_ptr<bool> copied) -> Task<> {
      while (!giving.IsDone()) {
        *copied = *copied || shown->HelpersCount() == 1;
        co_await NextFrame();
      }
      co_await giving;
    }(gift, request, copied);
  });
  ASSERT_TRUE(tried.Ended);
  EXPECT_TRUE(*copied) << "no poll copied the helpers while the gift was tried";
  RunUntil([this] { return SavedState()["chatGifts"].IsNull() || SavedState()["chatGifts"].Size() == 0; }, 30s);
  const auto config = Await(LoadConsumableConfigCommand<ItemConsumableConfig>("corn").Execute());
  EXPECT_EQ(HelpersOf(*this, request->ServerId), 1u);
  EXPECT_EQ(ConsumableUtility::GetConsumableCount("corn"), corn - 1) << "the piece came back for a gift made";
  EXPECT_EQ(ConsumableUtility::GetConsumableCount("coin"), coins + config->SellPrice());
  RunFor(15s);
  EXPECT_EQ(ConsumableUtility::GetConsumableCount("coin"), coins + config->SellPrice()) << "paid twice";
  EXPECT_TRUE(SavedState()["chatGifts"].IsNull() || SavedState()["chatGifts"].Size() == 0);
  TakeErrors();
}

// A start whose one request of the clan was cut off: the race sails again soon after the server answers, without
// waiting for the clan's own next look.
class AClanCutOffAtTheStart : public FeedFaultsTest {
protected:
  void SetUp() override {
    FeedFaultsTest::SetUp();
    Prepare(true);
  }
};

TEST_F(AClanCutOffAtTheStart, RacesSoonAfterTheServerAnswers) {
  StopGame();
  BeginGame();
  Server().Fail({.What = ServerFault::Kind::CutOff, .Path = "/neighborhood/", .Count = 1});
  const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
  AnswerTheAlerts();
  RunUntil([&] { return launch.IsDone(); });
  EXPECT_NO_THROW(RunUntil(IsRacing, 2min)) << "state " << EnumName(Regatta()->RegattaState());
  TakeErrors();
}

// The status that the idle race asked for answers after the race has left the idle state: it switches nothing.
TEST_F(AClanCutOffAtTheStart, AStatusAnsweredAfterTheIdleStateWasLeftSwitchesNothing) {
  Server().Fail({.What = ServerFault::Kind::Delay, .Path = "/regatta/", .Count = ServerFault::Always, .Duration = 10s});
  const Task<> idle = Regatta()->SwitchState(RegattaStateType::Idle);
  RunFor(2s);
  Await(Regatta()->SwitchState(RegattaStateType::Inactive));
  RunFor(30s);
  EXPECT_EQ(Regatta()->RegattaState(), RegattaStateType::Inactive);
  Server().ClearFaults();
  TakeErrors();
}

}  // namespace
}  // namespace Tidewell
