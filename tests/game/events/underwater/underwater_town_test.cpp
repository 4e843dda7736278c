#include <gtest/gtest.h>

#include "game/events/underwater/items/submarine_state.h"
#include "tests/support/items_test.h"

namespace Tidewell {
namespace {

// A level-8 farm while the server lists the dive.
class UnderwaterTownTest : public ItemsTest {
protected:
  UnderwaterTownTest() { ListsLocations = true; }

  void Start() {
    StartWithState(R"({ "locations": { "town": { "state": "started" } }, "consumables": { "level": 8 },
      "quests": { "closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens"],
                  "lastClosed": "feed_hens" } })");
    // The events provider starts the dive on its first pass over the listed events.
    RunFor(10s);
  }
  static Ref<SubmarineState> Submarine() {
    const auto items = Items()->TryGetLocationItems("yellow_submarine");
    return items.empty() ? nullptr : As<SubmarineState>(items.front()->ActiveState());
  }
};

TEST_F(UnderwaterTownTest, TheSubmarineSurfacesOnceByThePierAndShowsTheOxygenOfTheDive) {
  Start();
  ASSERT_TRUE(Submarine());
  EXPECT_EQ(Item("yellow_submarine")->Model()->AxialPosition(), (Vector2Int{30, 10}));
  EXPECT_EQ(Submarine()->GetCapacity(), (std::pair{50, 50}));
  RunUntil([] { return Submarine()->IsBubbleVisible(); });
  EXPECT_FALSE(Submarine()->IsComingSoonVisible());

  // The town that loads again while the dive runs finds its submarine, and makes no second one.
  RestartGame();
  RunFor(10s);
  ASSERT_TRUE(Submarine());
  EXPECT_TRUE(Submarine()->IsBubbleVisible());
  EXPECT_EQ(Items()->TryGetLocationItems("yellow_submarine").size(), 1u);
}

}  // namespace
}  // namespace Tidewell
