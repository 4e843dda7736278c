#include "base/bytes/files.h"
#include "game/core/session/session.h"
#include "game/location/commands/location_queries.h"
#include "game/location/input/interaction/perform_click_command.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/profile/state/state_model.h"
#include "game/social/people/gifts/friends_location_gift_provider.h"
#include "game/social/people/gifts/friends_state_model.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// The farm's own player stands in for the friend who is visited: the gift comes to the farm whose owner holds one.
class FriendGiftItemTest : public ItemsTest {
protected:
  // The town's list runs the provider of a visited farm's gift too.
  FriendGiftItemTest() {
    std::string town = ReadFile("content/location/town/Process/Town.json").value();
    // After the town's logic provider, whatever it is given.
    const size_t logic = town.find("},", town.find(R"("$type": "TownLocationLogicProvider")"));
    town.insert(
        logic + 2,
        R"( { "$type": "FriendsLocationGiftProvider", "_releaseTrigger": "town", "_config": "Gifts/FriendsGift" },)");
    SetContent("location/town/Process/Town.json", town);
  }

  void StartWithGift(bool fromThisFarm) {
    StartPastTheLesson();
    std::vector<std::string> owners = {"someone_else"};
    if (fromThisFarm) owners.insert(owners.begin(), Self());
    Model<IFriendsStateModel>()->SetIds(owners);
    SaveAndRestart();
    RunFor(2s);
  }

  static std::vector<Ref<ILocationItem>> Gifts() {
    auto gifts = Items()->TryGetLocationItems("friend_gift_basket");
    for (auto& crate : Items()->TryGetLocationItems("friend_gift_crate")) gifts.push_back(crate);
    return gifts;
  }

  static std::string Self() { return Model<IStateModel>()->CurrentId(); }
};

TEST_F(FriendGiftItemTest, AFarmWhoseOwnerHoldsNoGiftGetsNone) {
  StartWithGift(false);
  EXPECT_TRUE(Gifts().empty());
  Player::ExpectNo("\"A gift for you!\"");
}

TEST_F(FriendGiftItemTest, OneTapPaysOnceAndTakesTheOwnerOutOfTheList) {
  StartWithGift(true);
  ASSERT_EQ(Gifts().size(), 1u);
  Player::Expect("\"A gift for you!\"");
  Player::Tap("\"OK\"");
  RunFor(1s);

  const int coins = Count("coin");
  const int experience = Count("xp");
  const Ref<ILocationItem> gift = Gifts().front();
  const auto view = gift->ActiveState()->View();
  Await(PerformClickCommand{view, true}.Execute());
  RunFor(3s);
  EXPECT_GE(Count("coin"), coins + 15);
  EXPECT_GT(Count("xp"), experience);
  EXPECT_EQ(Model<IFriendsStateModel>()->Ids(), std::vector<std::string>{"someone_else"});

  const int paid = Count("coin");
  Await(PerformClickCommand{view, true}.Execute());
  RunFor(3s);
  EXPECT_EQ(Count("coin"), paid);
}

// Each kind of gift the brackets list stands on the farm and pays: the crate as well as the basket.
TEST_F(FriendGiftItemTest, EveryKindOfGiftStandsOnTheFarmAndPays) {
  for (const std::string kind : {"friend_gift_basket", "friend_gift_crate"}) {
    SCOPED_TRACE(kind);
    std::string gifts = ReadFile("content/social/people/gifts/Gifts/FriendsGift.json").value();
    for (const std::string other : {"\"friend_gift_basket\", \"friend_gift_crate\"", "\"friend_gift_basket\""})
      for (size_t at = gifts.find(other); at != std::string::npos; at = gifts.find(other, at + 1))
        gifts.replace(at, other.size(), "\"" + kind + "\"");
    SetContent("social/people/gifts/Gifts/FriendsGift.json", gifts);
    StartWithGift(true);
    const auto items = Items()->TryGetLocationItems(kind);
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(items.front()->ActiveState());
    const auto view = items.front()->ActiveState()->View();
    ASSERT_TRUE(view);
    Player::Tap("\"OK\"");
    RunFor(1s);
    Player::Expect("item:" + kind);
    const int coins = Count("coin");
    Await(PerformClickCommand{view, true}.Execute());
    RunFor(3s);
    EXPECT_GT(Count("coin"), coins);
  }
}

// A gift goes where nothing stands in front of it: an item rises from its cells and hides the cells just behind it,
// up the column, the row or both. A crowded farm still gets its gift, on the cell least hidden.
TEST(GiftCellTest, AGiftCellIsOneThatNothingInFrontOfItHides) {
  const std::vector<Vector2Int> house = {{5, 5}, {5, 6}, {6, 5}, {6, 6}};
  const auto occupied = [&house](Vector2Int cell) { return std::ranges::find(house, cell) != house.end(); };
  const std::vector<Vector2Int> cells = {{4, 4}, {3, 5}, {5, 2}, {1, 2}, {7, 7}, {5, 4}, {1, 1}};
  // Behind the house: (4,4), (3,5), (5,4) within three cells, (5,2) three rows up; (1,2) lies four columns behind, and
  // (7,7) in front of it.
  EXPECT_EQ(GetRandomFreePositionCommand::InTheClear(cells, occupied, 3),
            (std::vector<Vector2Int>{{1, 2}, {7, 7}, {1, 1}}));
  EXPECT_EQ(GetRandomFreePositionCommand::InTheClear(cells, occupied, 1),
            (std::vector<Vector2Int>{{3, 5}, {5, 2}, {1, 2}, {7, 7}, {1, 1}}));
}

}  // namespace
}  // namespace Tidewell
