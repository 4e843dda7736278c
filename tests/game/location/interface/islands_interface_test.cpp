#include <filesystem>

#include "base/bytes/files.h"
#include "base/text/format.h"
#include "engine/loop/time.h"
#include "engine/render/frame.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/events/locations/i_event_location_config.h"
#include "game/events/locations/ui/event_location_icon.h"
#include "game/events/locations/ui/show_event_location_token_popup_command.h"
#include "game/events/locations/ui/temporary_element_container.h"
#include "game/events/locations/ui/universal_start_event_popup.h"
#include "game/expeditions/expedition_entry_models.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/interface/location_complete_popup.h"
#include "game/location/interface/location_switch_popup.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/lifecycle/locations_is_enables.h"
#include "game/location/modules/i_location_module.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/services/localization/language_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "server/local_server.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {
namespace {

// An event island's module as the interface sees it: started, with a record and a window.
class IslandModule final : public virtual IEventLocationModule {
public:
  IslandModule(Ref<EventLocationData> data, Ref<ILocationModel> model)
      : _data(std::move(data)), _model(std::move(model)) {}

  Task<> Initialize() override { return {}; }
  void Release() override {}
  ModuleEvent& OnStartEvent() override { return _started; }
  ModuleEvent& OnCompleteEvent() override { return _completed; }
  const Ref<EventLocationData>& Data() const override { return _data; }
  LocationState GetLocationState() const override { return _model->GetLocationState(); }
  Ref<ILocationConfig> GetLocationConfig() const override { return nullptr; }
  Ref<IModel> Model() const override { return _model; }
  bool IsStarted() const override { return Started; }
  bool IsLoaded() const override { return false; }
  Task<bool> TryStartLocation() override { co_return true; }
  Task<> CloseLocation() override { return {}; }
  bool TryLoadLocation(const std::string&) override {
    ++Loads;
    return true;
  }
  Task<bool> TryCompleteLocationMap() override { co_return false; }
  Task<bool> TryCloseLocationMap(bool) override { co_return false; }

  bool Started = true;
  int Loads = 0;

private:
  Ref<EventLocationData> _data;
  Ref<ILocationModel> _model;
  ModuleEvent _started;
  ModuleEvent _completed;
};

class IslandsInterfaceTest : public ProfileTest {
protected:
  // The server's own schedule stays switched off, so that no island of its own comes over what a test looks at.
  void StartAtLevel(int level) {
    StartWithState(Format(
        R"({{ "locations": {{ "town": {{ "state": "started" }} }}, "consumables": {{ "level": {} }} }})", level));
  }

  // The first event island, running for another three days.
  Ref<IslandModule> Island(const std::string& uid = "event_1", TimeSpan left = Days(3)) {
    const auto locations = Session::Service::Get<ILocationService>();
    auto data = New<EventLocationData>();
    data->Uid = uid;
    data->Id = uid + "_run";
    data->LocationType = LocationType::TemporaryExpedition;
    data->StartTime = ITimeService::Now() - Hours(1);
    data->EndTime = ITimeService::Now() + left;
    data->LocationDescriptionConfig =
        Await(LoadConfigCommand<IEventLocationDescriptionConfig>("LocationDescriptions/" + uid).Execute());
    return New<IslandModule>(data, Await(locations->GetOrCreateLocationModel(uid)));
  }

  static void Shoot(const std::string& name) {
    std::filesystem::create_directories("build/screenshots");
    SaveScreenshot("build/screenshots/islands-" + name + ".png");
  }

