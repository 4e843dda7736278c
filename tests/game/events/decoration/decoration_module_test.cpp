#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/events/decoration/decoration_location_module.h"
#include "game/events/decoration/decoration_ui_models.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/grid/location.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_state_transition.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/profile/locations/location_model.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/ui_messages.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A bar of its own kind, started as the events provider starts the week's bar.
class DecorationModuleTest : public ProfileTest {
protected:
  void SetUp() override {
    ProfileTest::SetUp();
    SetContent("test/Locations/test_bar.json", R"({ "$type": "DecorationLocationConfig",
      "_locationType": "DecorationLocation", "_version": 1,
      "_locationDescriptionConfig": { "$type": "DecorationEventLocationDescriptionConfig",
        "_locationType": "DecorationLocation", "_locationUid": "test_bar" },
      "_startMaps": [{ "_uid": "test_bar_only" }],
      "_maps": [{ "_uid": "test_bar_only", "_locationPrefabReference": "Town/Map" }] })");
    StartGame();
    CountStartPopups();
    _loads = Message::Location::Transition::Subscribe([this](const Message::Location::Transition& transition) {
      if (transition.TransitionType == LocationStateTransition::Load) ++Loads;
    });
  }

  // The counting ends with the session that it listens to.
  void CountStartPopups() {
    _starts = Message::Ui::Element::Shown::Subscribe([this](const Message::Ui::Element::Shown& shown) {
      if (Is<StartDecorationEventPopupModel>(shown.ElementModel)) ++StartPopups;
    });
  }

  Ref<DecorationLocationModule> Start(TimeSpan left, std::string id = "test_bar_7") {
    if (!_runStart) _runStart = ITimeService::Now() - 1h;
    auto data = New<EventLocationData>();
    data->Uid = "test_bar";
    data->Id = std::move(id);
    data->LocationType = LocationType::DecorationLocation;
    data->StartTime = *_runStart;
    data->EndTime = ITimeService::Now() + left;
    const auto module = Await(Session::Provider::Get<IEventLocationsProvider>()->StartEventLocation(data));
    RunFor(1s);
    return As<DecorationLocationModule>(module);
  }

  std::optional<DateTime> _runStart;
  int StartPopups = 0;
  int Loads = 0;
  Subscription _starts;
  Subscription _loads;
};

// A fresh start draws the only start map, stays idle with the run's times and id, and announces the bar.
TEST_F(DecorationModuleTest, AFreshStartPreparesTheRecordAndAnnouncesTheBar) {
  const auto module = Start(24h);
  ASSERT_TRUE(module);
  const auto model = module->LocationModel();
  EXPECT_EQ(model->MapUid(), "test_bar_only");
  EXPECT_EQ(model->GetLocationState(), LocationState::Idle);
  EXPECT_EQ(model->Id(), "test_bar_7");
  EXPECT_EQ(model->EndTime(), module->Data()->EndTime);
  EXPECT_EQ(StartPopups, 1);
}

// A later start of the same run prepares the idle record again without a second announcement.
TEST_F(DecorationModuleTest, ARunIsAnnouncedOnlyAtItsFirstStart) {
  ASSERT_TRUE(Start(24h));
  RestartGame();
  CountStartPopups();
  const auto module = Start(24h);
  ASSERT_TRUE(module);
  EXPECT_EQ(module->LocationModel()->MapUid(), "test_bar_only");
  EXPECT_EQ(StartPopups, 1);
}

// Before its end the bar does not complete; a forced close marks it closed, and in the town loads nothing again.
TEST_F(DecorationModuleTest, TheCloseMarksTheBarClosedAndFromTheTownLoadsNoTownAgain) {
  const auto module = Start(24h);
  ASSERT_TRUE(module);
  const auto model = module->LocationModel();  // The provider lets the module go once it has stopped.
  EXPECT_FALSE(Await(module->TryCompleteLocation()));
  EXPECT_NE(model->GetLocationState(), LocationState::Closed);
  EXPECT_TRUE(Await(module->TryCloseLocation(true)));
  RunFor(2s);
  EXPECT_EQ(model->GetLocationState(), LocationState::Closed);
  EXPECT_EQ(Loads, 0) << "the town is where the player is already";
  EXPECT_EQ(Session::Service::Get<ILocationService>()->GetCurrentLocationUid(), "town");
}

// The bar's icon takes the player there as every trip goes: the load is announced before the bar is made.
TEST_F(DecorationModuleTest, TheIconGoesToTheBarAsEveryTripGoes) {
  ASSERT_TRUE(Start(24h));
  Await(TryLoadLocationCommand{.LocationUid = "test_bar"}.Execute());
  EXPECT_EQ(Loads, 1);
  RunFor(2s);
  TakeErrors();  // The test's bar has no map to load.
}

// The week's bar on a farm of level 7, whose close comes while the player is away from the town.
class DecorationTripTest : public ProfileTest {
protected:
  DecorationTripTest() { ListsLocations = true; }

