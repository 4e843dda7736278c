#include "base/bytes/files.h"
#include "base/stored/stored_reader.h"
#include "game/core/services/base_service.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session.h"
#include "game/services/time/i_time_service.h"
#include "game/social/account/facebook_service.h"
#include "game/social/people/gifts/friend_gift_provider.h"
#include "game/social/people/gifts/friend_gift_state.h"
#include "game/social/people/gifts/friends_gift_config.h"
#include "game/social/people/gifts/friends_state_model.h"
#include "game/social/people/i_people_service.h"
#include "tests/support/engine_test.h"
#include "tests/support/profile_test.h"

namespace Tidewell {

class GiftFriend final : public IPlayer {
public:
  GiftFriend(std::string id, int level) : _id(std::move(id)), _level(level) {}
  bool Loaded() const override { return true; }
  const std::string& Id() const override { return _id; }
  const std::string& RedirectingId() const override { return _redirectingId; }
  std::optional<std::string> FirstName() const override { return _id; }
  void SetFirstName(std::string) override {}
  std::string NeighborhoodId() const override { return {}; }
  int NeighborHelps() const override { return 0; }
  int Level() const override { return _level; }
  Ref<Sprite> Avatar() const override { return nullptr; }
  uint32_t RealSpent() const override { return 0; }
  Task<> Initialize() override { return {}; }
  Event<>& OnLoaded() override { return _onLoaded; }
  void Update(const DonePlayer&) override {}
  void Dispose() override {}

private:
  std::string _id;
  std::string _redirectingId;
  int _level;
  Event<> _onLoaded;
};

// A logged-in account with three friends, one of whom has never played.
class GiftsFacebookService final : public BaseService, public IFacebookService {
public:
  bool IsUserLoggedIn() const override { return LoggedIn; }
  std::string UserId() const override { return "100"; }
  Task<std::string> LoadUserName(std::string) override { co_return ""; }
  Task<std::vector<std::string>> LoadFriends(CancellationToken) override { co_return LoggedIn ? Friends : std::vector<std::string>{}; }
  void Logout() override {}
  void ClearCachedToken() override {}

  static inline bool LoggedIn = true;
  static inline std::vector<std::string> Friends = {"new", "low", "high"};

private:
  Task<> OnRun() override { return {}; }
  STORED(GiftsFacebookService, BaseService);
};
REGISTER_STORED(GiftsFacebookService);

class GiftsPeopleService final : public BaseService, public IPeopleService {
public:
  Ref<IPlayer> GetPlayer(std::string id) override { return New<GiftFriend>(id, LevelOf(id)); }
  Task<Ref<IPlayer>> GetPlayerAsync(std::string id) override { co_return GetPlayer(id); }
  Task<std::vector<Ref<IPlayer>>> GetPlayers(std::vector<std::string> ids) override {
    ++Requests;
    std::vector<Ref<IPlayer>> players;
    for (const std::string& id : ids) players.push_back(New<GiftFriend>(id, LevelOf(id)));
    co_return players;
  }
  static int LevelOf(const std::string& id) { return id == "high" ? 20 : id == "low" ? 3 : 0; }

  static inline int Requests = 0;

private:
  Task<> OnRun() override { return {}; }
  STORED(GiftsPeopleService, BaseService);
};
REGISTER_STORED(GiftsPeopleService);

namespace {

template <class T>
Ref<T> Read(std::string_view json) {
  return Cast<T>(LoadStored(Json::Parse(json)));
}

std::vector<std::string> IdsOf(const std::vector<Ref<IPlayer>>& players) {
  std::vector<std::string> ids;
  for (const auto& player : players) ids.push_back(player->Id());
  return ids;
}

class FriendGiftsTest : public EngineTest {};

TEST_F(FriendGiftsTest, OwnersAreFriendsWithAGameDrawnOnceAndListedLowestLevelFirst) {
  const std::vector<Ref<IPlayer>> players = {New<GiftFriend>("a", 9), New<GiftFriend>("none", 0),
                                             New<GiftFriend>("b", 2), New<GiftFriend>("c", 5)};
  for (int round = 0; round < 20; ++round) {
    const auto two = GenerateGiftOwnersList(2, players);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0]->Id(), two[1]->Id());
    EXPECT_LE(two[0]->Level(), two[1]->Level());
    for (const auto& owner : two) EXPECT_NE(owner->Id(), "none");
  }
  EXPECT_EQ(IdsOf(GenerateGiftOwnersList(10, players)), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_TRUE(GenerateGiftOwnersList(0, players).empty());
  EXPECT_TRUE(GenerateGiftOwnersList(3, {New<GiftFriend>("none", 0)}).empty());
}

TEST_F(FriendGiftsTest, TheFirstBracketReachedCountsAndTheFirstOneWhenNoneIs) {
  const auto friends = Read<FriendsNumberGiftConfig>(R"({"$type": "FriendsNumberGiftConfig", "_giftsFriendsNumbers": [
      {"Friends": 20, "Gifts": 5}, {"Friends": 5, "Gifts": 3}, {"Friends": 0, "Gifts": 2}]})");
  const auto unordered = Read<FriendsNumberGiftConfig>(R"({"$type": "FriendsNumberGiftConfig", "_giftsFriendsNumbers": [
      {"Friends": 5, "Gifts": 3}, {"Friends": 20, "Gifts": 5}]})");
  const auto levels = Read<FriendsGiftConfig>(R"({"$type": "FriendsGiftConfig", "_giftsLevelsConfig": [
      {"_level": 30}, {"_level": 10}, {"_level": 1}]})");

  struct Case {
    const FriendsNumberGiftConfig& Config;
    int Friends;
    int Threshold;
  };
  for (const Case& test : {Case{*friends, 7, 5}, Case{*friends, 3, 0}, Case{*friends, 25, 20},
                           Case{*unordered, 3, 5}, Case{*unordered, 30, 5}})
    EXPECT_EQ(FriendsGiftConfigExtensions::ConfigDependsFromFriends(test.Config, test.Friends).Friends, test.Threshold)
        << test.Friends << " friends";
  EXPECT_EQ(FriendsGiftConfigExtensions::GetGiftConfig(*levels, 12).Level(), 10);
  EXPECT_EQ(FriendsGiftConfigExtensions::GetGiftConfig(*levels, 0).Level(), 30);
  EXPECT_EQ(FriendsGiftConfigExtensions::GetGiftConfig(*levels, 45).Level(), 30);
}

