/*
 * Drives the eco park through profiles started from JSON: the trip from the town, the paid opening
 * of regions and houses, and what a save restores. A test arrives either by tapping the dovecote
 * or through the fixture's load command, then asks the park's logic for regions and the location
 * items for animal houses. Regions and houses depend on each other, so order matters: the deer
 * house can be upgraded only once the meadow is open, and its first step lifts the pond's gate.
 */
#include <gtest/gtest.h>

#include "game/core/tasks/task_utility.h"
#include "game/eco_park/animals/animal_object.h"
#include "game/eco_park/animals/animals_house_state.h"
#include "game/eco_park/eco_park_location_logic_provider.h"
#include "game/eco_park/eco_park_region.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/locations/location_model.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class EcoParkTest : public ProfileTest {
protected:
  // Loads the park by command, without the town's button, and returns two seconds of play after
  // the load has completed.
  void EnterThePark(std::string_view state) {
    StartWithState(state);
    // The wait begins before the command runs, so that a load completing at once is not missed.
    // The filter passes over the loads of other locations.
    const Task<> entered = WaitForMessage<Message::Location::Event::LoadComplete>(
        [](const Message::Location::Event::LoadComplete& loaded) { return loaded.LocationUid == "ecopark"; });
    LoadLocationCommand("ecopark", "ecopark_main").Execute().Forget();
    Await(entered);
    RunFor(2s);
  }

  // Reads whichever location is current, so call it only after the park's load has completed.
  static Ref<EcoParkLocationLogicProvider> Logic() {
    return As<EcoParkLocationLogicProvider>(LocationUtility::GetCurrentLocationLogic());
  }

  // Null when no item of this uid is placed, which is how the tests see that a house is still held
  // back. Of several items with one uid, the first counts.
  static Ref<AnimalsHouseState> House(const std::string& uid) {
    const auto items = LocationItemsUtility::Provider()->TryGetLocationItems(uid);
    return items.empty() ? nullptr : As<AnimalsHouseState>(items.front()->ActiveState());
  }
};

// The 3000 coins cover the meadow at 250 and the deer house's first step at 300, leaving 2450.
constexpr std::string_view Keeper = R"({ "locations": { "town": { "state": "started" } },
  "persistentData": { "welcome_heard": "yes" },
  "consumables": { "level": 8, "coin": 3000, "plank": 4, "brick": 4, "paint": 2 } })";

// The dovecote's button travels as every trip does: the town is told it is left before the park loads, and a first
// visit lays out the park's one map.
TEST_F(EcoParkTest, TheDovecoteLeavesTheTownAsEveryTripDoes) {
  StartWithState(Keeper);
  RunFor(2s);
  std::vector<std::string> heard;
  // Both subscriptions write to one list, which therefore shows the order between the two kinds of
  // message. The locals keep them for the whole test.
  const auto leaving = Message::Location::PrepareToSwitch::Subscribe([&] { heard.emplace_back("leave"); });
  const auto loading = Message::Location::Transition::Subscribe([&](const Message::Location::Transition& message) {
    if (message.TransitionType == LocationStateTransition::Load) heard.push_back("load " + message.LocationUid);
  });
  const Task<> entered = WaitForMessage<Message::Location::Event::LoadComplete>(
      [](const Message::Location::Event::LoadComplete& loaded) { return loaded.LocationUid == "ecopark"; });
  Player::Tap("item:dovecote");
  Player::Tap("ToEcoPark");
  Await(entered);
  EXPECT_EQ(heard, (std::vector<std::string>{"leave", "load ecopark"}));
  EXPECT_EQ(LocationUtility::Service()->TryGetLocationModel("ecopark")->MapUid(), "ecopark_main");
  EXPECT_TRUE(Logic());
}

TEST_F(EcoParkTest, TwoTapsOnARegionPayOnceAndOpenItOnceAndForAll) {
  EnterThePark(Keeper);
  const auto logic = Logic();
  ASSERT_TRUE(logic);
  ASSERT_EQ(logic->Regions().size(), 3u);
  const auto meadow = logic->GetRegion("ecopark_meadow");
  const auto pond = logic->GetRegion("ecopark_pond");
  ASSERT_TRUE(meadow && pond);
  EXPECT_TRUE(meadow->CanUnlockRegion());
  EXPECT_FALSE(pond->CanUnlockRegion());  // its gate is the deer house's first step
  // The deer house stands on the meadow, held while it is locked.
  EXPECT_FALSE(House("deer_house"));

  // Both calls are made before either is awaited, so the second meets an unlock that has already
  // begun.
  const Task<> first = meadow->TryUnlockRegion();
  const Task<> second = meadow->TryUnlockRegion();
  Await(first);
  RunFor(1s);
  EXPECT_TRUE(second.IsDone());
  EXPECT_EQ(Count("coin"), 3000 - 250);
  // An opened region is no longer found by its uid: null here means open.
  EXPECT_FALSE(logic->GetRegion("ecopark_meadow"));
  ASSERT_TRUE(House("deer_house"));
  const Json saved = SavedState();
  // This pointer leads into the saved JSON, so that has to stay a named local while it is read.
  const Json* stored = saved.Find("ecopark") ? saved.Find("ecopark")->Find("unlocked_regions") : nullptr;
  ASSERT_TRUE(stored);
  // The whole text is compared, so a uid stored once for each tap would fail too.
  EXPECT_EQ(stored->ToText(), R"(["ecopark_meadow"])");

  // Two taps on the house's button buy one step and bring its dad home, who walks off the other items.
  const auto house = House("deer_house");
  const Task<> upgrade = house->TryUpgrade();
  const Task<> again = house->TryUpgrade();
  Await(upgrade);
  RunFor(5s);
  EXPECT_TRUE(again.IsDone());
  EXPECT_EQ(Count("deer_house_level"), 1);
  EXPECT_EQ(Count("coin"), 3000 - 250 - 300);
  EXPECT_EQ(Count("deer_dad"), 1);
  EXPECT_EQ(Count("deer_mom"), 0);
  ASSERT_EQ(house->AnimalObjects().size(), 1u);
  // The animal moves about, so its cell is sampled once a second; the house is the one item it may
  // share a cell with.
  for (int step = 0; step < 20; ++step) {
    RunFor(1s);
    const Vector2Int cell = house->AnimalObjects().front()->AxialPosition();
    for (const auto& item : LocationItemsUtility::Provider()->GetLocationItemsByPosition(cell))
      EXPECT_EQ(item->Uid(), "deer_house") << cell.X << "," << cell.Y;
  }
  EXPECT_TRUE(pond->CanUnlockRegion());
}

TEST_F(EcoParkTest, AStoredUidWithoutAnOverlayChangesNothingAndAStoredOneStaysOpen) {
  // The pond is stored as open although no deer house level is stored, so a restored region does
  // not have to pass its gate again.
  EnterThePark(R"({ "locations": { "town": { "state": "started" } }, "persistentData": { "welcome_heard": "yes" },
    "ecopark": { "unlocked_regions": ["ecopark_pond", "no_such_region"] },
    "consumables": { "level": 8, "coin": 100 } })");
  const auto logic = Logic();
  ASSERT_TRUE(logic);
  EXPECT_TRUE(logic->GetRegion("ecopark_meadow"));
  EXPECT_FALSE(logic->GetRegion("ecopark_pond"));
  EXPECT_TRUE(logic->GetRegion("ecopark_grove"));
  EXPECT_TRUE(House("duck_house"));
}

}  // namespace
}  // namespace Tidewell
