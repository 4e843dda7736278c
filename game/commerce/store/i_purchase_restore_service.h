#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "game/core/services/i_service.h"
#include "game/economy/consumables/consumable_amount.h"

namespace Tidewell {

// The journal of the one purchase for real money under way, kept on the device so that a purchase cut off by a quit
// or a crash is granted once at the next start when the store took the payment.
//
// A buyer creates a record, buys, then clears it on failure or marks it verified; it grants under a write blocker
// and awaits WriteToState, so that the goods and the journal's mark reach the server in one write.
class IPurchaseRestoreService : public ServiceInterface<IPurchaseRestoreService> {
public:
  // Each of these first settles a paid purchase that has not reached the server yet, and fails when that cannot be
  // done: the buyer then pays nothing.
  virtual Task<> CreateConsumablesRecord(std::string productId, std::vector<ConsumableAmount> goods,
                                         std::string sourceActionName, std::string sourceObjectName) = 0;
  virtual Task<> CreateOfferConsumablesRecord(std::string productId, std::string offerUid,
                                              std::vector<ConsumableAmount> goods, std::string slotUid) = 0;
  virtual Task<> CreateBattlePassPremiumRecord(std::string productId) = 0;

  // Marks the current record's purchase in the player's state.
  virtual Task<> WriteToState() = 0;
  virtual void SetVerified() = 0;
  virtual void Clear() = 0;

  // Whether the current record is of that product.
  virtual bool HasRecordOf(const std::string& productUid) const = 0;
  // The store delivers a paid purchase that the game has not finished. True when the record is of that product.
  virtual bool RestorePurchase(const std::string& productUid) = 0;

  // Ends when the record that is current now has been finished, at once when there is none.
  virtual Task<> WaitForFinish() = 0;
};

}  // namespace Tidewell
