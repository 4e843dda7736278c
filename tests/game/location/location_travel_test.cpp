/*
 * Exercises travel between locations and the life of an event location's module. The travel tests
 * issue the game's own load and switch commands, then wait on the loading handler, since a
 * command's answer says only that a load was accepted. The module tests build an isle by hand,
 * start it and publish the transition messages themselves, so no real trip is needed. Both kinds
 * judge the outcome by the stored location record and by counting messages, so listeners are
 * subscribed before the step they observe.
 */
#include <algorithm>

#include "base/object/live_objects.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/config/location_config.h"
#include "game/location/grid/location.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/lifecycle/try_close_location_map_command.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/modules/base_location_module.h"
#include "game/location/switching/location_switch_commands.h"
#include "game/location_items/states/state.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "tests/support/items_test.h"
#include "tests/support/killed_copy.h"
#include "tools/pack_builder/pack_builder.h"

namespace Tidewell {

// A kind of location of the tests' own, on a config of any kind, loaded whenever the town is.
class IsleModule final : public BaseLocationModule<ILocationConfig, ITownLocationLogic> {
public:
  using BaseLocationModule::BaseLocationModule;
};

namespace {

// Only isle_a is a start map, so a fresh draw has one possible result; isle_b is reached just by
// writing it to the record, which lets a test tell a kept map from a newly drawn one.
constexpr std::string_view IsleConfig = R"({ "$type": "LocationConfig", "_locationType": "TemporaryExpedition",
  "_version": 2, "_locationDescriptionConfig": { "$type": "EventLocationDescriptionConfig",
    "_locationType": "TemporaryExpedition", "_locationUid": "isle" },
  "_startMaps": [{ "_uid": "isle_a" }], "_maps": [{ "_uid": "isle_a", "_locationPrefabReference": "Town/Map" },
    { "_uid": "isle_b", "_locationPrefabReference": "Town/Map" }] })";

class LocationTravelTest : public ItemsTest {
protected:
  LocationTravelTest() { RunsEvents = true; }  // The server's events schedule runs.
  // The isle's config is added as content on top of what ItemsTest sets up, before a test starts
  // the game.
  void SetUp() override {
    ItemsTest::SetUp();
    SetContent("test/Locations/isle.json", std::string(IsleConfig));
  }

  static Ref<IEventLocationsProvider> Events() { return Session::Provider::Get<IEventLocationsProvider>(); }

  // Gives an initialized module that has not been started; the caller does that with
  // TryStartLocation. The event's times are fixed here, relative to now, so a negative endsIn
  // makes an event that is already over, and startedAgo must then be the longer of the two for the
  // start to come before the end.
  Ref<IsleModule> MakeIsle(TimeSpan endsIn, TimeSpan startedAgo = 1h) {
    auto data = New<EventLocationData>();
    data->Uid = "isle";
    data->Id = "isle_run_1";
    data->LocationType = LocationType::TemporaryExpedition;
    data->StartTime = ITimeService::Now() - startedAgo;
    data->EndTime = ITimeService::Now() + endsIn;
    auto module = New<IsleModule>(data, "global");
    Await(module->Initialize());
    return module;
  }

  static Ref<ILocationModel> Record() {
    return ProfileServiceUtility::GetModel<ILocationsModel>()->TryGetLocationModel("isle");
  }

  // What the player has in the town, as the server would store it.
  static std::vector<std::string> ItemsOnTheMap() {
    // One line per item with its id, uid and state, the state left blank if none is active.
    // Sorting makes two lists comparable whatever order the items are held in.
    std::vector<std::string> items;
    for (const auto& item : Items()->GetLocationItems())
      items.push_back(std::to_string(item->ItemId()) + " " + item->Uid() + " " +
                      (item->ActiveState() ? item->ActiveState()->StateId() : ""));
    std::ranges::sort(items);
    return items;
  }
};

