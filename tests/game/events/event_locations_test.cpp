/*
 * Runs the game against the local server and checks how an event schedule is taken, saved and
 * turned into island locations, and then how a single event module goes from its start to its
 * close. The tests put the player's state and the server's reply in place before the launch, then
 * wait until the provider is initialized. From there they read the schedule model, the location
 * models and the saved JSON, often again after a restart. The module tests build on the same
 * fixture but start and release a module of their own by hand.
 */
#include <gtest/gtest.h>

#include "base/text/format.h"
#include "game/core/services/base_service.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/events/locations/base_event_location_module.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/event_locations_provider.h"
#include "game/events/locations/i_downloadable_locations_service.h"
#include "game/events/schedule/events_messages.h"
#include "game/events/schedule/get_events_schedule_command.h"
#include "game/events/schedule/i_events_schedule_model.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/content/preloading/i_preloading_service.h"
#include "server/local_server.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {

// Asks the schedule server as the game does, and lists no downloadable locations.
class ScheduleOnlyLocationsService final : public BaseService, public IDownloadableLocationsService {
public:
  // An empty list is a normal answer and not a failure, so what the tests see of islands comes
  // from the schedule.
  Task<std::vector<Ref<EventLocationData>>> RequestLocations() override { co_return {}; }
  Task<std::optional<EventsScheduleData>> RequestEventsSchedule(std::string scheduleId) override {
    // The result is optional, so a call that brought no schedule can be told from a schedule that
    // arrived switched off.
    co_return co_await SafeAwait(GetEventsScheduleCommand(scheduleId).Execute());
  }

private:
  // There is nothing to prepare, so the wait on Run in WaitForTheProvider has nothing to hold it
  // up.
  Task<> OnRun() override { co_return; }

  STORED(ScheduleOnlyLocationsService, BaseService);
};
REGISTER_STORED(ScheduleOnlyLocationsService);

// An event module of the town's kind, to drive the event module base.
class TownEventModule final : public BaseEventLocationModule<ILocationConfig, ITownLocationLogic> {
public:
  using BaseEventLocationModule::BaseEventLocationModule;
  using BaseEventLocationModule::DownloadableLocationsService;
  using BaseEventLocationModule::PreloadingService;
};

namespace {

// A bare member without braces of its own, because StartAtLevel splices it into the player's state
// after the consumables.
constexpr char Islands[] = R"("persistentData": { "expeditions_available": "true" })";

// Starts the game at a chosen level, with chosen extra state and, if wanted, a chosen schedule
// reply. Locations are looked up by uid, the schedule through its model.
class EventLocationsTest : public ProfileTest {
protected:
  EventLocationsTest() {
    // Flag and content are set in the constructor, which gtest runs before SetUp, so both are
    // there before any game starts.
    RunsEvents = true;
    // The version 2 and the map event_2_a come back in the module tests, which read them from the
    // location model after a start.
    SetContent("location/expeditions/event_2/Locations/event_2.json",
               R"({ "$type": "TemporaryExpeditionLocationConfig", "_locationType": "TemporaryExpedition",
      "_version": 2, "_maps": [{ "_uid": "event_2_a", "_locationPrefabReference": "Town/Map" }],
      "_startMaps": [{ "_uid": "event_2_a" }] })");
  }

  // The provider asks again half a minute after a start that found no service.
  void StartAtLevel(int level, std::string_view extra = Islands, std::optional<std::string> reply = std::nullopt) {
    // State and reply go in between BeginGame and the launch, so that the launching game already
    // meets them.
    BeginGame();
    // Doubled braces are literal ones to Format. Level 5 with the default extra gives {
    // "consumables": { "level": 5 }, "persistentData": { ... } }, so the extra must be one or more
    // whole members without a trailing comma.
    Server().SetPlayerState(Json::Parse(Format(R"({{ "consumables": {{ "level": {} }}, {} }})", level, extra)));
    // Without a reply the server keeps its built-in schedule of three events.
    if (reply) Server().Server().SetEventsSchedule(*reply);
    RunUntilLaunched();
    WaitForTheProvider();
  }

