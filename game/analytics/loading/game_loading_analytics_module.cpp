/*
 * Hands loading events straight to the request builder and sets a shorter sync interval on the
 * sender while loading lasts. Start gathers the ids over several awaits, then sends its two events
 * and subscribes to the IDFA message. Stop or Release may come during those awaits, so _isStopped
 * tells the resumed Start what it must no longer do. The app set id comes from a helper that keeps
 * its state in an engine module, where requests made at the same time share one call to the
 * platform.
 */
#include "game/analytics/loading/game_loading_analytics_module.h"

#include "base/async/task_source.h"
#include "engine/loop/engine.h"
#include "engine/mobile/analytics_sdks.h"
#include "engine/mobile/android_bridge.h"
#include "game/analytics/backend/kwl_analytics_request_builder.h"
#include "game/analytics/backend/kwl_analytics_request_sender.h"
#include "game/analytics/events/analytics_event_container.h"
#include "game/analytics/events/analytics_event_utility.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/session_messages.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/version/version_utility.h"
#include "game/location/switching/location_transition_provider.h"
#include "game/network/environment/variable_commands.h"
#include "game/network/network_service.h"
#include "game/network/transport/log_masking.h"
#include "game/services/device/device_service.h"

namespace Tidewell {
namespace {

constexpr char ANDROID_CALLBACK_INTERFACE[] = "com.ostraworks.tidewell.StringCallback";

// An empty AppSetId stands both for no answer yet and for an empty answer, so only a non-empty one
// is reused; after an empty one the next request asks again.
struct AppSetIdRequest final : EngineModule {
  void Stop() override { Pending = nullptr; }

