/*
 * Creates, replaces and ends the session. Create first releases the former session, then sets up a
 * new locator, loads the configs and runs the launch list; Shutdown takes the session down without
 * waiting. Both ways go through RunReleaseList, which lets the configured processes do their work,
 * and then DropSession, which clears what is left. Apart from the generation number, all of it
 * works on the one SessionState, where a null Locator means that there is no session to release.
 */
#include "game/core/session/session.h"

#include "base/async/scope_guard.h"
#include "base/async/task_source.h"
#include "engine/assets/assets.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "game/analytics/loading/game_loading_analytics_module.h"
#include "game/core/application/application_utility.h"
#include "game/core/bus/message_bus.h"
#include "game/core/crash/crash_keeper.h"
#include "game/core/crash/recursion_safeguard.h"
#include "game/core/log/log_settings_config.h"
#include "game/core/messages/other_messages.h"
#include "game/core/processes/context.h"
#include "game/core/processes/processes_config.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session_state.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/events/underwater/ui/underwater_leaderboard_popup.h"
#include "game/network/errors/global_error_handler.h"
#include "game/network/network_service.h"
#include "game/network/transport/engine_web_request.h"
#include "game/services/device/device_service.h"

namespace Tidewell {
namespace {

// Moves on as a locator comes and as it goes, in every engine alike: a number is never used twice.
uint64_t generation = 0;

void SetupSystemSettings() {
  Time::SetTargetFrameRate(60);
  Time::SetFixedDeltaTime(0.03f);
  Time::SetMaximumDeltaTime(0.03f);
}

Task<> RunReleaseList() {
  SessionState& state = SessionState::Current();
  // Cancelled first, so that tasks holding the old token are told to stop before what they use is
  // released.
  state.Cancellation.CancelAndRenew();
  // Taken out of the state before it is stopped, so that a later call finds null and does not stop
  // it twice.
  if (const auto loading = std::exchange(state.LoadingAnalytics, nullptr)) {
    loading->Stop();
    loading->Release();
  }
  ApplicationUtility::Release();
  // Also taken out, so one loaded list runs at most once. It is null if the launch failed before
  // the list was loaded.
  if (const auto list = std::exchange(state.ReleaseGameConfig, nullptr))
    co_await list->StartAsync(nullptr, CrashKeeper::CreateContainer("Session Release"));
}

// Whatever the release list has left, so that the next session starts as the first one did.
void DropSession() {
  SessionState& state = SessionState::Current();
  // Cancels once more, for tokens handed out while the release list ran.
  state.Cancellation.CancelAndRenew();
  CancelPendingWaits();
  if (state.Locator) state.Locator->Dispose();
  Timer::ReleaseAll();
  MessageBus::Clear();
  RecursionSafeguard::Clear();
  GlobalErrorHandler::Clear();
  EngineWebRequest::Clear();
  UnderwaterSubmarineMemory::Clear();
  Assets::UnloadAll();
  state.CurrentContext = nullptr;
  state.Locator = nullptr;
  ++generation;
}

Task<> ReleaseSession() {
  SessionState& state = SessionState::Current();
  // On the first launch there is nothing to release, and not even a frame is waited for.
  if (!state.Locator) co_return;
  // Holds until the coroutine ends, including the frame waited for below; the guard clears it on
  // an exception too, or no session could be created again.
  state.IsReleasing = true;
  const ScopeGuard done([&] { state.IsReleasing = false; });
  co_await RunReleaseList();
  DropSession();

  // A reload is asked for from inside the old session's handlers, which must have returned before the new one begins.
  co_await NextFrame();
  // Drops waits that old handlers began after DropSession.
  CancelPendingWaits();
}

}  // namespace

// To be called before Create. DropSession leaves these paths alone, so a reload uses the same
// ones.
void Session::SetBasicResources(Resources resources) { SessionState::Current().BasicResources = std::move(resources); }

Task<> Session::Create() {
  SessionState& state = SessionState::Current();
  // The request is dropped, not queued: the call that is releasing goes on to create the new
  // session itself.
  if (state.IsReleasing) co_return;
  const auto crashKeeper = CrashKeeper::CreateContainer("Session");
  crashKeeper->SetContainerLog("Release");
  co_await ReleaseSession();
  // Taken after the release, so the reported launch time leaves out the taking down of the old
  // session.
  const TimeSpan start = Time::RealTime();

  crashKeeper->SetContainerLog("SetupSystemSettings");
  SetupSystemSettings();
  crashKeeper->SetContainerLog("ServiceLocator");
  state.Locator = New<ServiceLocator>();
  // A first launch makes it 1; a reload then makes it 2 in DropSession and 3 here.
  ++generation;

  try {
    const auto logSettings = Assets::Load<LogSettingsConfig>(state.BasicResources.PathToLogSettings);
    const auto launchGameConfig = Assets::Load<ProcessesConfig>(state.BasicResources.PathToLaunchGameProcesses);
    // Kept in the state before the launch list starts, so that a launch that fails halfway can
    // still be released.
    state.ReleaseGameConfig = Assets::Load<ProcessesConfig>(state.BasicResources.PathToReleaseGameProcesses);
    logSettings->ApplySettings();
    // Not awaited, because it waits for services to run and the launch list has not started yet.
    StartGameLoadingAnalytics().Forget();
    co_await launchGameConfig->StartAsync(nullptr, crashKeeper);
  } catch (const CancelledError&) {
    // A cancelled launch is no error to show, so this handler has to stand before the general one.
    throw;
  } catch (const std::exception& error) {
    // The loading screen would stand for ever; the alert offers a reload.
    GlobalErrorHandler::HandleError("Launch", error.what(), ErrorHandlingLevel::Critical).Forget();
    // The locator stays set, so the next Create releases this unfinished session first.
    throw;
  }
  StopGameLoadingAnalytics(TotalMilliseconds(Time::RealTime() - start));
}

Task<> Session::StartGameLoadingAnalytics() {
  co_await Service::WaitRun<INetworkService>();
  co_await Service::WaitRun<IDeviceService>();
  co_await Service::WaitRun<ITimeService>();
  const auto module = New<GameLoadingAnalyticsModule>();
  // Put in the state before Start is awaited, so that stopping can reach a module that is still
  // starting.
  SessionState::Current().LoadingAnalytics = module;
  co_await module->Start();
}

void Session::StopGameLoadingAnalytics(double launchMilliseconds) {
  // Null if the services were not all running yet or a release took the module; the finishing
  // event is then left out, but ApplicationLaunched still goes out.
  if (const auto module = std::exchange(SessionState::Current().LoadingAnalytics, nullptr)) {
    module->SendFinishLoadingEvent(static_cast<float>(launchMilliseconds));
    module->Stop();
    module->Release();
  }
  Message::Other::ApplicationLaunched::Publish(launchMilliseconds);
}

void Session::Shutdown() {
  SessionState& state = SessionState::Current();
  // Does not wait for the list: DropSession follows even if a process in it is suspended. A
  // release under way is not started again.
  if (state.Locator && !state.IsReleasing) RunReleaseList().Forget();
  DropSession();
}

uint64_t Session::Generation() { return generation; }

CancellationToken Session::Token() { return SessionState::Current().Cancellation.Token(); }

Ref<Context> Session::GetContext() { return SessionState::Current().CurrentContext; }

void Session::SetContext(Ref<Context> context) {
  // Exchanged before disposing, so that code run by Dispose already sees the new context. Setting
  // the same context again leaves it alive.
  const Ref<Context> former = std::exchange(SessionState::Current().CurrentContext, context);
  if (former && former != context) former->Dispose();
}

}  // namespace Tidewell
