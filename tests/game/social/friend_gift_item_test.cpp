#include "base/bytes/files.h"
#include "game/core/session/session.h"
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

}  // namespace
}  // namespace Tidewell
