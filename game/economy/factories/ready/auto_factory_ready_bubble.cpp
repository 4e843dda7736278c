/*
 * Puts an icon on the bubble each time it shows, taken from the model: the override sprite if
 * there is one, else the icon of the contract's main reward.
 */
#include "game/economy/factories/ready/auto_factory_ready_bubble.h"

#include "engine/canvas/graphics/image.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/contracts/contract_config.h"

namespace Tidewell {

class AutoFactoryReadyBubble final : public ClickableBubble<AutoFactoryReadyBubbleModel> {
  void OnShow() override {
    ClickableBubble::OnShow();
    const auto model = Model();
    // Config is read only without an override sprite, so it must be set in that case.
    _icon->SetOverrideSprite(model->OverrideSprite ? model->OverrideSprite
                                                   : model->Config->GetMainReward()->GetItemConsumableConfig()->Icon());
  }

  Ref<Image> _icon;

  STORED(AutoFactoryReadyBubble, ClickableBubble, _icon);
};

REGISTER_STORED(AutoFactoryReadyBubble);

}  // namespace Tidewell
