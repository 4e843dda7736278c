#pragma once

#include <string>

#include "game/analytics/trackers/analytics_systems.h"
#include "game/core/services/i_service.h"

namespace Tidewell {

class IAnalyticsEventContainer;

// The one way out for analytics events: each goes to the tracker of every system it is flagged for.
class IAnalyticsService : public ServiceInterface<IAnalyticsService> {
public:
  virtual const std::string& AdvertisingId() const = 0;
  virtual void SendEvent(AnalyticsSystems analyticsSystems, Ref<IAnalyticsEventContainer> eventContainer) = 0;
};

}  // namespace Tidewell
