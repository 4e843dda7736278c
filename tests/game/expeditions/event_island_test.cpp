#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/render/frame.h"
#include "game/core/processes/context.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/expeditions/modules/expedition_location_modules.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/modules/i_location_module.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/node.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/quests/compendium_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/locations/location_model.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/popups/reward_list_popups.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// The schedule's first island, played from a grown town.
class EventIslandTest : public ProfileTest {
protected:
  EventIslandTest() { RunsEvents = true; }

  void StartGrown() {
    StartWithState(R"({ "locations": { "town": { "state": "started" } }, "consumables": { "level": 6, "energy": 200 },
      "quests": { "closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish",
                             "fill_order", "quest:location_1_open_tutorial"] },
      "persistentData": { "expeditions_available": "true", "welcome_heard": "yes" } })");
    RunUntil([] {
      const auto events = Session::Provider::TryGet<IEventLocationsProvider>();
      return events && !events->Locations().empty();
    });
  }

  void Land(const std::string& uid) {
    const auto [started, handler] = Await(LoadLocationCommand(uid).Execute());
    ASSERT_TRUE(started);
    RunUntil([] { return LocationUtility::GetCurrentLocationType() == LocationType::TemporaryExpedition; });
    RunFor(2s);
  }

  static std::string Where() { return Session::Service::Get<ILocationService>()->GetCurrentLocationUid(); }

  // Loads any location and waits until the player is there.
  bool Go(const std::string& uid) {
    const auto [started, handler] = Await(LoadLocationCommand(uid).Execute());
    if (!started) return false;
    Await(handler->WaitCompletion());
    RunFor(2s);
    return Where() == uid;
  }

  // Closes the first island's run while the player is on the given island; answers where the player is after it.
  std::string CloseTheIslandFrom(const std::string& island) {
    StartGrown();
    const auto module = EventLocationsExtensions::GetLocation<TemporaryExpeditionLocationModule>(
        *Session::Provider::Get<IEventLocationsProvider>(), "event_1");
    if (!module) return "no island";
    const auto record = module->LocationModel();
    if (!Go(island)) return "not landed";
    Await(module->CloseLocation());
    RunFor(5s);
    EXPECT_EQ(record->EventState(), LocationState::Closed);
    return Where();
  }

  // Completes Misty Cove's map and waits on the given location until the cove closes; answers where the player is then.
  std::string WhereTheCovesCloseLeaves(const std::string& island) {
    StartGrown();
    if (!Go("location_1")) return "not landed";  // The cove's module comes with the first trip there.
    const auto cove = EventLocationsExtensions::GetLocation<PermanentExpeditionLocationModule>(
        *Session::Provider::Get<IEventLocationsProvider>(), "location_1");
    if (!cove || !Await(cove->TryCompleteLocation())) return "not completed";
    RunFor(2s);
    Await(HideAllPopupsCommand().Execute());
    const auto record = cove->LocationModel();
    if (island != "location_1" && !Go(island)) return "not landed";
    RunFor(Days(2) + 1h);
    EXPECT_EQ(record->GetLocationState(), LocationState::Closed);
    return Where();
  }

  static void Shoot(const std::string& name) {
    std::filesystem::create_directories("build/screenshots");
    SaveScreenshot("build/screenshots/islands-" + name + ".png");
  }

  static Ref<ICompendiumQuest> Book(const std::string& uid) {
    for (const auto& quest : Session::Service::Get<IQuestsService>()->Quests())
      if (auto book = As<ICompendiumQuest>(quest); book && book->Uid() == uid) return book;
    return nullptr;
  }
};