TEST_F(LocationTravelTest, LoadingTheTownFromTheTownRebuildsItWithNothingLost) {
  StartPastTheLesson();
  RunFor(2s);
  // Kept across the reload, so that the old town can be shown to be destroyed and not merely
  // replaced.
  const Ref<ILocation> before = LocationUtility::Service()->Location();
  const auto items = ItemsOnTheMap();
  const int coins = Count("coin");
  ASSERT_FALSE(items.empty());

  int townChanged = 0;
  const auto events = Message::Other::Event::Subscribe(
      [&](const Message::Other::Event& event) { townChanged += event.EventName == "townChanged"; });
  Await(SwitchLocationCommand{"town"}.Execute());
  // The switch returns while the load it began is still running, so the handler can be picked up
  // here and waited on.
  const auto loading = Events()->ActiveLocationLoading();
  ASSERT_TRUE(loading);
  // The town has no module, so null is the right answer here. A failed load answers null as well,
  // which is why the live location and the absence of errors are checked further down.
  EXPECT_EQ(Await(Ref<ILocationLoadingHandler>(loading)->WaitCompletion()), nullptr);
  RunFor(2s);

  EXPECT_EQ(townChanged, 1);
  const Ref<ILocation> after = LocationUtility::Service()->Location();
  ASSERT_TRUE(Alive(after));
  EXPECT_NE(after, before);
  EXPECT_FALSE(Alive(before));
  EXPECT_TRUE(LocationUtility::IsInTown());
  EXPECT_EQ(ItemsOnTheMap(), items);
  EXPECT_EQ(Count("coin"), coins);
  EXPECT_EQ(TakeErrors(), 0);
}

// What a place registers lives as long as the visit: nothing that outlives it, a global provider among them, keeps one
// of the first town's once the player has been away and come home.
TEST_F(LocationTravelTest, NothingOfTheTownLeftIsKeptOnceThePlayerIsBack) {
  StartPastTheLesson();
  RunFor(2s);
  // Weak references, so that the list itself keeps no provider alive. The name is stored beside
  // each one because the provider should be gone by the time a failure message needs it.
  std::vector<std::pair<std::string, Weak<IProvider>>> left;
  for (const Ref<IProvider>& provider : Session::Service::Locator()->Providers()) {
    const IProvider& held = *provider;
    if (held.ReleaseTrigger() == "town") left.emplace_back(FullTypeName(typeid(held)), provider);
  }
  // Guards the last loop, which would pass without checking anything if no provider had the town
  // as its release trigger.
  ASSERT_GT(left.size(), 10u);

  // Away and home again: the second town registers providers of its own, but the weak references
  // still point at those of the first.
  for (const char* place : {"location_1", "town"}) {
    const auto [started, handler] = Await(LoadLocationCommand(place).Execute());
    ASSERT_TRUE(started) << place;
    Await(handler->WaitCompletion());
  }
  RunFor(10s);
  for (const auto& [name, provider] : left) EXPECT_FALSE(provider.Lock()) << name << " is still held";
}

// Each trip lets go of what the place left had loaded, the sounds loaded ahead among it, as a step of its loading.
TEST_F(LocationTravelTest, EachTripReleasesTheAssetsOfThePlaceLeftAsALoadingStep) {
  StartPastTheLesson();
  RunFor(2s);
  std::vector<std::string> steps;
  const Subscription listening = Message::Other::GameLoadingStep::Subscribe([&](const auto& step) {
    // A minus marks the step's beginning and a plus its completion, so the list shows the order as
    // well as the number: one closed pair for each of the two trips.
    if (step.Subtype.starts_with("ReleaseAssetsProcess")) steps.push_back(step.Subtype + (step.Completed ? "+" : "-"));
  });
  for (const char* place : {"location_1", "town"}) {
    const auto [started, handler] = Await(LoadLocationCommand(place).Execute());
    ASSERT_TRUE(started) << place;
    Await(handler->WaitCompletion());
  }
  RunFor(2s);
  EXPECT_EQ(steps, (std::vector<std::string>{"ReleaseAssetsProcess_Left-", "ReleaseAssetsProcess_Left+",
                                             "ReleaseAssetsProcess_Left-", "ReleaseAssetsProcess_Left+"}));
}