  void SetUp() override {
    ProfileTest::SetUp();
    StartWithState(R"({ "locations": { "town": { "state": "started" } }, "consumables": { "level": 7 },
      "quests": { "closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens"],
                  "lastClosed": "feed_hens" } })");
    RunUntil([] { return Bar() && Bar()->IsStarted(); });
    Record = As<ILocationModel>(Bar()->Model());
    ASSERT_TRUE(Record);
  }

  static Ref<ILocationModule> Bar() {
    const auto events = Session::Provider::TryGet<IEventLocationsProvider>();
    return events ? EventLocationsExtensions::GetLocation(*events, "decoration_beach_bar") : nullptr;
  }

  void Land(const std::string& uid) {
    const auto [started, handler] = Await(LoadLocationCommand(uid).Execute());
    ASSERT_TRUE(started);
    Await(handler->WaitCompletion());
    RunFor(2s);
    ASSERT_EQ(Where(), uid);
  }

  static std::string Where() { return Session::Service::Get<ILocationService>()->GetCurrentLocationUid(); }

  Ref<ILocationModel> Record;
};

// The bar closes at its end wherever the player is, and takes home only a player who is at the bar: one on Misty Cove
// stays there.
TEST_F(DecorationTripTest, TheBarsEndTakesHomeOnlyAPlayerAtTheBar) {
  Land("location_1");
  Await(Bar()->CloseLocation());
  RunFor(5s);
  EXPECT_EQ(Record->GetLocationState(), LocationState::Closed);
  EXPECT_EQ(Where(), "location_1");
}

// The bar's sand and sea lie first in its one container of items, at their own size, behind every decoration.
TEST_F(DecorationTripTest, TheBarsBackgroundIsTheFirstThingInItsItemsContainer) {
  Land("decoration_beach_bar");
  const Ref<ILocation> bar = Session::Service::Get<ILocationService>()->Location();
  const Ref<SceneObject> container = bar->LocationItemsContainer();
  ASSERT_TRUE(container);
  EXPECT_EQ(container->Name(), "LocationItems");
  EXPECT_EQ(std::ranges::count(bar->Owner()->Children(), std::string("LocationItems"), &SceneObject::Name), 1);
  EXPECT_FLOAT_EQ(container->Position().Z, -0.1f);
  ASSERT_GT(container->Children().size(), 1u);
  EXPECT_EQ(container->Children().front()->Name(), "Background");
  EXPECT_EQ(container->Children().front()->LocalScale(), Vector3(1, 1, 1));
}

TEST_F(DecorationTripTest, TheBarsEndTakesAPlayerAtTheBarHome) {
  Land("decoration_beach_bar");
  Await(Bar()->CloseLocation());
  RunUntil([] { return LocationUtility::IsInTown(); });
  EXPECT_EQ(Record->GetLocationState(), LocationState::Closed);
}

// The settings' bars tab lists the bars the player has had, then the next one to come, each card with a picture.
class DecorationSettingsTabTest : public ProfileTest {
protected:
  DecorationSettingsTabTest() { ListsLocations = true; }

  // Over what the start opens by itself.
  void OpenTab() {
    Await(HideAllPopupsCommand().Execute());
    Player::Tap("Settings");
    Player::Tap("TabSelector#4");
    Player::Expect("\"Next week: a new bar\"");
    Player::Wait(1s);
  }

  static std::vector<Ref<SceneObject>> Cards() {
    std::vector<Ref<SceneObject>> shown;
    for (const auto& card : Scene::Find("SettingsPopupModel")->Find("List")->Children())
      if (card->IsActiveSelf()) shown.push_back(card);
    return shown;
  }

  static bool Shows(const Ref<SceneObject>& card, const char* picture) {
    const auto part = card->Find(picture);
    return part->IsActiveSelf() && part->GetComponent<Image>()->ShownSprite() != nullptr;
  }
};

// Before any bar, only the next one's card, with the card's own picture and no character.
TEST_F(DecorationSettingsTabTest, BeforeAnyBarTheNextOnesCardShowsAPicture) {
  StartGame();
  OpenTab();
  ASSERT_EQ(Cards().size(), 1u);
  EXPECT_TRUE(Shows(Cards()[0], "Preview"));
  EXPECT_FALSE(Cards()[0]->Find("Character")->IsActiveSelf());
}

// A bar that names no pictures of its own keeps the card's, and shows no character where it has none.
TEST_F(DecorationSettingsTabTest, ABarWithoutPicturesKeepsTheCardsOwn) {
  SetContent("events/decoration/LocationDescriptions/decoration_beach_bar.json",
             R"({ "$type": "DecorationEventLocationDescriptionConfig", "_locationType": "DecorationLocation",
                  "_locationUid": "decoration_beach_bar", "_titleLocalizationKey": "locations.decoration_beach_bar.title" })");
  StartWithState(R"({ "locations": { "town": { "state": "started" }, "decoration_beach_bar": {
    "event_id": "decoration_beach_bar_334", "state": "closed", "type": "decorationLocation",
    "mapUID": "decoration_beach_bar_main" } }, "consumables": { "level": 7 } })");
  OpenTab();
  ASSERT_EQ(Cards().size(), 2u);
  for (const auto& card : Cards()) EXPECT_TRUE(Shows(card, "Preview"));
  EXPECT_TRUE(Cards()[0]->Find("Done")->IsActiveSelf());
  EXPECT_FALSE(Cards()[0]->Find("Character")->IsActiveSelf());
}

}  // namespace
}  // namespace Tidewell