TEST_F(EventIslandTest, TheFirstLandingGivesTheStartingGoodsAndOpensTheBook) {
  StartGrown();
  Land("event_1");
  // The island's goods are counted on the island alone.
  EXPECT_EQ(ConsumableUtility::TryGetConsumableCount("event_1_shell", "event_1"), 10);
  EXPECT_EQ(ConsumableUtility::TryGetConsumableCount("event_1_shell", "town"), 0);
  const auto book = Book("quest:event_1_compendium");
  ASSERT_TRUE(book);
  EXPECT_EQ(book->CurrentState(), QuestState::Started);
  EXPECT_EQ(Await(book->EarnedPoints()), 10);

  // Pearls found and energy spent: the counter of spent energy keeps its points once it has latched, when the
  // energy comes back.
  SetCount("event_1_pearl", 3);
  SetCount("energy", 140);
  RunFor(1s);
  EXPECT_EQ(Await(book->EarnedPoints()), 35);
  SetCount("energy", 200);
  RunFor(1s);
  EXPECT_EQ(Await(book->EarnedPoints()), 35);
}

// The player leaves the island for the town and comes back after its end: the run closes at the start, hands over
// the reward its points opened once, clears the island's record, and the schedule's next island starts.
TEST_F(EventIslandTest, AnIslandPastItsEndClosesAtTheNextStartAndPaysWhatWasLeft) {
  StartGrown();
  Land("event_1");
  SetCount("energy", 0);  // Spends 200: with the landing's shells, 20 points open the first rung.
  RunFor(2s);
  const int coins = Count("coin");
  RestartGame(Days(4));
  RunUntil([] { return Session::Service::Get<IUiService>()->ElementIsShown<LocationRewardsOnClosePopupModel>(); });
  Player::Tap("LocationRewardsOnClosePopupModel/Ok");
  RunFor(3s);
  EXPECT_EQ(Count("coin"), coins + 300);

  const Json saved = SavedState();
  EXPECT_EQ(saved["locations"]["event_1"]["event_state"], Json("closed"));
  EXPECT_EQ(saved["locations"]["event_1"].Find("mapUID"), nullptr);
  EXPECT_EQ(saved["events_schedule"]["eventUid"], Json("event_2"));
  const auto events = Session::Provider::Get<IEventLocationsProvider>();
  RunUntil([&] {
    return events->Locations().size() == 1 && As<IEventLocationModule>(events->Locations().front())->IsStarted();
  });
  EXPECT_EQ(As<IEventLocationModule>(events->Locations().front())->Data()->Uid, "event_2");

  RestartGame();
  RunFor(5s);
  EXPECT_EQ(Count("coin"), coins + 300);
  EXPECT_FALSE(Session::Service::Get<IUiService>()->ElementIsShown<LocationRewardsOnClosePopupModel>());
}

// The landing sign's question, answered Sail on: the run moves to the next map of its rotation with that map's own
// items and the book it had; completing the book pays the run's coins and the reef clam once.
TEST_F(EventIslandTest, TheSignSailsOnToTheNextMapAndTheBookCompletesTheRunOnce) {
  StartGrown();
  Land("event_1");
  const auto module = EventLocationsExtensions::GetLocation<TemporaryExpeditionLocationModule>(
      *Session::Provider::Get<IEventLocationsProvider>(), "event_1");
  ASSERT_TRUE(module);
  const auto model = module->LocationModel();
  EXPECT_EQ(model->MapUid(), "event_1_driftwood_bay");
  EXPECT_FALSE(Session::Provider::Get<ILocationItemsProvider>()->TryGetLocationItems("island_sign").empty());

  ASSERT_TRUE(Await(module->TryCloseLocationMap(true)));
  RunUntil([] { return LocationUtility::GetCurrentLocationType() == LocationType::TemporaryExpedition; });
  RunFor(2s);
  EXPECT_EQ(model->MapUid(), "event_1_coral_shelf");
  EXPECT_EQ(model->Counter(), 1);
  EXPECT_EQ(model->EventState(), LocationState::Started);
  const auto items = Session::Provider::Get<ILocationItemsProvider>();
  EXPECT_EQ(items->TryGetLocationItems("reef_rock").size(), 4u);
  EXPECT_TRUE(Book("quest:event_1_compendium"));

  const int coins = Count("coin");
  ASSERT_TRUE(Await(module->TryCompleteLocationMap()));
  RunFor(3s);
  Shoot("reef-complete");
  Player::Tap("LocationCompletePopupModel/Ok");
  RunFor(2s);
  Shoot("reef-clam");
  EXPECT_EQ(model->EventState(), LocationState::Completed);
  EXPECT_GE(Count("coin"), coins + 1500);
  EXPECT_EQ(ConsumableUtility::TryGetConsumableCount("reef_clam", "town"), 1);
  const int paid = Count("coin");
  EXPECT_TRUE(Await(module->TryCompleteLocationMap()));
  RunFor(3s);
  EXPECT_EQ(Count("coin"), paid);
  EXPECT_EQ(ConsumableUtility::TryGetConsumableCount("reef_clam", "town"), 1);
}

