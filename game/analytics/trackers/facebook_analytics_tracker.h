#pragma once

#include "game/analytics/trackers/analytics_tracker.h"

namespace Tidewell {

// The social network's app events: a purchase with its price, anything else under its event id.
class FacebookAnalyticsTracker final : public BaseAnalyticTracker {
public:
  void Send(const Ref<IAnalyticsEventContainer>& eventContainer) override;
};

}  // namespace Tidewell
