#pragma once

#include "base/async/task.h"
#include "game/analytics/advertising/ad_type.h"
#include "game/core/providers/i_provider.h"

namespace Tidewell {

class AdUnitCampaign;

// The game's side of the ad network: whether this device gets ads, the ad units in use, and the loads and shows.
class IAppLovinServiceProvider : public LogicProviderInterface<IAppLovinServiceProvider> {
public:
  // Nothing before the network has started.
  virtual Task<> LoadAd(AdType type, int delayMs) = 0;
  virtual void ShowAd(AdType type, const std::string& placement) = 0;
  virtual bool IsAdReady(AdType type) const = 0;
  virtual bool IsAdLoading(AdType type) const = 0;
  virtual void ShowDebugger() const = 0;
  virtual bool Enabled() const = 0;
  virtual const std::string& GetAdUnitByType(AdType type) const = 0;
  virtual void UpdateAdUnitsFromConfig(const Ref<AdUnitCampaign>& campaign) = 0;
};

}  // namespace Tidewell
