#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/json/json.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

class IOffer;

// The player's offers: each offer's record under its uid, and the count of event slots that the last segmented offer
// had.
class IOffersModel : public virtual IModel {
public:
  static constexpr char LAST_EVENT_OFFER_SLOTS_COUNT[] = "last_event_offer_slots_count";

  virtual std::vector<std::pair<std::string, Json>> Entries() = 0;
  virtual int LastEventOfferSlotCount() const = 0;
  virtual void SetLastEventOfferSlotCount(int count) = 0;
  virtual void RemoveOffer(const Ref<IOffer>& offer) = 0;
  // Writes the offer's whole record.
  virtual void UpdateOffer(const Ref<IOffer>& offer) = 0;
  virtual void ClearOffers() = 0;
};

}  // namespace Tidewell