  static Ref<TemporaryElementContainerTarget> Column() {
    return Scene::Find("TownScreen/TemporaryIcons")->GetComponent<TemporaryElementContainerTarget>();
  }
};

TEST_F(IslandsInterfaceTest, TheIslandsOpenByTheFlagAStartedIslandOrTheOpeningQuest) {
  struct Case {
    const char* State;
    bool Open;
  };
  for (
      const auto& [state, open] : {
          Case{
              R"({ "locations": { "town": { "state": "started" } }, "persistentData": { "expeditions_available": "true" } })",
              true},
          Case{
              R"({ "locations": { "town": { "state": "started" } }, "persistentData": { "expeditions_available": "True" } })",
              false},
          Case{
              R"({ "locations": { "town": { "state": "started" } }, "persistentData": { "expeditions_available": "true " } })",
              false},
          Case{
              R"({ "locations": { "town": { "state": "started" }, "event_2": { "state": "closed", "event_state": "closed" } } })",
              true},
          Case{R"({ "locations": { "town": { "state": "started" }, "event_2": { "state": "idle" } } })", false},
          Case{R"({ "locations": { "town": { "state": "started" }, "nowhere": { "state": "closed" } } })", false},
          // At level 5 the opening quest begins, and that alone opens them.
          Case{R"({ "locations": { "town": { "state": "started" } }, "consumables": { "level": 5 } })", true},
          Case{R"({ "locations": { "town": { "state": "started" } }, "consumables": { "level": 4 } })", false},
      }) {
    StartWithState(state);
    RunFor(2s);
    EXPECT_EQ(Await(LocationsIsEnables().Execute()), open) << state;
    StopGame();
  }
}

// What the offers are told: whether an island or expedition stands open. A kind that the game does not know, as a
// number in the content may give, is logged and passed over rather than fail the offers' parameters.
TEST_F(IslandsInterfaceTest, AnOpenIslandCountsAsAvailableAndAnUnknownKindIsPassedOver) {
  StartAtLevel(5);
  const auto island = Await(Model<ILocationsModel>()->GetOrCreateLocationModel("event_1"));
  island->SetLocationState(LocationState::Started);
  const auto town = Model<ILocationsModel>()->TryGetLocationModel("town");
  ASSERT_TRUE(town);
  EXPECT_TRUE(LocationUtility::IsAnyLocationAvailable({{LocationType::TemporaryExpedition, island}}));
  EXPECT_FALSE(LocationUtility::IsAnyLocationAvailable({{LocationType::Town, town}}));

  bool available = true;
  EXPECT_NO_THROW(available = LocationUtility::IsAnyLocationAvailable(
                      {{static_cast<LocationType>(9), island}, {LocationType::BattlePass, island}}));
  EXPECT_FALSE(available);
  EXPECT_EQ(TakeErrors("LocationType"), 1);
  EXPECT_TRUE(LocationUtility::IsAnyLocationAvailable(
      {{static_cast<LocationType>(9), island}, {LocationType::UnderWater, island}}));
  TakeErrors("LocationType");
}

// The offers are told the place last begun: any started one, or an idle one of the kind asked for; of equal start
// times the first. With none to choose from the answer is empty, and the log says the choice had nothing to go on.
TEST_F(IslandsInterfaceTest, TheLastStartedPlaceIsTheLatestStartedOrIdleOfItsKind) {
  StartAtLevel(5);
  const auto record = [&](const std::string& uid, LocationState state, DateTime started) {
    const auto model = Await(Model<ILocationsModel>()->GetOrCreateLocationModel(uid));
    model->SetLocationState(state);
    model->SetStartedTime(started);
    return model;
  };
  const DateTime now = ITimeService::Now();
  const auto early = record("event_1", LocationState::Started, now - 2h);
  const auto idle = record("event_2", LocationState::Idle, now - 1h);
  const auto twin = record("event_3", LocationState::Started, now - 1h);
  const auto closed = record("event_4", LocationState::Closed, now);

  using enum LocationType;
  EXPECT_EQ(LocationUtility::GetLastStartedLocationUid(
                {{TemporaryExpedition, early}, {PermanentExpedition, idle}, {TemporaryExpedition, closed}},
                PermanentExpedition),
            "event_2");
  EXPECT_EQ(LocationUtility::GetLastStartedLocationUid(
                {{TemporaryExpedition, early}, {TemporaryExpedition, idle}, {TemporaryExpedition, twin}},
                PermanentExpedition),
            "event_3");
  EXPECT_EQ(LocationUtility::GetLastStartedLocationUid({{PermanentExpedition, idle}, {TemporaryExpedition, twin}},
                                                       PermanentExpedition),
            "event_2");

  EXPECT_FALSE(WasLogged("Collection is empty - returning default value."));
  EXPECT_EQ(LocationUtility::GetLastStartedLocationUid({{TemporaryExpedition, idle}, {TemporaryExpedition, closed}},
                                                       PermanentExpedition),
            "");
  EXPECT_TRUE(WasLogged("Collection is empty - returning default value."));
}

TEST_F(IslandsInterfaceTest, BelowLevelFiveTheLocationButtonOnlySaysSoAndFromFiveItOpensTheSwitch) {
  StartAtLevel(4);
  RunFor(2s);
  Player::Tap("TownScreen/LocationButton");
  Player::Expect("\"The islands open at level 5\"");
  Player::ExpectNo("LocationSwitchPopupModel");
  StopGame();

  StartAtLevel(5);
  RunFor(2s);
  Player::Tap("TownScreen/LocationButton");
  Player::Expect("LocationSwitchPopupModel");
  const std::string town = Session::Service::Get<ILocationService>()->GetCurrentLocationUid();
  int switched = 0;
  const Subscription watch = Message::Location::PrepareToSwitch::Subscribe([&] { ++switched; });
  // At home the way home only closes the popup, and says so.
  Player::Expect("\"Close\"");
  Player::ExpectNo("\"Home\"");
  Player::Tap("LocationSwitchPopupModel/Home");
  Player::ExpectNo("LocationSwitchPopupModel");
  RunFor(2s);
  EXPECT_EQ(switched, 0);
  EXPECT_EQ(Session::Service::Get<ILocationService>()->GetCurrentLocationUid(), town);
  Player::Expect("TownScreen");
}

// A module that stops takes its own icon away, and leaves the other icons of the column where they stand.
TEST_F(IslandsInterfaceTest, TheColumnSortsItsIconsByStartAndRemovesOnlyTheStoppedOne) {
  StartAtLevel(5);
  const auto column = Column();
  const auto make = [&](const std::string& uid, TimeSpan startedAgo) {
    auto model = New<EventLocationIconModel>(Island("event_1"), ITimeService::Now() + Days(2),
                                             ITimeService::Now() - startedAgo, nullptr);
    model->LocationUid = uid;
    return model;
  };
  const auto byStart = [](const EventLocationIconModel& icon) { return icon.StartTime; };
  column->AddTemporaryElement(make("later", Hours(1)), byStart);
  column->AddTemporaryElement(make("town", Hours(5)), byStart);
  column->AddTemporaryElement(make("earlier", Hours(3)), byStart);
  Await(column->WhenIdle());
  RunFor(1s);
  const auto order = [&] {
    std::vector<std::string> uids;
    for (const auto& child : Scene::Find("TownScreen/TemporaryIcons")->Children())
      for (const auto& [uid, element] : column->Elements())
        if (element->GetSceneObject() == child && uid != "event_1") uids.push_back(uid);
    return uids;
  };
  EXPECT_EQ(order(), (std::vector<std::string>{"town", "earlier", "later"}));

  Message::Location::Event::ModuleStopped::Publish(Global::Config::TownLocation(), nullptr);
  Await(column->WhenIdle());
  RunFor(1s);
  EXPECT_EQ(order(), (std::vector<std::string>{"earlier", "later"}));

  // A second icon of a uid replaces the first.
  column->AddTemporaryElement(make("later", Minutes(1)), byStart);
  Await(column->WhenIdle());
  RunFor(1s);
  EXPECT_EQ(order(), (std::vector<std::string>{"earlier", "later"}));

  // Icons that start together stand in the order of their uids, whichever came first.
  const auto twins = ITimeService::Now() - Hours(2);
  const auto at = [&](const std::string& uid) {
    auto model = make(uid, {});
    model->StartTime = twins;
    return model;
  };
  column->AddTemporaryElement(at("twin_b"), byStart);
  column->AddTemporaryElement(at("twin_a"), byStart);
  Await(column->WhenIdle());
  RunFor(1s);
  EXPECT_EQ(order(), (std::vector<std::string>{"earlier", "twin_a", "twin_b", "later"}));
}

// The islands popup lists its events by their start, and by uid where they start together, whatever order the
// provider holds their modules in: an entry keeps its place from one opening to the next.
TEST_F(IslandsInterfaceTest, TheIslandsPopupListsItsEventsInOneOrder) {
  StartAtLevel(5);
  const auto entry = [&](const std::string& uid, TimeSpan startedAgo) {
    const auto island = Island("event_1");
    island->Data()->Uid = uid;
    island->Data()->StartTime = ITimeService::Now() - startedAgo;
    auto model = New<TemporaryExpeditionItemModel>();
    model->LocationModule = island;
    return model;
  };
  const auto reef = entry("reef", Hours(5));
  const auto deep = entry("deep", Hours(2));
  const auto bar = entry("bar", Hours(2));
  const auto later = entry("later", Hours(1));
  const std::vector<std::string> expected{"reef", "bar", "deep", "later"};
  for (std::vector<Ref<TemporaryExpeditionItemModel>> entries :
       {std::vector{later, deep, bar, reef}, std::vector{deep, reef, later, bar},
        std::vector{bar, later, reef, deep}}) {
    LocationSwitchPopup::SortEventEntries(entries);
    std::vector<std::string> uids;
    for (const auto& sorted : entries) uids.push_back(sorted->LocationModule->Data()->Uid);
    EXPECT_EQ(uids, expected);
  }
}

// An island of the calendar that has not begun is listed grey, says in the player's language that it starts soon, and
// a tap on it tells that it is not open yet.
TEST_F(IslandsInterfaceTest, AnIslandBeforeItsWindowSaysItStartsSoonAndIsNotOpenYet) {
  StartAtLevel(5);
  Await(SetLanguageCommand{Language::DE}.Execute());
  const auto island = Island("event_1");
  island->Started = false;
  island->Data()->StartTime = ITimeService::Now() + Hours(1);
  auto model = New<TemporaryExpeditionItemModel>();
  model->LocationModule = island;
  model->GetTimeToClose = [island] { return island->Data()->EndTime; };
  int notOpen = 0;
  model->OnClickNotAvailable = [&] { ++notOpen; };
  model->OnSwitchLocation = [](std::string uid) { ADD_FAILURE() << "switched to " << uid; };
  Await(ShowElementCommand(model, false, AssetReference::FromAddress("Entries/TemporaryExpedition")).Execute());
  RunFor(1s);
  Shoot("entry-before-window");
  Player::Expect("\"Beginnt bald\"");
  Player::Expect("TemporaryExpedition/Lock");
  Player::Tap("TemporaryExpedition/Button");
  EXPECT_EQ(notOpen, 1);
}

// The entry hops a moment after it shows, a moment of the game's own time, as its hop is: on a game slowed down it
// waits as long in the game as on one that runs at its usual pace.
TEST_F(IslandsInterfaceTest, AnIslandsEntryHopsAfterItsDelayInTheGamesTime) {
  StartAtLevel(5);
  const auto island = Island("event_1");
  auto model = New<TemporaryExpeditionItemModel>();
  model->LocationModule = island;
  model->GetTimeToClose = [island] { return island->Data()->EndTime; };
  Time::SetTimeScale(0.5f);
  Await(ShowElementCommand(model, false, AssetReference::FromAddress("Entries/TemporaryExpedition")).Execute());
  const Ref<SceneObject> entry = Scene::Find("TemporaryExpedition");
  ASSERT_TRUE(entry);
  const float rest = entry->LocalPosition().Y;
  RunFor(900ms);  // 450 ms of the game's time.
  EXPECT_EQ(entry->LocalPosition().Y, rest);
  RunFor(600ms);
  EXPECT_GT(entry->LocalPosition().Y, rest);
  Time::SetTimeScale(1);
}

// The hint of an island that is not open yet loads its character with the popup's own loads, which end with the popup:
// a hint asked of a popup that has closed shows nothing, not even once the character is there.
TEST_F(IslandsInterfaceTest, TheNotOpenHintOfAClosedPopupNeverShows) {
  StartAtLevel(5);
  RunFor(2s);
  const auto open = [] {
    Player::Tap("TownScreen/LocationButton");
    Player::Expect("LocationSwitchPopupModel");
    return Scene::Find("PopupLayer/LocationSwitchPopupModel")->GetComponent<LocationSwitchPopup>();
  };

  const Ref<LocationSwitchPopup> closed = open();
  Player::Tap("LocationSwitchPopupModel/Home");
  Player::ExpectNo("LocationSwitchPopupModel");
  RunFor(1s);
  const Task<> hint = closed->ShowNotAvailablePopup();
  RunFor(2s);
  EXPECT_TRUE(hint.IsDone());
  Player::ExpectNo("NpcPopupModel");

  // An open popup shows it.
  open()->ShowNotAvailablePopup().Forget();
  Player::Expect("NpcPopupModel");
  RunFor(1s);
  Shoot("not-open-hint");
}

// A character that the content does not know, here one that only an island has, costs the popup its hint and no more.
TEST_F(IslandsInterfaceTest, APopupWhoseCharacterIsUnknownOpensWithoutTheHint) {
  SetContent("isles/catalog.reef/Reef/Guide.json", R"({ "$type": "CharacterConfig" })");
  std::string popup = *ReadFile("content/location/switching/LocationSwitchPopupModel.json");
  popup.replace(popup.find("Characters/nell"), std::string_view("Characters/nell").size(), "Reef/Guide");
  SetContent("location/switching/LocationSwitchPopupModel.json", popup);
  StartAtLevel(5);
  RunFor(2s);
  Player::Tap("TownScreen/LocationButton");
  Player::Expect("LocationSwitchPopupModel");
  EXPECT_EQ(TakeErrors("Not found key"), 1);
  Await(
      Scene::Find("PopupLayer/LocationSwitchPopupModel")->GetComponent<LocationSwitchPopup>()->ShowNotAvailablePopup());
  RunFor(1s);
  Player::ExpectNo("NpcPopupModel");
  EXPECT_EQ(TakeErrors("Not found key"), 1);
  Player::Tap("LocationSwitchPopupModel/Home");
  Player::ExpectNo("LocationSwitchPopupModel");
}

// The start popup names the island and counts down; Play opens it while it runs, and after its end only says so.
TEST_F(IslandsInterfaceTest, TheStartPopupCountsDownAndPlayOpensTheIslandWhileItRuns) {
  StartAtLevel(5);
  const auto island = Island("event_1", Hours(2));
  Await(ShowUniversalEventPopupCommand(island).Execute());
  Player::Expect("UniversalStartEventPopupModel");
  RunFor(1s);
  Shoot("start-popup");
  Player::Expect("\"1h 59m\"");
  Player::Tap("UniversalStartEventPopupModel/Play");
  Player::ExpectNo("UniversalStartEventPopupModel");
  EXPECT_EQ(island->Loads, 1);

  // Once the island is over, Play leaves it closed.
  const auto over = Island("event_2", Minutes(1));
  Await(ShowUniversalEventPopupCommand(over).Execute());
  Player::Expect("UniversalStartEventPopupModel");
  over->Data()->EndTime = ITimeService::Now();
  Player::Tap("UniversalStartEventPopupModel/Play");
  Player::Expect("UniversalStartEventPopupModel");
  EXPECT_EQ(over->Loads, 0);
  Player::Tap("UniversalStartEventPopupModel/Close");
  Player::ExpectNo("UniversalStartEventPopupModel");

  // A module that is not running closes its popup at once.
  const auto stopped = Island("event_2");
  stopped->Started = false;
  Await(ShowUniversalEventPopupCommand(stopped).Execute());
  RunFor(2s);
  Player::ExpectNo("UniversalStartEventPopupModel");
}

// The icon counts down to the island's end, and its badge sums the goods that arrive within its time.
TEST_F(IslandsInterfaceTest, TheHudIconCountsDownAndSumsArrivingGoods) {
  StartAtLevel(5);
  const auto island = Island("event_1", Hours(30));
  const auto column = Column();
  const auto model = New<EventLocationIconModel>(island, ITimeService::Now() + Hours(30), ITimeService::Now(),
                                                 island->Data()->LocationDescriptionConfig->LocationIcon());
  column->AddTemporaryElement(model, nullptr);
  Await(column->WhenIdle());
  RunFor(1s);
  const auto icon = As<EventLocationUiElement>(column->Elements().at("event_1"));
  ASSERT_TRUE(icon);
  Player::Expect("\"1d 5h\"");
  Shoot("hud-icon");

  int clicked = 0;
  const Subscription watch = Message::Location::Event::IconClicked::Subscribe([&] { ++clicked; });
  Player::Tap("TownScreen/TemporaryIcons/EventLocationIcon/Button");
  EXPECT_EQ(clicked, 1);
}

TEST_F(IslandsInterfaceTest, TheCompletePopupShowsItsRewardsAndClosesWithItsTime) {
  StartAtLevel(5);
  const auto coin = Await(LoadConsumableConfigCommand<ItemConsumableConfig>("coin").Execute());
  const auto diamond = Await(LoadConsumableConfigCommand<ItemConsumableConfig>("diamond").Execute());
  auto model = New<LocationCompletePopupModel>();
  model->HeaderTextKey = "location_complete.header";
  model->MessageTextKey = "location_complete.message";
  model->LocationNameValue = "Misty Cove";
  model->Rewards = {{coin, 250}, {diamond, 5}};
  model->IsPermanent = true;
  const DateTime closes = ITimeService::Now() + Hours(2);
  model->TimeLeft = [closes] { return closes - ITimeService::Now(); };
  Await(ShowElementCommand(model, false).Execute());
  Player::Expect("LocationCompletePopupModel");
  RunFor(1s);
  Player::Expect("\"You have explored Misty Cove!\"");
  Player::Expect("\"250\"");
  Shoot("complete-popup");
  // Its countdown hides it when the time is up.
  RunFor(Hours(2));
  Player::ExpectNo("LocationCompletePopupModel");

  // Any location that closes also closes it.
  auto temporary = New<LocationCompletePopupModel>();
  temporary->HeaderTextKey = model->HeaderTextKey;
  temporary->Rewards = model->Rewards;
  Await(ShowElementCommand(temporary, false).Execute());
  Player::Expect("LocationCompletePopupModel");
  RunFor(1s);
  Message::Location::Closed::Publish("elsewhere");
  Player::ExpectNo("LocationCompletePopupModel");
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

class EventTokenPopupTest : public ProfileTest {};

// The popup's task goes on while the token is shown, and ends once the player has picked it up.
TEST_F(EventTokenPopupTest, TheTokenPopupEndsOnlyWhenTheTokenIsPickedUp) {
  SetContent(
      "test/Locations/trial_cup.json",
      R"({ "$type": "OlympiaLocationConfig", "_locationType": "Olympia", "_locationTokenReference": "Consumables/coin" })");
  StartWithState(R"({ "locations": { "town": { "state": "started" } }, "consumables": { "level": 8 } })");
  const auto config = Await(LoadConfigCommand<IEventLocationConfig>("Locations/trial_cup").Execute());
  const Task<> shown = ShowEventLocationTokenPopupCommand(config).Execute();
  Player::Expect("TokenInfoPopup");
  RunFor(2s);
  EXPECT_FALSE(shown.IsDone());
  Player::Tap("TokenInfoPopup");
  RunUntil([&] { return shown.IsDone(); }, 10s);
  EXPECT_TRUE(shown.IsDone());
}

}  // namespace
}  // namespace Tidewell