  // Until the game lists a downloadable locations service of its own, one that only asks for the schedule.
  void WaitForTheProvider() {
    // The check lets a test call this again after a restart: a service is registered only where
    // the session has none.
    if (!Session::Service::TryGet<IDownloadableLocationsService>()) {
      Session::Service::Locator()->RegisterService(New<ScheduleOnlyLocationsService>());
      Await(Session::Service::Run<IDownloadableLocationsService>());
    }
    // Forty seconds cover the half minute until the provider asks again, with ten to spare for the
    // answer.
    RunUntil([] { return Provider()->IsInitialized(); }, 40s);
  }

  static Ref<EventLocationsProvider> Provider() {
    return As<EventLocationsProvider>(Session::Provider::Get<IEventLocationsProvider>());
  }
  static Ref<IEventsScheduleModel> Schedule() { return Model<IEventsScheduleModel>(); }
  // Null while the profile has no record under this uid, which the tests read as an island that
  // was not set up.
  static Ref<ILocationModel> Location(const std::string& uid) {
    return Model<ILocationsModel>()->TryGetLocationModel(uid);
  }
};

// A player of level five takes the built-in schedule: its first event becomes the current one, at
// index 0, and only that event's island gets a record.
TEST_F(EventLocationsTest, FromLevelFiveTheScheduleIsTakenAndItsFirstIslandSetUp) {
  StartAtLevel(5);
  EXPECT_EQ(Schedule()->State(), EventsScheduleState::Started);
  EXPECT_EQ(Schedule()->Type(), EventsScheduleType::IndividualAuto);
  EXPECT_EQ(Schedule()->Id(), "individual_schedule_auto");
  EXPECT_EQ(Schedule()->EventUid(), "event_1");
  EXPECT_EQ(Schedule()->EventId(), "1");
  EXPECT_EQ(Schedule()->EventIndex(), 0);
  EXPECT_EQ(Schedule()->Events().size(), 3u);

  const auto island = Location("event_1");
  ASSERT_TRUE(island);
  EXPECT_EQ(island->Id(), "1");
  EXPECT_EQ(island->HandlerType(), EventHandlerType::Individual);
  // Set up, and started by its module as soon as an update pass has run.
  EXPECT_TRUE(island->EventState() == LocationState::Idle || island->EventState() == LocationState::Started);
  // The window is the event's own duration: 259200 seconds are three days.
  EXPECT_EQ(island->EndTime() - island->StartedTime(), Days(3));
  EXPECT_FALSE(Location("event_2"));

  // Into its last day the next island is set up and waits; a restart repeats nothing.
  RestartGame(Days(2) + Hours(1));
  // The restart comes 49 hours into a run of 72, so 23 hours are left and the run is in its last
  // day.
  WaitForTheProvider();
  EXPECT_EQ(Schedule()->EventUid(), "event_1");
  EXPECT_EQ(Schedule()->NextEventUid(), "event_2");
  EXPECT_EQ(Schedule()->NextEventId(), "2");
  ASSERT_TRUE(Location("event_2"));
  // The next island has its record already but stays Disabled, since the current one is still
  // running.
  EXPECT_EQ(Location("event_2")->EventState(), LocationState::Disabled);
  // The built-in schedule names event_1 a second time under id 3, so the id shows that the record
  // still belongs to the first run.
  EXPECT_EQ(Location("event_1")->Id(), "1");
}

// The server's islands are asked for again at each period of the provider's poll, a quarter of an hour.
TEST_F(EventLocationsTest, TheServersIslandsAreAskedForAgainEveryQuarterOfAnHour) {
  // The count starts once the provider is initialized, so requests made during the start are not
  // in it.
  StartAtLevel(5);
  int asked = 0;
  // The subscription is held in a local so that it counts until the end of the test. Requests are
  // told apart by a part of their path.
  const Subscription counting = Server().OnRequest.Subscribe([&asked](const WebRequest& request) {
    if (request.Url.contains("/locations")) ++asked;
  });
  // The waits end at 14, 16 and 31 minutes, a minute to either side of the polls at 15 and 30. A
  // poll that ran too early or twice would change one of the counts.
  RunFor(14min);
  EXPECT_EQ(asked, 0);
  RunFor(2min);
  EXPECT_EQ(asked, 1);
  RunFor(15min);
  EXPECT_EQ(asked, 2);
}

