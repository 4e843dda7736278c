/*
 * Hands each analytics event to the trackers of the systems it is flagged for. Events arrive by a
 * direct SendEvent or by the Analytics message, which OnAnalytics turns into the same call. OnRun
 * builds the first trackers, waits for the device and session ids, and only then subscribes to
 * messages. Identifier events take another way: they are built here from basic parameters and go
 * straight into the request builder's queue, past the trackers.
 */
#include "game/analytics/analytics_service.h"

#include <vector>

#include "engine/device/device_info.h"
#include "game/analytics/analytics_messages.h"
#include "game/analytics/backend/kwl_analytics_request_builder.h"
#include "game/analytics/events/analytics_event_container.h"
#include "game/analytics/events/analytics_event_utility.h"
#include "game/analytics/trackers/adjust_analytics_tracker.h"
#include "game/analytics/trackers/facebook_analytics_tracker.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/core/version/version_utility.h"
#include "game/network/environment/variable_commands.h"
#include "game/network/network_service.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/device/device_service.h"

namespace Tidewell {

class AnalyticsService final : public BaseService, public IAnalyticsService {
public:
  const std::string& AdvertisingId() const override { return _advertisingId; }

  void SendEvent(AnalyticsSystems analyticsSystems, Ref<IAnalyticsEventContainer> eventContainer) override {
    // Works on a copy, so the loop stays valid if a Send leads to a change of _trackers, such as
    // the clearing in OnRelease. The flags can name several systems: Facebook and Adjust together
    // reach those two trackers and skip the others.
    for (const auto& [system, tracker] : std::vector(_trackers)) {
      if (!HasFlag(analyticsSystems, system)) continue;
      // Caught per tracker, so one that throws a std::exception does not keep the event from the
      // rest.
      try {
        tracker->Send(eventContainer);
      } catch (const std::exception& error) {
        Log::Exception(error, LogTag::Analytic);
      }
    }
  }

private:
  Task<> OnRun() override {
    _trackers = {{AnalyticsSystems::Facebook, New<FacebookAnalyticsTracker>()},
                 {AnalyticsSystems::KWA, New<KwlAnalyticsTracker>()},
                 {AnalyticsSystems::FireBase, New<FirebaseAnalyticsTracker>()}};
    // The engine's unique id, as on the phones it is asked of the platform.
    _advertisingId = DeviceInfo::Current().UniqueId;
    _deviceId = co_await GetDeviceIdCommand().Execute();
    _sessionId = co_await GetSessionIdCommand().Execute();

    // Subscribed after both ids are fetched, since OnIdentifierEvent writes them into its
    // parameters.
    _subscriptions += Message::Analytics::Subscribe(this, &AnalyticsService::OnAnalytics, 0);
    _subscriptions += Message::Other::PlayerIdentifierEvent::Subscribe(this, &AnalyticsService::OnIdentifierEvent, 0);
    for (const auto& [system, tracker] : _trackers) tracker->Initialize();

    // Adjust joins the list only once its config has loaded; an event sent before that does not
    // reach it and is not kept for it.
    const auto config = Cast<IAdjustConfig>(co_await Load<Object>(_adjustConfig, "global"));
    _trackers.emplace_back(AnalyticsSystems::Adjust, AdjustAnalyticsTracker::Create(config));
  }

  void OnRelease() override {
    _subscriptions.Clear();
    _trackers.clear();
  }

  void OnAnalytics(const Message::Analytics& message) { SendEvent(message.Receivers, message.MessageData); }

  void OnIdentifierEvent(const Message::Other::PlayerIdentifierEvent& message) {
    namespace Events = Global::Analytics::Events;
    AnalyticsParameters parameters = CreateBasicParameters();
    parameters.Add(Events::SUBTYPE, message.Subtype);
    parameters.Add(Events::TYPE, Events::IDENTIFIER_TESTING);
    // An empty id leaves the parameter out instead of sending it blank.
    if (!message.Id.empty()) parameters.Add("replacingId", message.Id);
    const auto container = New<MainAnalyticsEventContainer>(Events::IDENTIFIER_TESTING, std::move(parameters));
    KwlAnalyticsRequestBuilder::AddEvent(container);
    Log::Info(container->ToString(), LogTag::Analytic);
  }

  // The device and session ids are those fetched in OnRun, while the user id, version and
  // timestamps are asked for anew with each event.
  AnalyticsParameters CreateBasicParameters() const {
    namespace Events = Global::Analytics::Events;
    AnalyticsParameters parameters;
    parameters.Add(Events::USER_ID, Session::Service::Get<INetworkService>()->KwlAnalyticsIdentifier());
    parameters.Add(Events::DEVICE_ID, _deviceId);
    parameters.Add(Events::APP_VERSION, VersionUtility::FullVersion());
    parameters.Add(Events::TIMESTAMP, AnalyticsEventUtility::CurrentTimestamp());
    parameters.Add(Events::TIMESTAMP_UNIX, AnalyticsEventUtility::DeviceUnixSeconds());
    parameters.Add(Events::SESSION_ID, static_cast<int32_t>(_sessionId));
    return parameters;
  }

  std::vector<std::pair<AnalyticsSystems, Ref<IAnalyticsTracker>>> _trackers;
  std::string _advertisingId;
  std::string _deviceId;
  int _sessionId = -1;
  Subscriptions _subscriptions;

  AssetReference _adjustConfig;

  STORED(AnalyticsService, BaseService, _adjustConfig);
};

REGISTER_STORED(AnalyticsService);

}  // namespace Tidewell
