#include "base/bytes/files.h"
#include "base/stored/stored_reader.h"
#include "game/core/services/base_service.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/social/account/facebook_service.h"
#include "game/social/people/gifts/friend_gift_provider.h"
#include "game/social/people/gifts/friend_gift_state.h"
#include "game/social/people/gifts/friends_gift_config.h"
#include "game/social/people/gifts/friends_state_model.h"
#include "game/social/people/i_people_service.h"
#include "tests/game/social/people_stand_ins.h"
#include "tests/support/engine_test.h"
#include "tests/support/profile_test.h"

namespace Tidewell {

namespace {

template <class T>
Ref<T> Read(std::string_view json) {
  // The "$type" entry in the text picks the class that is built, so it has to name T or a type
  // that casts to it.
  return Cast<T>(LoadStored(Json::Parse(json)));
}

std::vector<std::string> IdsOf(const std::vector<Ref<IPlayer>>& players) {
  std::vector<std::string> ids;
  for (const auto& player : players) ids.push_back(player->Id());
  return ids;
}

class FriendGiftsTest : public EngineTest {};

TEST_F(FriendGiftsTest, OwnersAreFriendsWithAGameDrawnOnceAndListedLowestLevelFirst) {
  const std::vector<Ref<IPlayer>> players = {New<StandInPlayer>("a", "a", 9), New<StandInPlayer>("none", "none", 0),
                                             New<StandInPlayer>("b", "b", 2), New<StandInPlayer>("c", "c", 5)};
  // The draw is random, so the rounds check only what must hold for every outcome: two different
  // owners, in rising level, and never the level 0 player.
  for (int round = 0; round < 20; ++round) {
    const auto two = GenerateGiftOwnersList(2, players);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0]->Id(), two[1]->Id());
    EXPECT_LE(two[0]->Level(), two[1]->Level());
    for (const auto& owner : two) EXPECT_NE(owner->Id(), "none");
  }
  // Asking for more than there are gives everyone eligible: levels 2, 5 and 9 come out as b, c, a.
  EXPECT_EQ(IdsOf(GenerateGiftOwnersList(10, players)), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_TRUE(GenerateGiftOwnersList(0, players).empty());
  EXPECT_TRUE(GenerateGiftOwnersList(3, {New<StandInPlayer>("none", "none", 0)}).empty());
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
  // The list is walked in its stored order. With 7 friends, 20 is not reached and 5 is. In the
  // unordered list 30 friends stop at 5, although 20 is reached too, so thresholds have to be
  // stored from high to low.
  for (const Case& test : {Case{*friends, 7, 5}, Case{*friends, 3, 0}, Case{*friends, 25, 20}, Case{*unordered, 3, 5},
                           Case{*unordered, 30, 5}})
    EXPECT_EQ(FriendsGiftConfigExtensions::ConfigDependsFromFriends(test.Config, test.Friends).Friends, test.Threshold)
        << test.Friends << " friends";
  EXPECT_EQ(FriendsGiftConfigExtensions::GetGiftConfig(*levels, 12).Level(), 10);
  // Level 0 reaches no bracket and falls back to the first entry, which is the highest one here,
  // not the lowest.
  EXPECT_EQ(FriendsGiftConfigExtensions::GetGiftConfig(*levels, 0).Level(), 30);
  EXPECT_EQ(FriendsGiftConfigExtensions::GetGiftConfig(*levels, 45).Level(), 30);
}

TEST_F(FriendGiftsTest, ARewardIsOneValueOrADrawBetweenTheFirstTwo) {
  EXPECT_EQ(FriendGiftState::GetQuantityFromArray({}), 0);
  EXPECT_EQ(FriendGiftState::GetQuantityFromArray({50}), 50);
  EXPECT_EQ(FriendGiftState::GetQuantityFromArray({0}), 0);
  for (int round = 0; round < 50; ++round) {
    // The third value must never widen the range: a result of 99 would fail the upper bound.
    const int drawn = FriendGiftState::GetQuantityFromArray({10, 20, 99});
    EXPECT_GE(drawn, 10);
    EXPECT_LE(drawn, 20);
  }
}

class FriendGiftDrawTest : public ProfileTest {
protected:
  FriendGiftDrawTest() { SetContent("core/Process/Launch.json", LaunchWithPeopleStandIns()); }

  void StartLoggedIn() {
    // The counter is static and outlives a test, so it is cleared before the launch, which can
    // already make a request.
    StandInPeople::Requests = 0;
    StartWithState(R"({"consumables": {"level": 6}, "locations": {"town": {"state": "started"}}})");
    _account = Cast<StandInAccount>(Session::Service::Get<IFacebookService>());
    RunFor(1s);
  }

  Ref<IFriendsStateModel> State() { return Model<IFriendsStateModel>(); }

  Ref<StandInAccount> _account;
};

TEST_F(FriendGiftDrawTest, ADrawStoresTheOwnersAndTheNextTimeAndWaitsForIt) {
  StartLoggedIn();
  // Three friends: two owners a day, of the two who play.
  EXPECT_EQ(State()->Ids(), (std::vector<std::string>{"low", "high"}));
  const DateTime next = State()->UpdateTime();
  // The clock has moved on since the draw, so the stored time is a little less than a day ahead; a
  // minute of slack covers that.
  EXPECT_GT(next, ITimeService::Now() + FromSeconds(86400 - 60));
  EXPECT_LE(next, ITimeService::Now() + FromSeconds(86400));
  EXPECT_EQ(SavedState()["locations"]["town"]["friends_state"]["ids"], Json::Parse(R"(["low", "high"])"));

  // A login before then only waits for the same moment.
  State()->SetIds({"high"});
  // The list was just cut to "high" as a marker: a second draw would bring "low" back and raise
  // the count above the launch's one request.
  _account->ConnectedStateChanged.Invoke(true);
  RunFor(1s);
  EXPECT_EQ(StandInPeople::Requests, 1);
  EXPECT_EQ(State()->Ids(), std::vector<std::string>{"high"});

  // A stored time that comes sooner takes the place of the day's wait; once it has come, the friends are drawn
  // again.
  State()->SetUpdateTime(ITimeService::Now() + FromSeconds(5));
  _account->ConnectedStateChanged.Invoke(true);
  // Six seconds run past the five-second wait set above.
  RunFor(6s);
  EXPECT_EQ(StandInPeople::Requests, 2);
  EXPECT_EQ(State()->Ids(), (std::vector<std::string>{"low", "high"}));
  EXPECT_GT(State()->UpdateTime(), ITimeService::Now() + FromSeconds(86400 - 60));
}

TEST_F(FriendGiftDrawTest, WithoutALoginNothingIsDrawnOrStored) {
  // Set before the launch, so the helper below starts a logged-out game despite its name.
  StandInAccount::LoggedIn = false;
  StartLoggedIn();
  EXPECT_TRUE(State()->Ids().empty());
  // The epoch is what the update time reads as long as no draw has stored one.
  EXPECT_EQ(State()->UpdateTime(), DateTime::UnixEpoch());
  EXPECT_EQ(StandInPeople::Requests, 0);
}

}  // namespace
}  // namespace Tidewell
