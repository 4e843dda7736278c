#pragma once

#include <functional>

#include "base/async/task.h"
#include "base/math/vector.h"
#include "game/analytics/advertising/ad_placement_type.h"
#include "game/core/providers/i_provider.h"

namespace Tidewell {

class AdPromotion;

// Decides whether a placement may offer an ad now, shows it, pays its reward and keeps the player's ad counters.
class IAdProvider : public LogicProviderInterface<IAdProvider> {
public:
  // May start the promotion, and may ask for an ad to be loaded.
  virtual Task<Ref<AdPromotion>> TryGetAvailablePromotionalByPlacement(AdPlacementType placement) = 0;
  // After the confirmation popup when the promotion asks for one; `onCompleted` runs once the ad has been seen.
  virtual void TryShowPromotion(Ref<AdPromotion> promotion, std::function<void()> onCompleted, Vector3 elementPosition,
                                bool isMapElement) = 0;
  virtual void ActivateAndSavePromotional(const Ref<AdPromotion>& promotion) = 0;
  virtual void DeinitTriggersForPromotion(AdPlacementType placement) = 0;
  virtual void InitTriggersForPromotion(AdPlacementType placement) = 0;
  // The largest number while no ad state is held.
  virtual uint32_t AdInitialTime() const = 0;
  virtual bool IsAdDisabledByCheat() const = 0;
  virtual bool IsEnabled() const = 0;
  virtual bool CheckDisabledByLevelOrCohort(AdPlacementType placement) const = 0;
  virtual void ForceStartPromotionByPlacement(AdPlacementType placement) = 0;
  virtual void SwitchEnableDisableAd() = 0;
  virtual uint32_t GetNextPromotionDelay(AdPlacementType placement) const = 0;
  virtual void StopPromotion(const Ref<AdPromotion>& promotion) = 0;
};

}  // namespace Tidewell