// A script's completion of "the location the player is on": nothing in the town, the island's map on the island.
TEST_F(EventIslandTest, TheCompleteActionCompletesTheMapOfTheIslandThePlayerIsOn) {
  StartGrown();
  AddAsset("TestNodes/Complete.json", R"({ "$type": "DispatchLocationCompleteAction" })");
  const auto complete = [] {
    const auto action = DeepCopy(Assets::Load<IAction>("TestNodes/Complete"));
    NodeExtensions::Initialize(action, New<SharedData>());
    action->Run();
  };
  const auto module = EventLocationsExtensions::GetLocation<TemporaryExpeditionLocationModule>(
      *Session::Provider::Get<IEventLocationsProvider>(), "event_1");
  ASSERT_TRUE(module);
  complete();
  RunFor(3s);
  EXPECT_EQ(module->LocationModel()->EventState(), LocationState::Started);

  Land("event_1");
  complete();
  RunFor(3s);
  Player::Tap("LocationCompletePopupModel/Ok");
  RunFor(2s);
  EXPECT_EQ(module->LocationModel()->EventState(), LocationState::Completed);
}

// The island's run closes wherever the player is, and takes home only a player who is on the island: one on Misty Cove
// stays there.
TEST_F(EventIslandTest, AnIslandsCloseTakesHomeOnlyAPlayerOnTheIsland) {
  EXPECT_EQ(CloseTheIslandFrom("location_1"), "location_1");
}

TEST_F(EventIslandTest, AnIslandsCloseTakesAPlayerOnTheIslandHome) { EXPECT_EQ(CloseTheIslandFrom("event_1"), "town"); }

// Misty Cove closes for good two days after its map is complete, and takes home only a player who is on it: one away
// on an island stays there.
TEST_F(EventIslandTest, TheCovesCloseLeavesAPlayerOnAnIslandThere) {
  EXPECT_EQ(WhereTheCovesCloseLeaves("event_1"), "event_1");
}

TEST_F(EventIslandTest, TheCovesCloseTakesAPlayerOnItHome) {
  EXPECT_EQ(WhereTheCovesCloseLeaves("location_1"), "town");
}

// Seaweed under the reef's seagrass stays while the grass covers it, and washes away once it is cleared.
TEST_F(EventIslandTest, SeaweedUnderTheSeagrassWashesAwayWithIt) {
  StartGrown();
  Land("event_1");
  const auto items = Session::Provider::Get<ILocationItemsProvider>();
  const auto at = [&](const std::string& uid) {
    for (const auto& item : items->TryGetLocationItems(uid))
      if (item->Model()->AxialPosition() == Vector2Int{5, 13}) return item;
    return Ref<ILocationItem>();
  };
  ASSERT_TRUE(at("seaweed"));
  const auto grass = at("reef_seagrass");
  ASSERT_TRUE(grass);
  Await(RemoveLocationItemCommand{New<Context>("event_1"), {grass}}.Execute());
  RunFor(2s);
  EXPECT_FALSE(at("seaweed"));
}

}  // namespace
}  // namespace Tidewell
