#include "game/analytics/trackers/analytics_tracker.h"

#include "engine/mobile/analytics_sdks.h"
#include "game/analytics/backend/kwl_analytics_request_builder.h"
#include "game/analytics/events/analytics_event_container.h"
#include "game/core/crash/crash_capture_transaction.h"

namespace Tidewell {

void KwlAnalyticsTracker::Send(const Ref<IAnalyticsEventContainer>& eventContainer) {
  KwlAnalyticsRequestBuilder::AddEvent(eventContainer);
}

void FirebaseAnalyticsTracker::Send(const Ref<IAnalyticsEventContainer>& eventContainer) {
  SdkParameters parameters;
  // A missing value goes as an empty text: the own backend's fields hold nulls that would fail the whole event.
  for (const auto& [key, value] : eventContainer->Parameters().Entries())
    parameters.emplace_back(key, AnalyticsValueText::Of(value));
  const CrashCaptureScope transaction("FirebaseAnalyticsTracker Send");
  MobileAnalyticsSdk::LogEvent(eventContainer->EventId(), parameters);
}

}  // namespace Tidewell
