#pragma once

#include "base/async/task.h"
#include "game/core/services/i_service.h"

namespace Tidewell {

class IPurchaseSource;

// The one way to the platform's store. Whoever buys grants the goods once `Purchase` has completed, and only then.
class IStoreService : public ServiceInterface<IStoreService> {
public:
  // Completes when the product has been paid for; ends as cancelled when the player cancelled, and with any other
  // error when the purchase failed. The source may be null. The store counts a completed purchase in the player's
  // purchase statistics.
  virtual Task<> Purchase(std::string productUid, Ref<IPurchaseSource> purchaseSource) = 0;
  virtual void RestorePurchases() = 0;
  // As it stands on a buy button.
  virtual std::string GetLocalizedPrice(const std::string& productUid) const = 0;
  // The key of the product's name as the player reads it; empty for one the catalogue lacks.
  virtual std::string GetTitleKey(const std::string& productUid) const = 0;
  // For the debug tools: every purchase that waits for the store is confirmed.
  virtual void ForceCompletePurchases() = 0;
};

}  // namespace Tidewell
