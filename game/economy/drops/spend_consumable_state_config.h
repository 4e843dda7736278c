/*
 * Holds the price, reward, sounds and popup settings of an item that waits for payment. The config
 * creates the state, which reads these settings through the getters and asks CreatePopupModel for
 * a popup to complete with its actions.
 */
#pragma once

#include "game/economy/consumables/consumable_info.h"
#include "game/economy/consumables/popups/spend_consumable_popup_model.h"
#include "game/location_items/configs/base_state_config.h"

namespace Tidewell {

class AttachmentContainer;
class Sprite;

// Invoked by the state after the reward has been processed.
enum class SpendConsumableExitPoint { SpendedConsumable };

// An item that stays as it is until the player pays a price for it.
class SpendConsumableStateConfig final : public BaseStateConfig {
public:
  // Returns one message for each problem, and an empty list when the price has at least one entry.
  std::vector<std::string> Validate() const;
  using ButtonBehaviour = SpendConsumablePopupModel::ButtonBehaviour;

  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  const std::vector<ConsumableInfo>& CostConsumables() const { return _costConsumables; }
  const Ref<AttachmentContainer>& GetAttachmentContainer() const { return _attachmentContainer; }
  bool DisableBuyMissings() const { return _disableBuyMissings; }
  const AssetReference& BuyClip() const { return _buyClip; }
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& OverrideBubble() const { return _overrideBubble; }
  const Ref<Sprite>& OverrideBubbleIcon() const { return _overrideBubbleIcon; }
  const std::string& LensAnchorItemUid() const { return _lensAnchorItemUid; }
  bool UseSpendToolPopup() const { return _useSpendToolPopup; }
  bool UseConfirmationPopup() const { return _useConfirmationPopup; }

  // Without its actions.
  Ref<SpendConsumablePopupModel> CreatePopupModel() const;

private:
  // Lists the two sounds and the bubble view; the icon and the attachments are not part of it.
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_buyClip, _clickClip, _overrideBubble}); }

  TextKey _headerLocalizationKey;
  TextKey _buttonLocalizationKey;
  TextKey _bodyLocalizationKey;
  std::vector<ConsumableInfo> _costConsumables;
  // The reward. May be null: the payment then just leads to the exit.
  Ref<AttachmentContainer> _attachmentContainer;
  // Read in two places: the popup model takes it as it is, while the payment heeds it only when
  // _useConfirmationPopup is off.
  bool _disableBuyMissings = false;
  AssetReference _buyClip;
  AssetReference _clickClip;
  AssetReference _overrideBubble;  // Empty for no bubble.
  Ref<Sprite> _overrideBubbleIcon;
  std::string _lensAnchorItemUid;  // Empty to search around the item itself.
  // Handed to the popup model as IsEmptyBody, next to the body key, which is set either way.
  bool _isEmptyDescription = false;
  bool _useSpendToolPopup = false;  // Only for a price of one entry: when that is short, it alone is bought and taken.
  // Lets the spend command show its own popup after the button was pressed. It plays no part when
  // the payment goes through the tool popup.
  bool _useConfirmationPopup = false;
  ButtonBehaviour _spendConsumablesButtonBehaviour = ButtonBehaviour::AlwaysShowDefaultInteract;

  STORED(SpendConsumableStateConfig, BaseStateConfig, _headerLocalizationKey, _buttonLocalizationKey,
         _bodyLocalizationKey, _costConsumables, _attachmentContainer, _disableBuyMissings, _buyClip, _clickClip,
         _overrideBubble, _overrideBubbleIcon, _lensAnchorItemUid, _isEmptyDescription, _useSpendToolPopup,
         _useConfirmationPopup, _spendConsumablesButtonBehaviour);
};

}  // namespace Tidewell
