#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/social/people/gifts/friends_gift_messages.h"
#include "game/social/people/gifts/friends_state_model.h"
#include "game/social/people/panel/people_ui_element.h"
#include "game/ui/widgets/lists/list_target.h"
#include "tests/game/social/people_stand_ins.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

constexpr char AfterTheLine[] = R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 4},
    "quests": {"closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish",
                          "fill_order"], "lastClosed": "fill_order"}})";

class PeoplePanelTest : public ProfileTest {
protected:
  PeoplePanelTest() { SetContent("core/Process/Launch.json", LaunchWithPeopleStandIns()); }

  void Start() {
    // The device's farm is chosen at the start, before the account has logged in.
    StandInAccount::LoggedIn = false;
    StandInAccount::Friends = {"new", "low", "high"};
    StartWithState(AfterTheLine);
    StandInAccount::LoggedIn = true;
    Session::Service::Get<IFacebookService>()->ConnectedStateChanged.Invoke(true);
    // The tabs were filled while logged out; a draw of gifts fills them again.
    Message::FriendsGift::FriendsGiftUpdated::Publish();
    RunFor(1s);
  }

  static Ref<SceneObject> Find(const std::string& path) { return Scene::Find(path); }
  static Ref<PeopleUiElement> Panel() { return Find("TownScreen/People")->GetComponent<PeopleUiElement>(); }
  static float BarX() { return Find("TownScreen/People/Bar")->GetRect()->AnchoredPosition().X; }
  static bool TabsActive() { return Find("TownScreen/People/Bar/Tabs")->IsActiveSelf(); }
  static size_t Slots(const std::string& tab) {
    return Find("TownScreen/People/Bar/Content/" + tab + "/List/Viewport/Items")
        ->GetComponent<ListTarget>()
        ->ElementModels()
        .size();
  }
};

TEST_F(PeoplePanelTest, TheBarSlidesOpenAndClosedAndTellsWhenItHasEnded) {
  Start();
  // Shown closed, with the tabs ready underneath.
  EXPECT_FALSE(Panel()->PanelVisible());
  EXPECT_TRUE(TabsActive());
  EXPECT_EQ(BarX(), -1500);

  Player::Tap("People/Toggle");
  RunFor(300ms);
  EXPECT_TRUE(Panel()->PanelVisible());
  EXPECT_EQ(BarX(), 328);

  // A second tap in the middle of a closing turns back from where the bar stands.
  Player::Tap("People/Toggle");
  Step(3);
  EXPECT_FALSE(TabsActive());
  const float halfway = BarX();
  EXPECT_LT(halfway, 328);
  EXPECT_GT(halfway, -1500);
  Player::Tap("People/Toggle");
  RunFor(300ms);
  EXPECT_TRUE(Panel()->PanelVisible());
  EXPECT_EQ(BarX(), 328);

  Player::Tap("People/Toggle");
  RunFor(300ms);
  EXPECT_FALSE(Panel()->PanelVisible());
  EXPECT_FALSE(TabsActive());
}

TEST_F(PeoplePanelTest, TheFriendsTabListsTheBotAndTheFriendsAndInvitesUpToTheLeastNumber) {
  Start();
  Player::Tap("People/Toggle");
  RunFor(1s);
  EXPECT_EQ(Slots("FriendsTab"), 6u);  // The bot, three friends and two invite slots.
  Player::Expect("\"high\"");
  Player::Expect("\"Invite\"");

  StandInAccount::Friends = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
  Message::FriendsGift::FriendsGiftUpdated::Publish();
  RunFor(1s);
  EXPECT_EQ(Slots("FriendsTab"), 11u);
  Player::ExpectNo("\"Invite\"");
}

// The bar's corner for the account connects it while logged out (the friend gifts journey shows its invite slot once
// logged in). It reads the login when the bar shows, not after.
TEST_F(PeoplePanelTest, TheConnectCornerStartsALoginWhileLoggedOut) {
  const auto shows = [](const char* path) {
    return Find(std::string("TownScreen/People/Bar/Connect/") + path)->IsActiveSelf();
  };
  Start();
  Player::Tap("People/Toggle");
  RunFor(1s);
  EXPECT_TRUE(shows("Connect"));
  EXPECT_FALSE(shows("InviteSlot"));
  const int logins = StandInAccount::Logins;
  Player::Tap("Bar/Connect/Connect");
  RunFor(1s);
  EXPECT_EQ(StandInAccount::Logins, logins + 1);
  // It does not follow the login while it is shown.
  EXPECT_TRUE(shows("Connect"));
  EXPECT_FALSE(shows("InviteSlot"));
}

TEST_F(PeoplePanelTest, TheGiftsTabFollowsTheOwnersAndEmptiesItsListWithTheLastGift) {
  Start();
  Model<IFriendsStateModel>()->SetIds({"low", "high"});
  Player::Tap("People/Toggle");
  RunFor(1s);
  Player::Tap("People/Bar/Tabs/TabSelector");
  RunFor(1s);
  EXPECT_EQ(Slots("HelpTab"), 2u);

  Model<IFriendsStateModel>()->SetIds({});
  Message::FriendsGift::FriendsGiftUpdated::Publish();
  RunFor(1s);
  Player::Expect("\"No friend holds a gift for you right now\"");
  EXPECT_EQ(Slots("HelpTab"), 0u);
}

TEST_F(PeoplePanelTest, TabRulesHoldForEmptyListsAndFollowTheirConditions) {
  Start();
  PeopleTabConfig open;
  EXPECT_TRUE(Await(open.CheckIsValid()));
  EXPECT_TRUE(Await(open.CheckIsVisible()));

  // Below the clans' level the neighbours' tab is hidden, and only the other two show; a level-up to it shows the tab.
  Player::Tap("People/Toggle");
  RunFor(1s);
  Player::ExpectNo("\"Neighbours\"");
  Player::Expect("\"Gifts\"");
  SetCount("level", 6);
  Message::UserLevel::Increased::Publish(6);
  RunFor(1s);
  Player::ExpectNo("\"Neighbours\"");
  SetCount("level", 7);
  Message::UserLevel::Increased::Publish(7);
  RunFor(1s);
  Player::Expect("\"Neighbours\"");
  // Chosen without a clan, it hands the bar back to the friends tab.
  Player::Tap("People/Bar/Tabs/TabSelector");
  RunFor(1s);
  EXPECT_TRUE(Find("TownScreen/People/Bar/Content/FriendsTab"));
  EXPECT_FALSE(Find("TownScreen/People/Bar/Content/NeighborsTab"));
}

}  // namespace
}  // namespace Tidewell
