#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "game/analytics/events/analytics_event_container.h"
#include "game/analytics/trackers/analytics_systems.h"
#include "game/core/providers/base_provider.h"

namespace Tidewell {

class IAnalyticsService;
class ILocationService;
class ICheatService;
class ICheaterService;
class INetworkService;
class IProfileService;
class IStateModel;
class ITimeService;
class IUserLevelProvider;

// A feature's analytics: it hears the feature's messages and turns them into events. A failure while building or
// sending an event is logged, and never reaches the feature that published.
class BaseAnalyticsDataProvider : public BaseProvider, public virtual IDataProvider {
public:
  const std::string& EventId() const { return _eventId; }

protected:
  static constexpr char SUBTYPE_KEY[] = "subtype";

  Task<> OnRun() override;
  void OnRelease() override;

  void SendEvent(AnalyticsParameters parameters) { SendEvent(_eventId, std::move(parameters)); }
  virtual void SendEvent(const std::string& eventId, AnalyticsParameters parameters);
  virtual void SendEvent(Ref<IAnalyticsEventContainer> container);

  // Made once, when the provider starts.
  virtual std::vector<Subscription> GetMessagesForRegistering() = 0;

  // Runs a handler's work, and logs what it throws.
  template <class Work>
  void Guarded(Work&& work) {
    try {
      work();
    } catch (const CancelledError&) {
    } catch (const std::exception& error) {
      LogFailure(error);
    }
  }
  Task<> Guarded(Task<> work);
  void LogFailure(const std::exception& error) const;

  // The one way a provider hears a message: what the handler throws is logged and goes no further. The handler takes
  // the message, or nothing.
  template <class M, class Handler>
  Subscription On(Handler handler) {
    return M::Subscribe(this, [this, handler](const M& message) {
      Guarded([&] {
        if constexpr (std::is_invocable_v<const Handler&, const M&>)
          handler(message);
        else
          handler();
      });
    });
  }

  Ref<IAnalyticsService> AnalyticsService;

private:
  std::string _eventId;
  AnalyticsSystems _analyticsSystems = AnalyticsSystems::All;
  Subscriptions _disposables;

  STORED(BaseAnalyticsDataProvider, BaseProvider, _eventId, _analyticsSystems);
};

// One whose events go to our own backend with the fields that every such event carries.
class KwlAnalyticsDataProvider : public BaseAnalyticsDataProvider {
protected:
  Task<> OnRun() override;
  void SendEvent(const std::string& eventId, AnalyticsParameters parameters) override;
  using BaseAnalyticsDataProvider::SendEvent;

  std::pair<int, int> GetLevelAndXP();

  Ref<ITimeService> _timeService;
  Ref<IProfileService> _profileService;
  Ref<ICheaterService> _cheaterService;
  Ref<ICheatService> _cheatService;
  Ref<INetworkService> _networkService;
  Ref<IStateModel> _stateModel;
  Weak<IUserLevelProvider> _levelProvider;
  int _sessionId = -1;
  int64_t _timestampSecond = INT64_MIN;
  std::string _timestampText;

  STORED(KwlAnalyticsDataProvider, BaseAnalyticsDataProvider);
};

// One that tells where the player is: it holds the location service while it runs.
class LocationAwareAnalyticsDataProvider : public KwlAnalyticsDataProvider {
protected:
  Task<> OnRun() override;
  void OnRelease() override;

  Ref<ILocationService> _locationService;

  STORED(LocationAwareAnalyticsDataProvider, KwlAnalyticsDataProvider);
};

}  // namespace Tidewell