  std::string AppSetId;
  std::shared_ptr<TaskSource<>> Pending;
};

AppSetIdRequest& Request() { return Engine::Module<AppSetIdRequest>(); }

// The id is stored before the source completes, because the waiters return it from the module once
// they resume. The local pointer keeps the source alive through Complete even if a waiter clears
// Pending meanwhile.
void OnAppSetId(const std::string& id) {
  Request().AppSetId = id;
  Log::Info("GooglePlayAppSetIdHelper got App set ID: " + LogMasking::MaskIdentifier(id));
  if (const auto pending = Request().Pending) pending->Complete();
}

}  // namespace

Task<std::string> GooglePlayAppSetIdHelper::RequestAppSetId() {
  if (!Request().AppSetId.empty()) co_return Request().AppSetId;
  auto pending = Request().Pending;
  if (!pending) {
    // Pending has to be set before the platform is asked: without an Android runtime the callback
    // runs inside GetAppSetId, and OnAppSetId would find nothing to complete.
    pending = Request().Pending = std::make_shared<TaskSource<>>();
    GetAppSetId(&OnAppSetId);
  }
  co_await pending->GetTask();
  // Several waiters may resume here, and a new request may have begun by then. The comparison lets
  // a waiter clear only the request that it waited for.
  if (Request().Pending == pending) Request().Pending = nullptr;
  co_return Request().AppSetId;
}

// Without a runtime the callback is called before this returns; with one, it is called when the
// Java side invokes the proxy. Callers must be ready for both.
void GooglePlayAppSetIdHelper::GetAppSetId(std::function<void(const std::string&)> callback) {
  const auto runtime = AndroidBridge::Runtime();
  if (!runtime) return callback(DesktopAppSetId());
  const auto proxy = runtime->NewProxy(
      ANDROID_CALLBACK_INTERFACE, [callback](const std::string& method, const AndroidArguments& arguments) {
        if (method != "onHandleResult") return;
        const auto* text = arguments.empty() ? nullptr : std::get_if<std::string>(&arguments[0]);
        // A missing argument, or one that is not text, is passed on as an empty id, so that those
        // who wait are released all the same.
        callback(text ? *text : "");
      });
  runtime->CurrentActivity()->Call("getAppSetId", {proxy});
}

Task<> GameLoadingAnalyticsModule::Start() {
  namespace Events = Global::Analytics::Events;
  _timeService = Session::Service::Get<ITimeService>();
  _userId = Session::Service::Get<INetworkService>()->KwlAnalyticsIdentifier();
  _deviceId = co_await GetDeviceIdCommand().Execute();
  _sessionId = co_await GetSessionIdCommand().Execute();
  // Read ahead of the override below; read after it, the 2000 ms would become the interval that
  // Stop gives back.
  _defaultAnalyticsSyncTimeout = KwlAnalyticsRequestSender::SyncTimeout();
  _appSetId = co_await GooglePlayAppSetIdHelper::RequestAppSetId();
  _locationTransitionProvider = Session::Provider::TryGet<ILocationTransitionProvider>();

  // An answer that comes after the launch still reports the loading, and changes nothing else.
  if (!_isStopped) KwlAnalyticsRequestSender::SetSyncTimeout(OVERRIDE_ANALYTICS_SYNC_TIMEOUT);

  AnalyticsParameters started = CreateBasicParameters();
  started.Add(Events::SUBTYPE, LOADING_STARTED_SUBTYPE);
  started.Add(Events::TYPE, Events::GAME_LOADING_STEP);
  SendEvent(Events::GAME_LOADING_STEP, std::move(started));

  AnalyticsParameters session = CreateBasicParameters();
  session.Add(Events::SUBTYPE, SESSION_EVENT_LOAD_SUBTYPE);
  session.Add(Events::TYPE, SESSION_EVENT_ID);
  session.Add(Events::APPSET_ID, _appSetId);
  SendEvent(SESSION_EVENT_ID, std::move(session));

  // A Release during the awaits has already reset _disposable, so subscribing now would undo it.
  if (_isStopped) co_return;
  _disposable = Message::Session::IDFA::Subscribe(
      this,
      [this](const Message::Session::IDFA& message) {
        AnalyticsParameters parameters = CreateBasicParameters();
        parameters.Add(Events::SUBTYPE, message.SubType);
        parameters.Add(Events::TYPE, Events::IDFA);
        SendEvent(Events::IDFA, std::move(parameters));
      },
      0);
}

// Uses the ids that Start has gathered so far: until then the user and device ids are empty and
// the session id is -1.
void GameLoadingAnalyticsModule::SendFinishLoadingEvent(float durationMilliseconds) {
  namespace Events = Global::Analytics::Events;
  AnalyticsParameters parameters = CreateBasicParameters();
  parameters.Add(Events::SUBTYPE, LOADING_FINISHED_SUBTYPE);
  parameters.Add(Events::TYPE, Events::GAME_LOADING_STEP);
  parameters.Add(Events::DURATION, durationMilliseconds);
  SendEvent(Events::GAME_LOADING_STEP, std::move(parameters));
}

// If the sender's interval was 10 s, Start makes it 2 s and Stop makes it 10 s again. A Stop
// during the first awaits finds zero here and changes nothing, and the flag then keeps Start from
// overriding the interval.
void GameLoadingAnalyticsModule::Stop() {
  _isStopped = true;
  // Before the start has read it, the interval is still the sender's own.
  if (_defaultAnalyticsSyncTimeout > Milliseconds::zero())
    KwlAnalyticsRequestSender::SetSyncTimeout(_defaultAnalyticsSyncTimeout);
}

// Ends the IDFA subscription, which Stop leaves in place, but does not give the sender its
// interval back; that takes a call to Stop.
void GameLoadingAnalyticsModule::Release() {
  _isStopped = true;
  _disposable.Reset();
}

// The fields common to the events of this module. Add throws on a key that is present already, so
// callers may append only keys that are not set here, such as the type and the subtype.
AnalyticsParameters GameLoadingAnalyticsModule::CreateBasicParameters() const {
  namespace Events = Global::Analytics::Events;
  AnalyticsParameters parameters;
  parameters.Add(Events::USER_ID, _userId);
  parameters.Add(Events::DEVICE_ID, _deviceId);
  parameters.Add(Events::APP_VERSION, VersionUtility::FullVersion());
  // The static clock serves until Start has taken the time service. The Unix seconds below come
  // from the device's clock, so the two stamps of one event may differ.
  parameters.Add(Events::TIMESTAMP, AnalyticsEventUtility::TimestampText(_timeService ? _timeService->CurrentTime()
                                                                                      : ITimeService::Now()));
  parameters.Add(Events::TIMESTAMP_UNIX, AnalyticsEventUtility::DeviceUnixSeconds());
  parameters.Add(Events::SESSION_ID, static_cast<int32_t>(_sessionId));
  // The provider may be absent at the start or gone by now; the event then goes without the two
  // location fields.
  if (const auto transitions = _locationTransitionProvider.Lock()) {
    parameters.Add(Events::LOCATION_FROM, transitions->PreviousUid());
    parameters.Add(Events::LOCATION_TO, transitions->CurrentUid());
  }
  return parameters;
}

void GameLoadingAnalyticsModule::SendEvent(const std::string& eventId, AnalyticsParameters parameters) const {
  KwlAnalyticsRequestBuilder::AddEvent(New<MainAnalyticsEventContainer>(eventId, std::move(parameters)));
}

}  // namespace Tidewell