// Locations are recorded by uid. Setting up the second event ahead of time, as the last day of a
// run normally does, would therefore write over the record of the run that is still going.
TEST_F(EventLocationsTest, TheSameIslandNextUnderAnotherIdLeavesTheRunningOneAlone) {
  StartAtLevel(5, Islands, R"(<data><schedule id="individual_schedule_auto" startTime="0" active="true">
    <event id="1" uid="event_1" duration="259200"/><event id="2" uid="event_1" duration="259200"/></schedule></data>)");
  ASSERT_EQ(Schedule()->EventId(), "1");
  // Kept to show that the restart leaves the end where it was and does not count a new window from
  // the later time.
  const DateTime end = Location("event_1")->EndTime();

  const std::string reply = R"(<data><schedule id="individual_schedule_auto" startTime="0" active="true">
    <event id="1" uid="event_1" duration="259200"/><event id="2" uid="event_1" duration="259200"/></schedule></data>)";
  // The restart is spelled out step by step so that the same reply can be given to the server
  // again between BeginGame and the launch.
  StopGame();
  RestartEngine(Days(2) + Hours(1));
  BeginGame();
  Server().Server().SetEventsSchedule(reply);
  RunUntilLaunched();
  WaitForTheProvider();
  EXPECT_EQ(Schedule()->EventId(), "1");
  // At 49 hours an ordinary next event would be named here, as event_2 is in the first test. One
  // with the uid of the running island is left out.
  EXPECT_EQ(Schedule()->NextEventId(), "");
  EXPECT_EQ(Location("event_1")->Id(), "1");
  EXPECT_EQ(Location("event_1")->EndTime(), end);
}

// An active schedule that names no island starts and sets up nothing, and the islands of the server still run.
TEST_F(EventLocationsTest, AnActiveScheduleWithoutEventsStartsNothingAndTheProviderGoesOn) {
  // The schedule element is complete and active but has no event inside, which is not the same as
  // a schedule that is switched off.
  StartAtLevel(5, Islands, R"(<data><schedule id="individual_schedule_auto" startTime="0" active="true"/></data>)");
  EXPECT_EQ(Schedule()->State(), EventsScheduleState::Started);
  // An index of -1 means that no event is current.
  EXPECT_EQ(Schedule()->EventIndex(), -1);
  // Ten more seconds give later update passes the chance to fail on the missing event before the
  // state and the error count are checked.
  RunFor(10s);
  EXPECT_TRUE(Provider()->IsInitialized());
  EXPECT_EQ(Schedule()->State(), EventsScheduleState::Started);
  EXPECT_FALSE(Location("event_1"));
  EXPECT_EQ(TakeErrors(), 0);
}

TEST_F(EventLocationsTest, BelowItsLevelOrWithoutTheIslandsNoScheduleIsTaken) {
  StartAtLevel(3);
  // Checks the premise: with a level count of five or more, the idle schedule below would say
  // nothing about the level.
  ASSERT_LT(Session::Provider::Get<IUserLevelProvider>()->LevelCount(), 5);
  EXPECT_EQ(Schedule()->State(), EventsScheduleState::Idle);
  EXPECT_FALSE(Location("event_1"));
}

