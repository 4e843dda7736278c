#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "game/core/services/i_service.h"
#include "game/economy/consumables/consumable_amount.h"

namespace Tidewell {

// The journal of the one purchase for real money under way, kept on the device so that a purchase cut off by a quit
// or a crash is granted once at the next start when the store took the payment. A record whose payment the store had
// not answered when a later purchase took its place waits beside it for that answer, which then grants it in turn.
//
// A buyer creates a record, and is given its purchase id; it buys, then clears the record on failure or marks it
// verified; it grants under a write blocker and awaits WriteToState, so that the goods and the journal's mark reach the
// server in one write, and says GiveUp however its grant ends. Each of those steps names the purchase, and touches only
// that purchase's record: a buyer that comes back after its record was settled and replaced cannot verify, mark or
// clear another's. Nothing else grants a paid purchase while its buyer is at it.
class IPurchaseRestoreService : public ServiceInterface<IPurchaseRestoreService> {
public:
  // Each of these first settles a paid purchase that has not reached the server yet, and fails when that cannot be
  // done: the buyer then pays nothing. They answer the new record's purchase id.
  virtual Task<std::string> CreateConsumablesRecord(std::string productId, std::vector<ConsumableAmount> goods,
                                                    std::string sourceActionName, std::string sourceObjectName) = 0;
  virtual Task<std::string> CreateOfferConsumablesRecord(std::string productId, std::string offerUid,
                                                         std::vector<ConsumableAmount> goods, std::string slotUid) = 0;
  // The season's premium is its season's pack.
  virtual Task<std::string> CreateBattlePassPremiumRecord(std::string productId, std::string season) = 0;

  // Marks the purchase in the player's state, if the current record is its own; else logs that and marks nothing.
  virtual Task<> WriteToState(std::string purchaseId) = 0;
  // Throws when the current record is not that purchase's: its buyer must grant nothing.
  virtual void SetVerified(const std::string& purchaseId) = 0;
  // Drops the purchase's record, if it is still the current one.
  virtual void Clear(const std::string& purchaseId) = 0;
  // Its buyer grants nothing more: a paid purchase that it has not marked is settled before the next one, or at the
  // next start. After WriteToState it changes nothing.
  virtual void GiveUp(const std::string& purchaseId) = 0;

  // A payment is known by its transaction, so that two purchases of one product are told apart.
  //
  // The store took the payment of the purchase under way, of that product: its record keeps the transaction. This
  // comes before the payment is counted in the state.
  virtual void SetTransaction(const std::string& productUid, const std::string& transactionId) = 0;
  // The store delivers a payment that the game has not finished, counted in the state or not. True when a record is
  // its own: the one that keeps its transaction, or else one of its product and pack that never heard the store's
  // answer, whose buyer no longer waits, while the payment is uncounted; the current record first, then those that
  // wait, newest first. A payment that names no pack, or a record of none, goes by the product alone, which packs of
  // one price share. That record is then the current one, once the purchase before it is settled, and keeps the
  // transaction.
  virtual Task<bool> ClaimPayment(std::string productUid, std::string pack, std::string transactionId,
                                  bool counted) = 0;
  // The store delivers a paid purchase that the game has not finished. True when the current record keeps that
  // transaction.
  virtual bool RestorePurchase(const std::string& productUid, const std::string& transactionId) = 0;

  // Ends when the record that is current now has been finished, at once when there is none.
  virtual Task<> WaitForFinish() = 0;
};

}  // namespace Tidewell