TEST_F(FriendGiftsTest, ARewardIsOneValueOrADrawBetweenTheFirstTwo) {
  EXPECT_EQ(FriendGiftState::GetQuantityFromArray({}), 0);
  EXPECT_EQ(FriendGiftState::GetQuantityFromArray({50}), 50);
  EXPECT_EQ(FriendGiftState::GetQuantityFromArray({0}), 0);
  for (int round = 0; round < 50; ++round) {
    const int drawn = FriendGiftState::GetQuantityFromArray({10, 20, 99});
    EXPECT_GE(drawn, 10);
    EXPECT_LE(drawn, 20);
  }
}

class FriendGiftDrawTest : public ProfileTest {
protected:
  // The launch registers the logged-in account and the people beside it.
  FriendGiftDrawTest() {
    std::string launch = ReadFile("content/core/Process/Launch.json").value();
    const std::string account = R"({ "_service": { "$type": "FacebookService" } })";
    launch.replace(launch.find(account), account.size(),
                   R"({ "_service": { "$type": "GiftsFacebookService" } }, { "_service": { "$type": "GiftsPeopleService" } })");
    SetContent("core/Process/Launch.json", launch);
  }

  void StartLoggedIn() {
    GiftsPeopleService::Requests = 0;
    StartWithState(R"({"consumables": {"level": 6}, "locations": {"town": {"state": "started"}}})");
    _account = Cast<GiftsFacebookService>(Session::Service::Get<IFacebookService>());
    RunFor(1s);
  }

  Ref<IFriendsStateModel> State() { return Model<IFriendsStateModel>(); }

  Ref<GiftsFacebookService> _account;
};

TEST_F(FriendGiftDrawTest, ADrawStoresTheOwnersAndTheNextTimeAndWaitsForIt) {
  StartLoggedIn();
  // Three friends: two owners a day, of the two who play.
  EXPECT_EQ(State()->Ids(), (std::vector<std::string>{"low", "high"}));
  const DateTime next = State()->UpdateTime();
  EXPECT_GT(next, ITimeService::Now() + FromSeconds(86400 - 60));
  EXPECT_LE(next, ITimeService::Now() + FromSeconds(86400));
  EXPECT_EQ(SavedState()["locations"]["town"]["friends_state"]["ids"], Json::Parse(R"(["low", "high"])"));

  // A login before then only waits for the same moment.
  State()->SetIds({"high"});
  _account->ConnectedStateChanged.Invoke(true);
  RunFor(1s);
  EXPECT_EQ(GiftsPeopleService::Requests, 1);
  EXPECT_EQ(State()->Ids(), std::vector<std::string>{"high"});

  // A stored time that comes sooner takes the place of the day's wait; once it has come, the friends are drawn
  // again.
  State()->SetUpdateTime(ITimeService::Now() + FromSeconds(5));
  _account->ConnectedStateChanged.Invoke(true);
  RunFor(6s);
  EXPECT_EQ(GiftsPeopleService::Requests, 2);
  EXPECT_EQ(State()->Ids(), (std::vector<std::string>{"low", "high"}));
  EXPECT_GT(State()->UpdateTime(), ITimeService::Now() + FromSeconds(86400 - 60));
}

TEST_F(FriendGiftDrawTest, WithoutALoginNothingIsDrawnOrStored) {
  GiftsFacebookService::LoggedIn = false;
  StartLoggedIn();
  EXPECT_TRUE(State()->Ids().empty());
  EXPECT_EQ(State()->UpdateTime(), DateTime::UnixEpoch());
  EXPECT_EQ(GiftsPeopleService::Requests, 0);
}

}  // namespace
}  // namespace Tidewell
