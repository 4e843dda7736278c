#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/profile/player/consumable_count.h"

namespace Tidewell {

// The purchase for real money that is under way: what it grants, whether the store took the payment, and the id
// that goes with the grant into the player's state.
class PurchaseRestoreRecord final {
public:
  PurchaseRestoreRecord();  // With a new random id.

  const std::string& PurchaseId() const { return _purchaseId; }
  bool HasConsumables() const { return !Consumables.empty(); }
  // What was bought under the product: the offer, or else the bank pack or the season of a premium; empty in a
  // record written before records named it.
  std::string Pack() const;

  // Null when the record cannot be written, which only a record without an id is.
  std::optional<std::string> ToJsonText() const;
  // Logs what it cannot read.
  static std::optional<PurchaseRestoreRecord> FromJsonText(const std::string& text);
  std::string ToString() const;

  std::optional<std::string> ProductId;
  bool Verified = false;
  // A uid that comes twice holds the sum: a bundle may name its own currency among its extras.
  ConsumableCounts Consumables;
  bool BattlePassPremium = false;
  std::optional<std::string> SourceActionName;
  std::optional<std::string> SourceObjectName;
  std::optional<std::string> OfferUid;
  std::optional<std::string> OfferSlotUid;
  // The store's id of the payment, once the store has answered: a payment that the store delivers again is this
  // record's only if the ids are the same.
  std::optional<std::string> TransactionId;

private:
  std::string _purchaseId;
};

// Adds to the count of a uid already listed, and appends the others.
void AddConsumableCount(ConsumableCounts& counts, const std::string& uid, int count);

}  // namespace Tidewell