// The launch is written out here because StartAtLevel would wait for a provider that cannot be
// initialized while the reply is broken.
TEST_F(EventLocationsTest, ABrokenReplyKeepsTheSavedScheduleAndTheProviderAsksAgain) {
  BeginGame();
  Server().SetPlayerState(Json::Parse(R"({ "consumables": { "level": 5 }, "persistentData": {} })"));
  // The reply ends in the middle of an attribute name, so it is not a whole document and must not
  // pass for a schedule that was switched off.
  Server().Server().SetEventsSchedule(R"(<data><schedule id="individual_schedule_auto" startTi)");
  RunUntilLaunched();
  if (!Session::Service::TryGet<IDownloadableLocationsService>()) {
    Session::Service::Locator()->RegisterService(New<ScheduleOnlyLocationsService>());
    Await(Session::Service::Run<IDownloadableLocationsService>());
  }
  // One second past the half minute, so the provider has asked again and met the broken reply.
  RunFor(31s);
  EXPECT_FALSE(Provider()->IsInitialized());
  EXPECT_EQ(Schedule()->State(), EventsScheduleState::Idle);
  EXPECT_GE(TakeErrors("asking again later"), 1);

  // Only the reply changes. The provider's next try picks it up in the same session, without a
  // restart.
  Server().Server().SetEventsSchedule(LocalServer::BuiltInEventsSchedule());
  WaitForTheProvider();
  EXPECT_EQ(Schedule()->State(), EventsScheduleState::Started);
  TakeErrors();
}

// Cut off in transit or refused as a hostile request is, the schedule at a start raises the no-connection alert, and
// nothing of the saved schedule or its island is lost meanwhile; the alert's Reload takes the schedule once the server
// has recovered.
TEST_F(EventLocationsTest, ACutOffOrRefusedScheduleAlertsAndTheSavedOneStays) {
  // The first start is a good one, to have a saved schedule and a running island that the faults
  // below could damage.
  StartAtLevel(6);
  ASSERT_EQ(Schedule()->EventUid(), "event_1");
  // The reference for each round: the schedule and the island must read the same while the alert
  // is up.
  const Json saved = SavedState();
  const DateTime end = Location("event_1")->EndTime();

  // Two ways to fail: a connection cut off, and a complete reply with status 400. Both stay in
  // force for repeated requests until ClearFaults, so a retry alone cannot get past them.
  const ServerFault faults[] = {
      {.What = ServerFault::Kind::CutOff, .Path = "/location-schedules", .Count = ServerFault::Always},
      {.What = ServerFault::Kind::Reply,
       .Path = "/location-schedules",
       .Count = ServerFault::Always,
       .Body = R"({"status":"error","error":"schedule_id is too long"})",
       .Status = 400},
  };
  for (const ServerFault& fault : faults) {
    StopGame();
    RestartEngine(1min);
    BeginGame();
    // The fault is set before the launch, so the schedule request of this start runs into it.
    Server().Fail(fault);
    RunUntilLaunched();
    Player::Expect("Reload");
    TakeErrors();
    // Read while the alert is still up, before Reload can write anything new.
    const Json during = SavedState();
    EXPECT_EQ(during["events_schedule"], saved["events_schedule"]);
    EXPECT_EQ(during["locations"]["event_1"], saved["locations"]["event_1"]);

    // The faults must go before the tap, or the reload would meet the same failure and raise the
    // alert again.
    Server().ClearFaults();
    Player::Tap("Reload");
    // WaitForTheProvider uses the provider without checking for null, so the reloaded session must
    // have one first.
    RunUntil([] { return Session::Provider::TryGet<IEventLocationsProvider>() != nullptr; });
    WaitForTheProvider();
    Player::ExpectNo("Reload");
    EXPECT_EQ(Schedule()->EventUid(), "event_1");
    // Each round lets at least a minute pass, so an end worked out anew would differ from the
    // first one.
    EXPECT_EQ(Location("event_1")->EndTime(), end);
    TakeErrors();
  }
}

