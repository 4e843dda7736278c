#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/offers_messages.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/nodes/shared_data.h"

namespace Tidewell {

// The reward box of an offer of that skin has closed. Its rewards stay in the shared data, for what comes next.
class OfferRewardBoxClosedTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Offers::RewardBoxClosed::Subscribe(this, &OfferRewardBoxClosedTrigger::OnMessage, 0);
  }
  void OnRelease() override { _disposable.Reset(); }

  void OnMessage(const Message::Offers::RewardBoxClosed& message) {
    if (!message.Offer || message.Offer->SkinUri() != _offerSkinUri) return;
    if (GetSharedData()) GetSharedData()->SetValue("IItemAttachment", message.AttachmentItems);
    Raise();
  }

  std::string _offerSkinUri;
  Subscription _disposable;

  STORED(OfferRewardBoxClosedTrigger, BaseTrigger, _offerSkinUri);
};

REGISTER_STORED(OfferRewardBoxClosedTrigger);

}  // namespace Tidewell