TEST_F(LocationTravelTest, ASecondLoadWhileOneRunsIsRefusedAndAnnouncesNoReturnHome) {
  StartPastTheLesson();
  RunFor(1s);
  std::vector<LocationStateTransition> transitions;
  int townChanged = 0;
  const auto listen = Message::Location::Transition::Subscribe(
      [&](const Message::Location::Transition& message) { transitions.push_back(message.TransitionType); });
  const auto events = Message::Other::Event::Subscribe(
      [&](const Message::Other::Event& event) { townChanged += event.EventName == "townChanged"; });

  // Left unawaited, so that its load is under way when the second command asks for one.
  const auto first = LoadLocationCommand("town").Execute();
  const auto second = Await(LoadLocationCommand("town").Execute());
  EXPECT_TRUE(Await(first).first);
  EXPECT_FALSE(second.first);
  EXPECT_EQ(second.second, nullptr);
  // The refused one was still announced, before the provider said no.
  EXPECT_GE(std::ranges::count(transitions, LocationStateTransition::Load), 2);

  // The same switch announces townChanged once when its load is accepted; here the first load
  // still runs, the switch is refused and the count stays at zero.
  Await(SwitchLocationCommand{"town"}.Execute());
  EXPECT_EQ(townChanged, 0);
  // Lets the accepted load finish, so that none is left running when the test ends.
  Await(Await(first).second->WaitCompletion());
  RunFor(1s);
}

TEST_F(LocationTravelTest, AStoredRecordOfNewerContentLoadsItsOwnVersionsList) {
  SetContent("test/Process/LoadLocation_isle_3.json", R"({ "$type": "ProcessesConfig", "_processes": [] })");
  StartPastTheLesson();
  RunFor(1s);
  // The record says version 3 while the isle's config says 2. The load follows the record: it
  // takes the list named isle_3, which is empty and so completes with nothing to run, and reports
  // that same name.
  Await(ProfileServiceUtility::GetModel<ILocationsModel>()->GetOrCreateLocationModel("isle"))->SetVersion(3);
  std::vector<std::string> completed;
  const auto listen = Message::Location::Event::LoadComplete::Subscribe(
      [&](const Message::Location::Event::LoadComplete& message) { completed.push_back(message.LocationUid); });

  const auto [started, handler] = Await(LoadLocationCommand("isle").Execute());
  ASSERT_TRUE(started);
  Await(handler->WaitCompletion());
  EXPECT_EQ(completed, std::vector<std::string>{"isle_3"});
}

// The schedule's island starts from a level above the player's: the events provider holds its module, which has not
// started, and a trip to it ends in the town.
TEST_F(LocationTravelTest, AnEventWhoseModuleHasNotStartedIsNotEntered) {
  const std::string path = "events/locations/LocationDescriptions/event_1.json";
  std::string description = ReadContentFolder("content").at(path);
  const std::string startLevel = R"("_minStartLevel": 5)";
  // Without this check a changed description would surface as an exception from replace, which
  // throws when its position is npos.
  ASSERT_NE(description.find(startLevel), std::string::npos);
  description.replace(description.find(startLevel), startLevel.size(), R"("_minStartLevel": 9)");
  SetContent(path, description);
  // Level 6 would satisfy the original start level of 5 but not the 9 written above.
  StartWithState(R"({ "consumables": { "level": 6 }, "persistentData": { "expeditions_available": "true" },
    "quests": { "closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens"] } })");
  Ref<ILocationModule> island;
  RunUntil([&] { return (island = EventLocationsExtensions::GetLocation(*Events(), "event_1")) != nullptr; });
  // The module exists already; the extra seconds show that it stays unstarted and was not just
  // caught before its start.
  RunFor(5s);
  ASSERT_FALSE(island->IsStarted());
  std::vector<std::pair<std::string, std::string>> switched;
  const auto listen = Message::Location::Switched::Subscribe([&](const Message::Location::Switched& message) {
    switched.emplace_back(message.LocationUid, message.PreviousLocationUid);
  });

  // The load is accepted, and its handler still hands back the island's module although the player
  // ends up in the town. The completion's result therefore doesn't tell where the player is.
  const auto [started, handler] = Await(LoadLocationCommand("event_1").Execute());
  ASSERT_TRUE(started);
  EXPECT_EQ(Await(handler->WaitCompletion()), island);
  // A single switch, from town to town: the island was not entered even for a moment.
  EXPECT_EQ(switched, (std::vector<std::pair<std::string, std::string>>{{"town", "town"}}));
  EXPECT_TRUE(LocationUtility::IsInTown());
}

