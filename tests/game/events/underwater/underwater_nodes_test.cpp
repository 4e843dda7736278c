/*
 * Drives the underwater popups and quest-node conditions in a running game, counting the triggers
 * that fire and reading the answers the conditions give. Each test calls Start first, then builds
 * its nodes from JSON. Watchers must exist before the popups they count are opened.
 */
#include <gtest/gtest.h>

#include "game/events/underwater/ui/underwater_leaderboard_popup.h"
#include "game/events/underwater/ui/underwater_reward_popups.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/node.h"
#include "tests/support/nodes_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A level-8 farm while the server lists the dive, with the dive's own quest nodes.
class UnderwaterNodesTest : public NodesTest {
protected:
  // Set during construction so that it already holds when Start loads the state.
  UnderwaterNodesTest() { ListsLocations = true; }

  void Start() {
    StartWithState(R"({ "locations": { "town": { "state": "started" } }, "consumables": { "level": 8 },
      "quests": { "closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens"],
                  "lastClosed": "feed_hens" } })");
    // Gives the events provider time to make its first pass and start the dive.
    RunFor(10s);
  }

  // Builds the condition from its JSON and binds it to the fixture's Data before asking it, then
  // waits for the asynchronous answer.
  bool Check(const std::string& json) {
    const auto condition = Make<BaseCondition>(json);
    NodeExtensions::Initialize(condition, Data);
    return Await(condition->Check(true)).Result;
  }
};

TEST_F(UnderwaterNodesTest, TheRewardPopupTriggersHearTheirPopupsAndNoOthers) {
  Start();
  // With no "_popupUid" this watcher counts both reward popups, while the next one, narrowed to a
  // single uid, counts one of them.
  const auto any = Watch(R"({ "$type": "UnderwaterInfoPopupShownTrigger" })");
  const auto firstGift =
      Watch(R"({ "$type": "UnderwaterInfoPopupShownTrigger", "_popupUid": "underwater_top_gift_1" })");
  const auto anyHid = Watch(R"({ "$type": "UnderwaterInfoPopupHidedTrigger" })");
  const auto leaderboard = Watch(R"({ "$type": "UnderwaterTopPopupShownTrigger" })");

  Await(ShowUnderwaterPersonalRewardPopupCommand(0).Execute());
  RunFor(1s);
  Player::Tap("UnderwaterPersonalRewardPopupModel/Close");
  Player::ExpectNo("UnderwaterPersonalRewardPopupModel");
  Await(ShowUnderwaterPlaceRewardPopupCommand(2).Execute());
  RunFor(1s);
  Player::Tap("UnderwaterPlaceRewardPopupModel/Close");
  Player::ExpectNo("UnderwaterPlaceRewardPopupModel");
  // The rules page is no reward popup.
  Await(ShowUnderwaterInfoPopupCommand().Execute());
  RunFor(1s);
  Player::Tap("UnderwaterInfoPopupModel/Close");
  // Lets any late trigger from closing the rules page arrive before the totals are read, so a
  // wrong third count would show.
  RunFor(1s);
  EXPECT_EQ(any.Count(), 2);
  EXPECT_EQ(firstGift.Count(), 1);
  EXPECT_EQ(anyHid.Count(), 2);
  EXPECT_EQ(leaderboard.Count(), 0);

  ASSERT_TRUE(Await(ShowUnderwaterLeaderboardCommand().Execute()));
  RunFor(1s);
  EXPECT_EQ(leaderboard.Count(), 1);
}

TEST_F(UnderwaterNodesTest, TheDepthConditionAsksTheMapAndADepthOfNothingHoldsEverywhere) {
  Start();
  // Both checks run in the same state, so only the required depth separates them: 0 holds, 1 does
  // not.
  EXPECT_TRUE(Check(R"({ "$type": "CheckUnderwaterDepthCondition", "_requiringDepth": 0 })"));
  EXPECT_FALSE(Check(R"({ "$type": "CheckUnderwaterDepthCondition", "_requiringDepth": 1 })"));
}

}  // namespace
}  // namespace Tidewell
