/*
 * Copies the event's parameters as text into one list, then logs the event through one of two
 * AppEvents calls.
 */
#include "game/analytics/trackers/facebook_analytics_tracker.h"

#include "engine/mobile/analytics_sdks.h"
#include "game/analytics/events/analytics_event_container.h"

namespace Tidewell {

void FacebookAnalyticsTracker::Send(const Ref<IAnalyticsEventContainer>& eventContainer) {
  SdkParameters parameters;
  for (const auto& [key, value] : eventContainer->Parameters().Entries())
    parameters.emplace_back(key, AnalyticsValueText::Of(value));
  // As gives null for any other container, which selects the plain event call.
  if (const auto purchase = As<PurchaseAnalyticsEventContainer>(eventContainer))
    AppEvents::LogPurchase(purchase->PriceAmount, purchase->Currency, parameters);
  else
    AppEvents::LogEvent(eventContainer->EventId(), parameters);
}

}  // namespace Tidewell