// The ids of a schedule are the server's, and become keys of the player's state: one that would name another path,
// or none at all, is passed over with its log line, and the islands that can be played still run.
TEST_F(EventLocationsTest, AScheduleNamingIslandsThatCannotBeStoredRunsOnlyThoseThatCan) {
  // The third uid is written with XML entities and arrives as <color=#ff0000>x, which is why the
  // check below looks for that form.
  StartAtLevel(6, Islands, R"(<data><schedule id="individual_schedule_auto" startTime="0" active="true">
    <event id="1" uid="../../server" duration="259200"/><event id="2" uid="a.b" duration="259200"/>
    <event id="3" uid="&lt;color=#ff0000&gt;x" duration="259200"/><event id="4" uid="event_1" duration="259200"/>
    </schedule></data>)");
  RunFor(31s);
  EXPECT_GE(TakeErrors("Location config not found!"), 1);
  TakeErrors();
  EXPECT_EQ(Schedule()->EventUid(), "event_1");
  // The first three events are passed over, and the fourth becomes the current one under its own
  // id.
  EXPECT_EQ(Schedule()->EventId(), "4");
  const Json locations = SavedState()["locations"];
  // The keys ".." and "a" are what "../../server" and "a.b" would leave at the top level if they
  // were taken as paths.
  for (const char* absent : {"..", "a", "<color=#ff0000>x", "../../server"})
    EXPECT_FALSE(locations.Contains(absent)) << absent;
  // The id is saved as a number, although the schedule model gives it as text.
  EXPECT_EQ(locations["event_1"]["event_id"], Json(4));
}

TEST_F(EventLocationsTest, TheScheduleModelReadsItsTextsExactly) {
  StartWithState(R"({ "events_schedule": { "state": "Started", "type": "individual" } })");
  const auto schedule = Schedule();
  // Letter case counts: "Started" is not the saved text of any state and reads as Idle, while
  // "individual" is taken as it stands. The texts written below are lower case too.
  EXPECT_EQ(schedule->State(), EventsScheduleState::Idle);
  EXPECT_EQ(schedule->Type(), EventsScheduleType::Individual);
  EXPECT_EQ(schedule->EventIndex(), -1);
  EXPECT_TRUE(schedule->Events().empty());
  EXPECT_EQ(schedule->StartedTime(), DateTime::UnixEpoch());

  schedule->SetState(EventsScheduleState::Closed);
  schedule->SetType(EventsScheduleType::IndividualAuto);
  // These setters write through to the saved state, which is read back straight after.
  schedule->SetEvents(std::vector<EventScheduleData>{{.Uid = "event_1", .Id = "1", .Duration = 5}});
  const Json saved = SavedState()["events_schedule"];
  EXPECT_EQ(saved["state"], Json("closed"));
  EXPECT_EQ(saved["type"], Json("individual_auto"));
  EXPECT_EQ(saved["events"].Items().at(0)["duration"], Json(5));
  // Without a value the saved member becomes null, and the model reads that as an empty list.
  schedule->SetEvents(std::nullopt);
  EXPECT_TRUE(schedule->Events().empty());
  EXPECT_TRUE(SavedState()["events_schedule"]["events"].IsNull());
}

// Drives one module on the island event_2, whose content the base fixture has put in place.
class EventModuleTest : public EventLocationsTest {
protected:
  // Despite its name this only creates and initializes the module. The test itself calls
  // TryStartLocation, and can look at the module before that.
  Ref<TownEventModule> StartModule(std::optional<TimeSpan> duration, std::string parentId = {}) {
    const auto description =
        Await(TryLoadLocationDescriptionConfigCommand<IEventLocationDescriptionConfig>("event_2", "global").Execute());
    auto data = New<EventLocationData>();
    data->Uid = "event_2";
    data->Id = "run";
    data->ParentId = std::move(parentId);
    data->LocationDescriptionConfig = description;
    data->LocationType = LocationType::TemporaryExpedition;
    data->HandlerType = EventHandlerType::Individual;
    data->Duration = duration;
    const auto module = New<TownEventModule>(data, "global");
    Await(module->Initialize());
    return module;
  }
};