// A game killed at some frame of a trip to the event island (some seventeen frames) starts again in the town, as every
// start does, and the next trip lands on the island, on the map that the run's start drew.
class TripKillTest : public LocationTravelTest, public testing::WithParamInterface<int> {
protected:
  // Level 6 lets the island start, as its description asks for at least 5.
  static constexpr char Farm[] = R"({ "locations": { "town": { "state": "started" } },
    "consumables": { "level": 6 }, "persistentData": { "expeditions_available": "true" },
    "quests": { "closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens"] } })";

  // The module may not exist yet in the first frames, hence the null check before it is asked
  // whether it has started.
  void AwaitTheIsland() {
    RunUntil([] {
      const auto island = EventLocationsExtensions::GetLocation(*Events(), "event_1");
      return island && island->IsStarted();
    });
  }
};

TEST_P(TripKillTest, AGameKilledOnTheWayToTheIslandStartsInTheTownAndTheNextTripLands) {
  StartWithState(Farm);
  // The island starts in this first run, before the copy is made, so the copy and the later
  // restart both take up a run that has already begun.
  AwaitTheIsland();
  StopGame();
  RestartEngine();  // No thread and no open database may be copied into the child.
  ASSERT_TRUE(PlayInACopyAndKillIt([&] {
    StartGame();
    AwaitTheIsland();
    // The trip is launched and not awaited, so that the kill can land in the middle of it. With a
    // parameter of 0 no frame is stepped after the command.
    LoadLocationCommand("event_1").Execute().Forget();
    Step(GetParam() * 3);
  }));
  RestartEngine();
  StartGame();
  // The island must have started again before the trip, since a trip to a module that has not
  // started ends in the town.
  AwaitTheIsland();
  RunFor(2s);
  EXPECT_TRUE(LocationUtility::IsInTown());
  const auto record = ProfileServiceUtility::GetModel<ILocationsModel>()->TryGetLocationModel("event_1");
  ASSERT_TRUE(record);
  // A copy taken before the trip; the record is read again after landing, and a new draw on the
  // way would show as a difference.
  const std::string drawn = record->MapUid();

  const auto [started, handler] = Await(LoadLocationCommand("event_1").Execute());
  ASSERT_TRUE(started);
  Await(handler->WaitCompletion());
  RunFor(2s);
  EXPECT_EQ(LocationUtility::GetCurrentLocationUid(), "event_1") << "killed after " << GetParam() * 3 << " frames";
  EXPECT_EQ(record->MapUid(), drawn);
}

// Range leaves out its end, so the parameters 0 to 11 give kills after 0, 3, 6 and so on up to 33
// frames. With a trip of some seventeen frames, about the first six fall within it and the rest
// after the landing.
INSTANTIATE_TEST_SUITE_P(AtTwelveMoments, TripKillTest, testing::Range(0, 12));

TEST_F(LocationTravelTest, AFailedLoadGivesItsWaitersNoModuleAndLetsTheNextOneStart) {
  StartPastTheLesson();
  RunFor(1s);
  const auto [started, handler] = Await(LoadLocationCommand("nowhere").Execute());
  // Being accepted says nothing about success. The failure shows afterwards: a null module, a
  // handler that isn't completed, and no active loading left to refuse the next request.
  ASSERT_TRUE(started);
  EXPECT_EQ(Await(handler->WaitCompletion()), nullptr);
  EXPECT_FALSE(handler->IsCompleted());
  EXPECT_GT(TakeErrors(), 0);
  EXPECT_EQ(Events()->ActiveLocationLoading(), nullptr);
}

// In the town there is no module to ask: no map closes, nothing completes, no dialog opens, and the queries say so.
TEST_F(LocationTravelTest, TheTownHasNoModuleAndNoMapToCloseWhileLoadsReportTheirTarget) {
  StartPastTheLesson();
  RunFor(1s);
  const auto close = TryCloseLocationMapCommand{}.Execute();
  // Asked before any wait: the command has its answer at once, without a frame having to run.
  EXPECT_TRUE(close.IsDone());
  EXPECT_FALSE(Await(close));
  EXPECT_FALSE(Await(LocationUtility::TryCompleteCurrentLocationMap()));
  EXPECT_FALSE(Await(LocationUtility::TryCloseCurrentLocation()));
  EXPECT_EQ(LocationUtility::GetCurrentLocation(), nullptr);
  // The uid of the current location is empty in the town and not "town", so callers can't
  // recognise the town by comparing uids.
  EXPECT_EQ(LocationUtility::GetCurrentLocationUid(), "");
  EXPECT_EQ(LocationLogicProviderExtension::GetModule<ILocationModule>(), nullptr);
  EXPECT_TRUE(Await(LocationUtility::Service()->GetLocationFinishRewards()).empty());

  // While the town is loaded again, the load is what the queries answer.
  const auto [started, loading] = Await(LoadLocationCommand("town").Execute());
  ASSERT_TRUE(started);
  EXPECT_EQ(LocationUtility::GetCurrentLocationType(), LocationType::Town);
  Await(loading->WaitCompletion());
}

