/*
 * Tests the life of a session: the launch list, reloads, services and providers held by the
 * service locator, process lists, messages delayed to the next frame, and pauses. Small services,
 * providers and processes with controlled timing or failures are registered as stored types, so
 * that JSON lists can create them. Tests first start the game, then act on the current session
 * through Session and its locator. A reload replaces that session, so a locator fetched before it
 * must not be used afterwards.
 */
#include "game/core/session/session.h"

#include "base/async/task_source.h"
#include "base/async/when.h"
#include "base/object/live_objects.h"
#include "engine/assets/assets.h"
#include "engine/loop/engine.h"
#include "engine/loop/waits.h"
#include "game/core/application/application_state_service.h"
#include "game/core/application/application_utility.h"
#include "game/core/messages/other_messages.h"
#include "game/core/processes/migration_exception.h"
#include "game/core/processes/processes_config.h"
#include "game/core/processes/processes_progress.h"
#include "game/core/providers/base_provider.h"
#include "game/core/scene/scene_objects.h"
#include "game/core/services/base_service.h"
#include "game/core/session/service_locator.h"
#include "game/core/timers/timer.h"
#include "game/location/lifecycle/location_messages.h"
#include "tests/support/game_test.h"

namespace Tidewell {

// The expected log lines contain the full name "Tidewell::ISlowService", so moving it to another
// namespace would break them.
class ISlowService : public ServiceInterface<ISlowService> {};

// Announces itself once for each run and then stays busy for a second, which gives other callers
// time to join or give up.
struct SlowService final : BaseService, ISlowService {
  Task<> OnRun() override {
    Message::Other::Event::Publish("slow");
    co_await Delay(1s);
  }

  STORED(SlowService, BaseService);
};

// Counts how often it is started and then waits for the gate. Without a gate set by the test, the
// empty Task lets it finish at once.
struct GatedProvider final : BaseProvider, IDaemonProvider {
  Task<> OnRun() override {
    ++Runs;
    co_await Gate;
  }

  int Runs = 0;
  Task<> Gate;

  STORED(GatedProvider, BaseProvider);
};

class IGatedData : public virtual IDataProvider {};

// Like the gated provider above, but found through a data interface that two registered providers
// can share.
struct GatedDataProvider final : BaseProvider, IGatedData {
  Task<> OnRun() override {
    ++Runs;
    co_await Gate;
  }

  int Runs = 0;
  Task<> Gate;

  STORED(GatedDataProvider, BaseProvider);
};

// Its provider fails on each run with the same text, so a different message means that OnRun was
// not reached.
class IReefProvider : public LogicProviderInterface<IReefProvider> {};

struct ReefProvider final : BaseProvider, IReefProvider {
  Task<> OnRun() override { throw Error("reef"); }

  STORED(ReefProvider, BaseProvider);
};

// No provider here implements it, which makes it the case of an interface nobody registered.
class IUnknownProvider : public LogicProviderInterface<IUnknownProvider> {};

// Waits a frame before failing, so the list that started it has moved on if it runs in the
// background. The process name decides the kind of exception.
struct FailingProcess final : BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    co_await NextFrame();
    if (Name() == "migration") throw MigrationException("old layout");
    throw Error("storm");
  }

  STORED(FailingProcess, BaseProcess);
};

// LoadStored finds these types by the "$type" name in the JSON.
REGISTER_STORED(SlowService);
REGISTER_STORED(FailingProcess);
REGISTER_STORED(GatedProvider);
REGISTER_STORED(GatedDataProvider);
REGISTER_STORED(ReefProvider);

namespace {

class SessionTest : public GameTest {
protected:
  // Starts a list of processes given as JSON and returns the task of the whole list. Listening
  // begins before the start, so events raised during the first call are recorded too.
  Task<> RunList(const std::string& processes) {
    _listening = Message::Other::Event::Subscribe([this](const auto& event) { Events += event.EventName + " "; });
    return Cast<ProcessesConfig>(
               LoadStored(Json::Parse(R"({"$type": "ProcessesConfig", "_processes": [)" + processes + "]}")))
        ->StartAsync();
  }