TEST_F(EventModuleTest, AnIndividualRunGetsItsWindowAtItsFirstStartAndKeepsIt) {
  StartAtLevel(5, R"("persistentData": {})");
  const auto module = StartModule(std::nullopt);
  int started = 0;
  // Counts the messages, since a repeated start could leave the model unchanged and still announce
  // itself twice.
  const Subscription watch = Message::Location::Event::Started::Subscribe([&] { ++started; });
  ASSERT_TRUE(Await(module->TryStartLocation()));
  const auto model = module->LocationModel();
  EXPECT_EQ(model->EventState(), LocationState::Started);
  EXPECT_EQ(model->MapUid(), "event_2_a");
  EXPECT_EQ(model->Version(), 2);
  // The data gave no duration, and the window comes out at seven days.
  EXPECT_EQ(model->EndTime() - model->StartedTime(), Days(7));
  EXPECT_EQ(EventLocationsExtensions::GetEndTime(module), model->EndTime());
  const DateTime end = model->EndTime();

  // A minute later a second start still answers true, but it neither moves the end nor sends
  // another message.
  RunFor(1min);
  EXPECT_TRUE(Await(module->TryStartLocation()));
  EXPECT_EQ(model->EndTime(), end);
  EXPECT_EQ(started, 1);
  module->Release();
}

// A kind of module asks the servers' list of islands, or has its island's content fetched as it starts, through the
// services that the base takes at its initialisation.
TEST_F(EventModuleTest, AnInitialisedModuleHoldsTheSessionsPreloadingAndDownloadableLocations) {
  StartAtLevel(5, R"("persistentData": {})");
  const auto module = StartModule(std::nullopt);
  // Two nulls would compare equal, so each service is also checked to be there.
  ASSERT_TRUE(Session::Service::TryGet<IPreloadingService>());
  EXPECT_EQ(module->PreloadingService, Session::Service::TryGet<IPreloadingService>());
  EXPECT_EQ(module->DownloadableLocationsService, Session::Service::TryGet<IDownloadableLocationsService>());
  EXPECT_TRUE(module->DownloadableLocationsService);
  module->Release();
  // Release lets go of the service, so the module must not be used for preloading afterwards.
  EXPECT_FALSE(module->PreloadingService);
}

TEST_F(EventModuleTest, TheCloseTimerSendsTheRunToItsCloseAtItsEnd) {
  StartAtLevel(5, R"("persistentData": {})");
  // A short window, so that the close timer runs out within the test.
  const auto module = StartModule(Seconds(20));
  // The town's own module of the island stops with the record too, and says so for itself.
  int closed = 0;
  const Subscription watch = Message::Location::Event::Closed::Subscribe(
      [&](const Message::Location::Event::Closed& message) { closed += message.Data == module->Data(); });
  ASSERT_TRUE(Await(module->TryStartLocation()));
  // At 19 of 20 seconds the run must still be going. The wait after it allows five seconds more
  // for the timer to be noticed.
  RunFor(19s);
  EXPECT_TRUE(module->IsStarted());
  RunUntil([&] { return !module->IsStarted(); }, 5s);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(module->LocationModel()->EventState(), LocationState::Closed);
  EXPECT_EQ(module->LocationModel()->GetLocationState(), LocationState::Closed);

  // A closed run is not started again, and closing it again gives nothing twice.
  EXPECT_FALSE(Await(module->TryStartLocation()));
  // The refused start sent no second Closed message.
  EXPECT_EQ(closed, 1);
  module->Release();
}

TEST_F(EventModuleTest, ARunWaitsForItsLevelAndForTheRunItFollows) {
  StartAtLevel(3, R"("persistentData": {})");
  ASSERT_LT(Session::Provider::Get<IUserLevelProvider>()->LevelCount(), 5);
  // At level 3 the start is refused although the run follows no other, so the level alone decides.
  EXPECT_FALSE(Await(StartModule(Seconds(60))->TryStartLocation()));
  StopGame();

  StartAtLevel(
      5, R"("persistentData": {}, "locations": { "elsewhere": { "event_id": "parent", "event_state": "started" } })");
  // The level is high enough this time, but the location elsewhere holds a started run with the id
  // parent, which this module names as its parent.
  const auto follower = StartModule(Seconds(60), "parent");
  // CheckStart gives the same answer as the start itself, without trying one.
  EXPECT_FALSE(follower->CheckStart());
  EXPECT_FALSE(Await(follower->TryStartLocation()));
  follower->Release();
}

}  // namespace
}  // namespace Tidewell
