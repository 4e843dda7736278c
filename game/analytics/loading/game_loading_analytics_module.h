#pragma once

#include <functional>
#include <string>

#include "base/async/task.h"
#include "base/events/event.h"
#include "base/time/time_span.h"
#include "game/analytics/events/analytics_event_container.h"

namespace Tidewell {

class ILocationTransitionProvider;
class ITimeService;

// Reports the loading of the game to our own backend, and has the sender send more often meanwhile.
class GameLoadingAnalyticsModule final : public virtual Object {
public:
  static constexpr char SESSION_EVENT_ID[] = "session";
  static constexpr char SESSION_EVENT_LOAD_SUBTYPE[] = "load";
  static constexpr char LOADING_STARTED_SUBTYPE[] = "loading_started";
  static constexpr char LOADING_FINISHED_SUBTYPE[] = "loading_finished";
  static constexpr Milliseconds OVERRIDE_ANALYTICS_SYNC_TIMEOUT{2000};

  Task<> Start();
  void SendFinishLoadingEvent(float durationMilliseconds);
  // Gives the sender back its own interval.
  void Stop();
  void Release();

private:
  AnalyticsParameters CreateBasicParameters() const;
  void SendEvent(const std::string& eventId, AnalyticsParameters parameters) const;

  Ref<ITimeService> _timeService;
  Milliseconds _defaultAnalyticsSyncTimeout{};
  std::string _userId;
  std::string _deviceId;
  int _sessionId = -1;
  std::string _appSetId;
  Weak<ILocationTransitionProvider> _locationTransitionProvider;
  Subscription _disposable;
  bool _isStopped = false;
};

// The store's app set id of this installation, asked for once a run.
namespace GooglePlayAppSetIdHelper {

Task<std::string> RequestAppSetId();
void GetAppSetId(std::function<void(const std::string&)> callback);

}  // namespace GooglePlayAppSetIdHelper
}  // namespace Tidewell