  std::string Events;

private:
  Subscription _listening;
};

TEST_F(SessionTest, TheLaunchListReachesFullProgressAndAnnouncesItOnce) {
  BeginGame();
  const auto progress = New<ProcessesProgress>();
  // Attached before the launch is run, so that the progress sees the reports from the beginning.
  Assets::Load<ProcessesConfig>("Process/Launch")->RegisterProcessesProgress(progress);
  float fraction = 0;
  int launches = 0;
  const Subscription watching = progress->ProgressValueChangedEvent.Subscribe([&](float value) { fraction = value; });
  const Subscription counting = Message::Other::ApplicationLaunched::Subscribe([&] { ++launches; });
  RunUntilLaunched();
  // The extra seconds give a second announcement the time to show up.
  RunFor(5s);
  EXPECT_EQ(fraction, 1);
  EXPECT_EQ(launches, 1);
}

TEST_F(SessionTest, AHundredReloadsLeaveNothingBehind) {
  StartGame();
  int oldCalls = 0;
  // These listeners, the detached repeating timer and the long delay belong to the first session.
  // The reloads that follow launch again and run many frames, yet none of the listeners may be
  // called.
  const Subscription message = Message::Other::ApplicationLaunched::Subscribe([&] { ++oldCalls; });
  const Subscription frame = ApplicationUtility::FrameEvent().Subscribe([&] { ++oldCalls; });
  Timer::Create(1s, Repeat::Yes)->TickEvent.Subscribe([&] { ++oldCalls; }).Detach();
  const Task<bool> oldWait = WasCancelled(Delay(1h));

  const auto liveAfterReload = [&] {
    Engine::Current().GetRandom() = Random(1);  // The number of gulls is left to chance.
    ReloadGame();
    RunFor(2s);
    return LiveObjects();
  };
  // The baseline is taken after a reload, not after the first start, so both counts follow the
  // same steps with the same random seed. One reload here, 98 in the loop and one in the check
  // make a hundred.
  const auto afterFirst = liveAfterReload();
  for (int reload = 2; reload < 100; ++reload) ReloadGame();
  EXPECT_EQ(liveAfterReload(), afterFirst);
  EXPECT_EQ(oldCalls, 0);
  EXPECT_TRUE(oldWait.Result());
}

TEST_F(SessionTest, AReloadKeepsOnlyWhatIsMarkedToOutliveScenesAndNotTheSession) {
  StartGame();
  const auto plain = SceneObject::Create("Plain");
  const auto kept = SetDontDestroyOnLoad(SceneObject::Create("Kept"));
  // The second argument ties the object to the session, so it survives a scene change but not a
  // reload.
  const auto ofTheSession = SetDontDestroyOnLoad(SceneObject::Create("OfTheSession"), true);
  ReloadGame();
  RunFor(1s);
  EXPECT_FALSE(plain->IsAlive());
  EXPECT_TRUE(kept->IsAlive());
  EXPECT_FALSE(ofTheSession->IsAlive());
  // The mark is not used up by one reload.
  ReloadGame();
  EXPECT_TRUE(kept->IsAlive());
}

TEST_F(SessionTest, AServiceRunsOnceForAllWhoWaitForIt) {
  StartGame();
  // Asked for before the service is registered: this waits for a run and does not start one.
  const auto early = Session::Service::WaitRun<ISlowService>();
  const Task<> list =
      RunList(R"({"$type": "LoadServicesProcess", "_servicesContainer": [{"_service": {"$type": "SlowService"}}]})");
  // This call arrives while the list is running the service and joins that run; the single "slow "
  // below proves that OnRun was not entered twice.
  const auto joined = Session::Service::RunAndGet<ISlowService>();
  EXPECT_FALSE(early.IsDone() || joined.IsDone());
  Await(list);
  EXPECT_TRUE(early.Result() == joined.Result() && early.Result()->IsRunning());
  EXPECT_EQ(Events, "slow ");
}

TEST_F(SessionTest, AProviderRunsOnceUntilReleasedAndTheFirstCallersTokenEndsOnlyTheWait) {
  StartGame();
  const auto provider = New<GatedProvider>();
  const TaskSource<> gate;
  provider->Gate = gate.GetTask();
  std::string steps;
  const Subscription listening =
      Message::Other::GameLoadingStep::Subscribe([&](const auto& step) { steps += step.Subtype + " "; });

  const CancellationSource first;
  // The first caller's token covers the wait of everyone who joins, so the second task is
  // cancelled too although it passed no token. The run itself goes on.
  const Task<> cancelled = provider->Run(first.Token());
  const Task<> joined = provider->Run({});
  first.Cancel();
  EXPECT_TRUE(cancelled.IsCancelled() && joined.IsCancelled());
  gate.Complete();
  // The loading steps are delivered with the next frame, so some time has to pass before they can
  // be compared.
  RunFor(100ms);
  EXPECT_EQ(provider->Runs, 1);
  EXPECT_EQ(steps, "prerun_GatedProvider_ postrun_GatedProvider_ ");

  // Release forgets the finished run, so the next Run calls OnRun again. The gate is already open
  // and the run ends inside the call.
  provider->Release();
  EXPECT_FALSE(provider->TryGetRunningTask());
  EXPECT_TRUE(provider->Run({}).IsSucceeded());
  EXPECT_EQ(provider->Runs, 2);
}

TEST_F(SessionTest, AServiceWhoseFirstCallerGaveUpStillEndsItsRun) {
  StartGame();
  const auto service = New<SlowService>();
  int ends = 0;
  const Subscription counting = service->EndRunEvent().Subscribe([&] { ++ends; });
  const CancellationSource caller;
  const Task<> run = service->Run(caller.Token());
  caller.Cancel();
  EXPECT_TRUE(run.IsCancelled());
  RunFor(2s);
  EXPECT_TRUE(service->IsRunning());
  EXPECT_EQ(ends, 1);
  // A later Run gets the result of the first call, which is cancelled, even though the service is
  // running by now.
  EXPECT_TRUE(service->Run({}).IsCancelled());
}

TEST_F(SessionTest, DataProvidersRunInTurnAndAFailedRunKeepsItsMarkUntilTheSessionEnds) {
  StartGame();
  const auto locator = Session::Service::Locator();
  const auto first = Cast<GatedDataProvider>(locator->RegisterProvider(New<GatedDataProvider>()));
  const auto second = Cast<GatedDataProvider>(locator->RegisterProvider(New<GatedDataProvider>()));
  const TaskSource<> open;
  // Only the first provider has a closed gate. The second has not started while it is shut, and
  // starts and finishes inside Complete.
  first->Gate = open.GetTask();
  const Task<> data = Session::Provider::RunData<IGatedData>();
  EXPECT_EQ(std::pair(first->Runs, second->Runs), std::pair(1, 0));
  open.Complete();
  EXPECT_EQ(second->Runs, 1);
  EXPECT_TRUE(data.IsSucceeded());

  EXPECT_FALSE(Session::Provider::TryRun<IUnknownProvider>().Result()) << "and it logs nothing";

  const auto reef = locator->RegisterProvider(New<ReefProvider>());
  EXPECT_EQ(MessageOf(Session::Provider::Run<IReefProvider>().Failure()), "reef");
  // The failed run leaves its mark on the interface and Release does not remove it. The next Run
  // therefore takes the interface for one already being run and reports a loop from the name to
  // itself.
  reef->Release();
  const std::string name = FullTypeName(typeid(IReefProvider));
  EXPECT_EQ(MessageOf(Session::Provider::Run<IReefProvider>().Failure()), "Detected recursion: " + name + "->" + name);
  ReloadGame();
  // The locator is fetched again, because the one above belongs to the session that has ended.
  Session::Service::Locator()->RegisterProvider(New<ReefProvider>());
  EXPECT_EQ(MessageOf(Session::Provider::Run<IReefProvider>().Failure()), "reef") << "a new session clears the marks";
}

// One service and one logic provider for each interface: a second registration keeps the first, and a trigger's
// release takes the interface away whichever copy holds it.
TEST_F(SessionTest, TheLocatorKeepsTheFirstOfEachInterfaceAndATriggerFreesTheInterface) {
  StartGame();
  const auto locator = Session::Service::Locator();
  const auto service = locator->RegisterService(New<SlowService>());
  EXPECT_EQ(locator->RegisterService(New<SlowService>()), service);
  EXPECT_EQ(TakeErrors("Try add duplicated service! Tidewell::ISlowService"), 1);

  // Builds the provider from stored data, which is how it gets its release trigger.
  const auto reefUnder = [](const char* trigger) {
    return Cast<IProvider>(LoadStored(Json::Object({{"$type", "ReefProvider"}, {"_releaseTrigger", trigger}})));
  };
  const auto first = locator->RegisterProvider(reefUnder("A"));
  const auto second = locator->RegisterProvider(reefUnder("B"));
  // The duplicate is reported but still joins the list of providers; only the lookup by interface
  // stays with the first.
  EXPECT_EQ(TakeErrors("Try add duplicated provider: Tidewell::IReefProvider"), 1);
  EXPECT_EQ(locator->TryGetLogicProvider(typeid(IReefProvider)), first);
  const auto reefs = [&] {
    std::vector<Ref<IProvider>> found;
    for (const auto& provider : locator->Providers())
      if (As<ReefProvider>(provider)) found.push_back(provider);
    return found;
  };
  EXPECT_EQ(reefs(), (std::vector{first, second}));

  locator->InvokeTrigger("nothing");
  // "B" belongs to the second copy, which does not hold the interface. The lookup is emptied all
  // the same, while the first copy stays in the list.
  locator->InvokeTrigger("B");
  EXPECT_FALSE(locator->TryGetLogicProvider(typeid(IReefProvider)));
  EXPECT_EQ(reefs(), std::vector{first});
  EXPECT_EQ(Session::Service::TryGet<ISlowService>(), service);
}

TEST_F(SessionTest, RunningAMissingServiceFails) {
  StartGame();
  EXPECT_TRUE(Session::Service::Run<ISlowService>().Failure());
  EXPECT_EQ(TakeErrors("Not found service: Tidewell::ISlowService"), 1);
}

TEST_F(SessionTest, AListGoesOnAfterAFailedMigrationButStopsAtAFailedBackgroundList) {
  StartGame();
  int migrationsFailed = 0;
  const auto failing = Message::Location::Migration::Failed::Subscribe([&](const auto&) { ++migrationsFailed; });
  // The failed migration is logged and the list goes on. The background list fails one frame after
  // its start, so "meanwhile" is still raised. The process waiting for label "L" then passes
  // "storm" on and ends the list before "never".
  const Task<> list = RunList(R"(
      {"$type": "FailingProcess", "_editorName": "migration"},
      {"$type": "ExecuteProcessesConfigAsyncProcess", "_trackingLabel": "L",
       "_processesConfig": {"_processes": [{"$type": "FailingProcess"}]}},
      {"$type": "RaiseEventProcess", "_eventNames": ["meanwhile"]},
      {"$type": "AwaitProcessesConfigExecutionProcess", "_trackingLabel": "L"},
      {"$type": "RaiseEventProcess", "_eventNames": ["never"]})");
  Step(5);
  EXPECT_EQ(MessageOf(list.Failure()), "storm");
  EXPECT_EQ(Events, "meanwhile ");
  EXPECT_EQ(migrationsFailed, 1) << "the process that gave up on the migration says so";
  EXPECT_EQ(TakeErrors("old layout") + TakeErrors("storm"), 2);
}

TEST_F(SessionTest, AsynchronousMessagesArriveInTheNextFrame) {
  StartGame();
  // Lets loading steps still waiting from the start go out before this test listens.
  Step();
  std::string steps;
  const Subscription listening = Message::Other::GameLoadingStep::Subscribe([&](const auto& step) {
    steps += step.Subtype;
    // Published during a delivery, so it must wait for the frame after. It is marked as completed,
    // which keeps the listener from publishing without end.
    if (!step.Completed) Message::Other::GameLoadingStep::Publish("b", "", true);
  });
  Message::Other::GameLoadingStep::Publish("a", "", false);
  // Each round checks first and steps afterwards: nothing right after the publish, "a" after one
  // frame, "ab" after two.
  for (const char* expected : {"", "a", "ab"}) {
    EXPECT_EQ(steps, expected);
    Step();
  }
}

TEST_F(SessionTest, AnAsynchronousMessageGoesToThoseListeningWhenItsFrameBegins) {
  StartGame();
  Step();
  std::string heard;
  Subscription late;
  Subscription dropped;
  Subscriptions kept;
  // The priority -1 puts this listener after those with the default one, although it subscribed
  // first.
  kept += Message::Other::GameLoadingStep::Subscribe([&] { heard += "l"; }, -1);
  kept += Message::Other::GameLoadingStep::Subscribe([&] {
    heard += "a";
    // Drops a listener whose turn has not yet come and adds one during the delivery, so both must
    // miss this message. The check on "late" keeps the second message from subscribing again.
    dropped.Reset();
    if (!late) late = Message::Other::GameLoadingStep::Subscribe([&] { heard += "n"; }, -1);
  });
  dropped = Message::Other::GameLoadingStep::Subscribe([&] { heard += "d"; });
  Message::Other::GameLoadingStep::Publish("a", "", false);
  Step();
  EXPECT_EQ(heard, "al") << "one who stopped listening or began meanwhile does not hear it";
  Message::Other::GameLoadingStep::Publish("b", "", false);
  Step();
  // The second message reaches "a", then "l" and the listener added during the first one.
  EXPECT_EQ(heard, "alaln");
}

TEST_F(SessionTest, TenMinutesAwayKeepTheSessionAndAMomentMoreReloadsIt) {
  StartGame();
  const uint64_t session = Session::Generation();
  // Lets the whole absence pass in one step while paused. The step after the return gives a reload
  // the chance to happen.
  const auto awayFor = [&](TimeSpan absence) {
    Engine::Current().SetPaused(true);
    Engine::Current().Step(absence);
    Engine::Current().SetPaused(false);
    Step();
  };
  // Exactly 600 seconds still keep the session; half a second more replaces it.
  awayFor(600s);
  EXPECT_EQ(Session::Generation(), session);
  awayFor(600500ms);
  EXPECT_NE(Session::Generation(), session);
  RunUntilLaunched();
}

TEST_F(SessionTest, WaitActiveEndsWhenThePlayerIsBack) {
  StartGame();
  Engine::Current().SetPaused(true);
  const Task<> active = Session::Service::Get<IApplicationStateService>()->WaitActive();
  EXPECT_FALSE(active.IsDone());
  Engine::Current().SetPaused(false);
  // The wait ends inside the call that resumes the game, without a frame in between. Asked for
  // while active, it is finished from the start.
  EXPECT_TRUE(active.IsSucceeded());
  EXPECT_TRUE(Session::Service::Get<IApplicationStateService>()->WaitActive().IsSucceeded());
}

TEST_F(SessionTest, TwoPausesEndTogetherAndAReleaseCancelsTheWait) {
  StartGame();
  const auto state = Session::Service::Get<IApplicationStateService>();
  ApplicationUtility::PauseEvent().Invoke(true);
  const Task<> first = state->WaitActive();
  // Pauses are not counted: a second pause leaves the first wait open, and one resume ends both.
  ApplicationUtility::PauseEvent().Invoke(true);
  const Task<> second = state->WaitActive();
  ApplicationUtility::PauseEvent().Invoke(false);
  EXPECT_TRUE(first.IsSucceeded());
  EXPECT_TRUE(second.IsSucceeded());

  ApplicationUtility::PauseEvent().Invoke(true);
  const Task<> waiting = state->WaitActive();
  state->Release();
  EXPECT_TRUE(waiting.IsCancelled());
  // The wait was already cancelled by the release, and a later resume must not turn it into a
  // success.
  ApplicationUtility::PauseEvent().Invoke(false);
  EXPECT_TRUE(waiting.IsCancelled());
}

}  // namespace
}  // namespace Tidewell