// The module base, through a kind of location of the test's own.

TEST_F(LocationTravelTest, AFreshStartDrawsAStartMapAndAResumedOneKeepsIt) {
  StartPastTheLesson();
  int started = 0;
  int moduleStarted = 0;
  // The two messages differ on a resume: Started marks a new run of the event, ModuleStarted each
  // successful start of a module.
  const auto a = Message::Location::Event::Started::Subscribe([&] { ++started; });
  const auto b = Message::Location::Event::ModuleStarted::Subscribe([&] { ++moduleStarted; });

  const auto isle = MakeIsle(48h);
  int startEvents = 0;
  const auto c = isle->OnStartEvent().Subscribe([&] { ++startEvents; });
  EXPECT_TRUE(Await(isle->TryStartLocation()));
  EXPECT_EQ(Record()->MapUid(), "isle_a");
  // Starting draws the map but doesn't enter it, so the record stays Idle until the Enter
  // transition arrives.
  EXPECT_EQ(Record()->GetLocationState(), LocationState::Idle);
  EXPECT_EQ(Record()->Version(), 2);
  EXPECT_EQ(Record()->Id(), "isle_run_1");
  EXPECT_EQ(Record()->GetLocationType(), LocationType::TemporaryExpedition);
  EXPECT_EQ(std::tuple(started, moduleStarted, startEvents), std::tuple(1, 1, 1));

  // Entered once, it resumes where it was at the next session.
  Message::Location::Transition::Publish("isle", LocationStateTransition::Enter);
  RunFor(1s);
  EXPECT_EQ(Record()->GetLocationState(), LocationState::Started);
  // Not among the start maps, so if the second module drew again the record would go back to
  // isle_a.
  Record()->SetMapUid("isle_b");
  // The first module is let go before its successor is made, as at the end of a session; the
  // record in the profile is what links the two.
  isle->Release();
  const auto again = MakeIsle(48h);
  EXPECT_TRUE(Await(again->TryStartLocation()));
  EXPECT_EQ(Record()->MapUid(), "isle_b");
  // The resumed start adds to the module count only: 1 and 2, where a fresh run would have made it
  // 2 and 2.
  EXPECT_EQ(std::tuple(started, moduleStarted), std::tuple(1, 2));
}

TEST_F(LocationTravelTest, AnEventThatIsOverClosesAtItsStartWithoutDrawingAMap) {
  StartPastTheLesson();
  int started = 0;
  int closed = 0;
  const auto a = Message::Location::Event::Started::Subscribe([&] { ++started; });
  const auto b = Message::Location::Event::ModuleStopped::Subscribe([&] { ++closed; });
  // Began two hours ago and ended one hour ago.
  const auto isle = MakeIsle(-1h, 2h);
  EXPECT_FALSE(Await(isle->TryStartLocation()));
  EXPECT_EQ(Record()->GetLocationState(), LocationState::Closed);
  // The location's own uid stands in the record as long as no map is drawn.
  EXPECT_EQ(Record()->MapUid(), "isle");  // No map was drawn.
  EXPECT_EQ(std::tuple(started, closed), std::tuple(0, 1));
  EXPECT_FALSE(isle->IsStarted());
  // A closed location does not start again.
  EXPECT_FALSE(Await(isle->TryStartLocation()));
}

