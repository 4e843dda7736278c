#include <algorithm>
#include <vector>

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/web/web.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/network/network_service.h"
#include "game/network/requests/request_random.h"
#include "game/network/requests/uri.h"
#include "game/services/time/time_reply.h"

namespace Tidewell {
namespace {

constexpr char SERVER_INITIAL_TIME[] = "server_unix_time";
constexpr Seconds SyncPause{30};
constexpr Seconds SyncRetryPause{5};
constexpr int SyncAttempts = 5;
constexpr int64_t BadSyncDeltaSeconds = 30'000;

int64_t SecondsSinceStartUp() { return std::chrono::duration_cast<Seconds>(Time::RealTime()).count(); }

}  // namespace

// Takes the server's time from the environment and then from the time server, and counts real time in between.
class TimeService final : public BaseService, public ITimeService {
public:
  DateTime CurrentTime() const override {
    if (_lastSyncTime == 0) throw Error("Server time can't be 0");
    return DateTime::FromUnixSeconds(EstimatedServerTime() + _timeLapse);
  }

  TimeSpan TimeFromStart() const override { return CurrentTime() - _timeAtStart; }

  // The clock's next second comes when the real time's does.
  TimeSpan TimeUntil(DateTime moment) const override {
    const TimeSpan real = Time::RealTime();
    const TimeSpan intoSecond = real - std::chrono::floor<Seconds>(real);
    const TimeSpan left = moment - CurrentTime();
    return left > TimeSpan::zero() ? std::max(TimeSpan::zero(), left - intoSecond) : TimeSpan::zero();
  }

private:
  Task<> OnRun() override {
    _networkService = co_await Session::Service::RunAndGet<INetworkService>();
    _timeLapseSubscription =
        Message::Other::TimeLapsChanged::Subscribe(this, [this](const auto& lapse) { _timeLapse = lapse.Full; });
    _syncing = CancellationSource::Linked(Session::Token());

    if (const auto initialTime = _networkService->TryGetVariable(SERVER_INITIAL_TIME)) {
      const auto seconds = ParseInteger(*initialTime);
      if (!seconds) throw FormatError(Format("{} is no number: {}", SERVER_INITIAL_TIME, *initialTime));
      SetTime(*seconds, 0);
      SyncTimeLoop(0s).Forget();
    } else {
      Log::Error(Format("Not found time variable: {}", SERVER_INITIAL_TIME));
      co_await SyncUntilAccepted();
      SyncTimeLoop(SyncPause).Forget();
    }
    _timeAtStart = CurrentTime();
  }

  void OnRelease() override {
    Timer::ReleaseAll();
    _timeLapseSubscription.Reset();
    _syncing.Cancel();
    _networkService = nullptr;
  }

  int64_t EstimatedServerTime() const { return _lastSyncTime + SecondsSinceStartUp() - _lastSyncTimeAtStartUp; }

  // The server wrote its time somewhere between the request and now, so its clock now reads between that time and
  // that time plus the round trip. A clock that already reads inside keeps its own count: a reply that was long
  // under way, over a slow line or while the game was in the background, must not move it back or ahead by half of
  // that wait, nor one after it move it again. Otherwise the clock goes to the nearer end.
  void SetTime(int64_t serverSeconds, int64_t requestPing) {
    const int64_t estimate = EstimatedServerTime();
    const int64_t corrected = serverSeconds + requestPing / 2;
    if (_lastSyncTime != 0 && std::abs(corrected - estimate) > BadSyncDeltaSeconds)
      Log::Error(Format("Big delta time. \n Local time: {0} \n Server time: {1}",
                        DateTime::FromUnixSeconds(estimate).ToText(), DateTime::FromUnixSeconds(corrected).ToText()),
                 LogTag::Time);
    _lastSyncTime = _lastSyncTime == 0 ? corrected : std::clamp(estimate, serverSeconds, serverSeconds + requestPing);
    _lastSyncTimeAtStartUp = SecondsSinceStartUp();
  }

  Task<> SyncTimeLoop(TimeSpan firstPause) {
    for (TimeSpan pause = firstPause;; pause = SyncPause) {
      co_await DelayRealTime(pause, _syncing.Token());
      co_await SyncUntilAccepted();
    }
  }

  Task<> SyncUntilAccepted() {
    while (!co_await SyncTime()) {
    }
  }

  // One chain of attempts; false when all of them have failed. A success is reported for each attempt that came
  // after a failure, from the last back to the first, each with the failures that came before it.
  Task<bool> SyncTime() {
    std::string errors;
    std::vector<size_t> errorsBefore;  // The length of `errors` at each attempt.
    for (int retry = 0; retry < SyncAttempts; ++retry) {
      if (retry > 0) co_await DelayRealTime(SyncRetryPause, _syncing.Token());
      errorsBefore.push_back(errors.size());
      try {
        co_await SyncTimeResponse();
        for (int attempt = retry; attempt > 0; --attempt)
          Log::Info(Format("{0} got sync time success on {1} reattempt, errors was:\n{2}", TypeName(), attempt,
                           errors.substr(0, errorsBefore[attempt])));
        co_return true;
      } catch (const CancelledError&) {
        throw;
      } catch (const std::exception& error) {
        errors += Format("\n\n{}", error.what());
        if (retry < SyncAttempts - 1) Log::Warning(Format("TimeService sync time exception: {}", error.what()));
      }
    }
    Log::Error("TimeService sync time loop exception: " + errors);
    co_return false;
  }

  Task<> SyncTimeResponse() {
    const std::string server = _networkService->TryGetVariable("timeServer").value_or("");
    if (server.empty()) throw Error("Unable to get url");
    const auto url = UriUtility::BuildRequestUri(server, "r", std::to_string(RequestRandom().Range(1, 100'000)));

    const int64_t start = SecondsSinceStartUp();
    Log::Info("Start sync: " + url);
    const WebResponse response = co_await Web::Send({.Url = url}, _syncing.Token());
    if (!response.IsSuccess()) throw Error("Unable to sync: " + response.Error);

    const int64_t seconds = ReadTimeReply(response.Body);
    SetTime(seconds, SecondsSinceStartUp() - start);
    Log::Info(Format("Synced, server time: {0}", seconds), LogTag::Time);
  }

  // All in whole seconds.
  int64_t _lastSyncTime = 0;
  int64_t _lastSyncTimeAtStartUp = 0;
  int64_t _timeLapse = 0;

  DateTime _timeAtStart;
  Ref<INetworkService> _networkService;
  Subscription _timeLapseSubscription;
  CancellationSource _syncing;

  STORED(TimeService, BaseService);
};

REGISTER_STORED(TimeService);

DateTime ITimeService::Now() { return Session::Service::Get<ITimeService>()->CurrentTime(); }
DateTime ITimeService::PreciseNow() {
  const TimeSpan real = Time::RealTime();
  return Now() + (real - std::chrono::floor<Seconds>(real));
}
TimeSpan ITimeService::Until(DateTime moment) { return Session::Service::Get<ITimeService>()->TimeUntil(moment); }

}  // namespace Tidewell
