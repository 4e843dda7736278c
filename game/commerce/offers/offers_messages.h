/*
 * Declares the messages that announce what happens to an offer: its popup, its purchase, its
 * rewards and its end, with separate groups for piggy banks and cross promotion. Each is a plain
 * struct tied to its own type through BaseMessage, and that type is what a listener subscribes to.
 * Publishers pass values in the order of the fields, as PiggyBankOffer does for Earned, so
 * reordering fields changes what such a call means.
 */
#pragma once

#include <string>
#include <vector>

#include "game/commerce/offers/offer_popup_description.h"
#include "game/core/bus/base_message.h"

namespace Tidewell {
class IItemAttachment;
class IOffer;
class PiggyBankOffer;
class SegmentedOfferSlot;
}  // namespace Tidewell

// Special offers, from their start to their reward.
namespace Tidewell::Message::Offers {

struct Started : BaseMessage<Started> {
  Ref<IOffer> Offer;
};
struct ClosedPopup : BaseMessage<ClosedPopup> {
  Ref<IOffer> Offer;
};
struct Cleared : BaseMessage<Cleared> {
  Ref<IOffer> Offer;
};
struct Ended : BaseMessage<Ended> {
  Ref<IOffer> Offer;
  bool Completed = false;
};
struct RewardBoxClosed : BaseMessage<RewardBoxClosed> {
  Ref<IOffer> Offer;
  std::vector<Ref<IItemAttachment>> AttachmentItems;
};
struct Opened : BaseMessage<Opened> {
  Ref<IOffer> Offer;
  OfferPopupDescription PopupDescription;
};
struct Completed : BaseMessage<Completed> {
  Ref<IOffer> Offer;
  OfferPopupDescription PopupDescription;
};
struct UpdatePanel : BaseMessage<UpdatePanel> {};
struct TriedPurchase : BaseMessage<TriedPurchase> {
  Ref<IOffer> Offer;
  OfferPopupDescription PopupDescription;
  Ref<SegmentedOfferSlot> Slot;
};
struct BoughtSlot : BaseMessage<BoughtSlot> {
  Ref<IOffer> Offer;
  OfferPopupDescription PopupDescription;
  Ref<SegmentedOfferSlot> Slot;
};
struct GotReward : BaseMessage<GotReward> {
  struct Reward {
    std::string Uid;
    int Count = 0;
  };
  Ref<IOffer> Offer;
  OfferPopupDescription PopupDescription;
  std::vector<Reward> Rewards;
};

namespace PiggyBank {
// Amount is what the order was worth, ClampedAmount what still fitted: a reward of 50 with room
// for 20 gives 50 and 20.
struct Earned : BaseMessage<Earned> {
  Ref<PiggyBankOffer> Offer;
  uint32_t Amount = 0;
  uint32_t ClampedAmount = 0;
  std::string CustomerId;
};
// Sent by the addition that takes the count from below the minimum to it or past it.
struct ReachedMin : BaseMessage<ReachedMin> {
  Ref<PiggyBankOffer> Offer;
};
// The same for the cap; one large addition can send both, ReachedMin first.
struct ReachedMax : BaseMessage<ReachedMax> {
  Ref<PiggyBankOffer> Offer;
};
}  // namespace PiggyBank

namespace CrossPromo {
struct Initialized : BaseMessage<Initialized> {
  Ref<IOffer> Offer;
};
struct Skipped : BaseMessage<Skipped> {
  Ref<IOffer> Offer;
};
struct Accepted : BaseMessage<Accepted> {
  Ref<IOffer> Offer;
  std::string Reason;
};
struct Shown : BaseMessage<Shown> {
  Ref<IOffer> Offer;
  std::string Reason;
};
}  // namespace CrossPromo

}  // namespace Tidewell::Message::Offers