TEST_F(LocationTravelTest, ACompletedMapClosesByItsTimerAtTheEndAndOnlyOnce) {
  StartPastTheLesson();
  const auto isle = MakeIsle(2h);
  ASSERT_TRUE(Await(isle->TryStartLocation()));
  int completedEvents = 0;
  int completedMessages = 0;
  const auto a = isle->OnCompleteEvent().Subscribe([&] { ++completedEvents; });
  const auto b = Message::Location::Completed::Subscribe([&] { ++completedMessages; });
  EXPECT_TRUE(Await(isle->TryCompleteLocationMap()));
  // Completing again still answers true, but neither the event nor the message is raised a second
  // time.
  EXPECT_TRUE(Await(isle->TryCompleteLocationMap()));
  EXPECT_EQ(std::tuple(completedEvents, completedMessages), std::tuple(1, 1));
  // The test's isle is no island of the location service, which the report of its completion says.
  EXPECT_EQ(TakeErrors("Couldn't get location data: isle"), 1);
  EXPECT_EQ(Record()->GetLocationState(), LocationState::Completed);
  ASSERT_TRUE(isle->CloseTimer());

  // The end is counted from MakeIsle, so any time the awaits above took has to fit into the second
  // left over here. The two seconds after it cross the end, and the timer closes the location
  // without another call.
  RunFor(2h - 1s);
  EXPECT_TRUE(isle->IsStarted());
  RunFor(2s);
  EXPECT_FALSE(isle->IsStarted());
  EXPECT_EQ(Record()->GetLocationState(), LocationState::Closed);
  EXPECT_FALSE(isle->CloseTimer());
}

TEST_F(LocationTravelTest, ClosingAMapClearsItAndLoadsTheLocationAgainWhenAsked) {
  StartPastTheLesson();
  RunFor(1s);
  const auto isle = MakeIsle(48h);
  ASSERT_TRUE(Await(isle->TryStartLocation()));
  // Entering moves the map from Idle to Started; closing an idle one would announce nothing, and
  // the count of Closed below would stay at 0.
  Message::Location::Transition::Publish("isle", LocationStateTransition::Enter);
  RunFor(1s);
  std::vector<std::string> loads;
  int closed = 0;
  const auto a = Message::Location::Transition::Subscribe([&](const Message::Location::Transition& message) {
    if (message.TransitionType == LocationStateTransition::Load) loads.push_back(message.LocationUid);
  });
  const auto b = Message::Location::Closed::Subscribe([&] { ++closed; });

  // Closing the map resets the record and doesn't end the event: the state returns to Idle and not
  // to Closed, the map uid to the location's own and the character's position to (-1, -1).
  EXPECT_TRUE(Await(isle->TryCloseLocationMap(false)));
  EXPECT_EQ(Record()->GetLocationState(), LocationState::Idle);
  EXPECT_EQ(Record()->MapUid(), "isle");
  EXPECT_EQ(Record()->CharacterPosition(), Vector2Int(-1, -1));
  EXPECT_TRUE(loads.empty());
  // An idle map closes again with nothing to announce, and the reload still starts.
  EXPECT_TRUE(Await(isle->TryCloseLocationMap(true)));
  EXPECT_EQ(closed, 1);
  // Only the second call asked for a reload, so the single entry comes from it.
  EXPECT_EQ(loads, std::vector<std::string>{"isle"});
  TakeErrors();  // The test's island has no load list.
}

TEST_F(LocationTravelTest, EnteringTheTownClosesOnlyALocationWhoseTimeIsOver) {
  StartPastTheLesson();
  const auto isle = MakeIsle(1h);
  ASSERT_TRUE(Await(isle->TryStartLocation()));
  // The event still has most of its hour left, so this entry leaves the module running.
  Message::Location::Transition::Publish("town", LocationStateTransition::Enter);
  RunFor(1s);
  EXPECT_TRUE(isle->IsStarted());
  // Together with the second before it, this passes the end set by MakeIsle. The entry below is
  // the same message as the first; only the clock has moved.
  RunFor(1h);
  Message::Location::Transition::Publish("town", LocationStateTransition::Enter);
  RunFor(1s);
  EXPECT_FALSE(isle->IsStarted());
  EXPECT_EQ(Record()->GetLocationState(), LocationState::Closed);
}

TEST_F(LocationTravelTest, AReleasedModuleLetsItsWaitersGoAndRunsNothingMore) {
  StartPastTheLesson();
  const auto isle = MakeIsle(48h);
  ASSERT_TRUE(Await(isle->TryStartLocation()));
  // Held and not awaited, so that the release comes while a caller may still be waiting for the
  // answer.
  const auto complete = isle->TryCompleteLocationMap();
  isle->Release();
  RunFor(1s);
  // The task must finish despite the release, or whoever awaits it would wait forever.
  EXPECT_TRUE(complete.IsDone());
  EXPECT_FALSE(isle->TryLoadLocation(""));
  TakeErrors("Couldn't get location data: isle");
}

}  // namespace

}  // namespace Tidewell
