#pragma once

#include <optional>

#include "base/async/busy_flag.h"
#include "base/events/bind.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/consumables/popups/spend_consumable_popup_model.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

class AttachmentContainer;
class CompleteBuildBubbleModel;
class IUiElementHandler;
class IUiElementPresenter;
class Sprite;

enum class RepairExitPoint { Repaired };

// What a repair asks and gives, as a placed item's data entries for its state say: its own price, unless none of it
// is known, then `configCost`; and its own rewards, given beside the config's.
struct RepairTerms {
  std::vector<ConsumableInfo> Requirements;
  ConsumableAttachments Rewards;
};
Task<RepairTerms> ReadRepairTerms(Ref<ILocationItemModel> model, std::vector<ConsumableInfo> configCost);

// An unfinished building or a broken thing that stays so until the player pays for its repair. One placed item may
// ask and give otherwise, through its own data entries for this state.
class RepairStateConfig final : public BaseStateConfig {
public:
  using ButtonBehaviour = SpendConsumablePopupModel::ButtonBehaviour;

  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override;
  std::vector<std::string> Validate() const;

  const AssetReference& OverrideViewReference() const { return _overrideViewReference; }
  const std::string& HeaderLocalizationKey() const { return _headerLocalizationKey; }
  const std::string& DescriptionLocalizationKey() const { return _descriptionLocalizationKey; }
  bool IsEmptyDescription() const { return _isEmptyDescription; }
  const std::string& ButtonLocalizationKey() const { return _buttonLocalizationKey; }
  const AssetReference& OverrideBubble() const { return _overrideBubble; }
  bool UseBubbleIconFromConsumable() const { return _useBubbleIconFromConsumable; }
  const Ref<Sprite>& OverrideBubbleIcon() const { return _overrideBubbleIcon; }
  const std::string& BubbleLocalizationKey() const { return _bubbleLocalizationKey; }
  const std::vector<ConsumableInfo>& RepairCostConsumables() const { return _repairCostConsumables; }
  const Ref<AttachmentContainer>& GetAttachmentContainer() const { return _attachmentContainer; }
  bool DisableBuyMissings() const { return _disableBuyMissings; }
  const std::string& LensAnchorItemUid() const { return _lensAnchorItemUid; }
  const AssetReference& BuyClip() const { return _buyClip; }
  const AssetReference& ClickClip() const { return _clickClip; }
  uint32_t ItemUid() const { return _itemUid; }
  const std::vector<uint32_t>& RemoveItems() const { return _removeItems; }
  bool ShowBubbleCheckMark() const { return _showBubbleCheckmark; }
  bool UseConfirmPopup() const { return _useConfirmPopup; }
  ButtonBehaviour SpendConsumablesButtonBehaviour() const { return _spendConsumablesButtonBehaviour; }

private:
  AssetReference _overrideViewReference;  // The popup; unset for the standard one.
  TextKey _headerLocalizationKey;
  std::string _descriptionLocalizationKey;  // Blank for "build_building".
  bool _isEmptyDescription = false;
  std::string _buttonLocalizationKey;  // Blank for "unfinished_buildings.popups.build.ok".
  AssetReference _overrideBubble;
  bool _useBubbleIconFromConsumable = false;
  Ref<Sprite> _overrideBubbleIcon;
  std::string _bubbleLocalizationKey;
  std::vector<ConsumableInfo> _repairCostConsumables;  // Unless the item asks otherwise.
  Ref<AttachmentContainer> _attachmentContainer = New<AttachmentContainer>();
  bool _disableBuyMissings = false;
  std::string _lensAnchorItemUid;  // Empty: the lens searches from the item itself.
  AssetReference _buyClip;
  AssetReference _clickClip;
  uint32_t _itemUid = 0;  // An item of the first layout that goes with the repair; 0 for none.
  std::vector<uint32_t> _removeItems;
  bool _showBubbleCheckmark = true;
  bool _useConfirmPopup = false;  // The payment may ask before it buys what is lacking.
  ButtonBehaviour _spendConsumablesButtonBehaviour = ButtonBehaviour::AlwaysShowDefaultInteract;

  STORED(RepairStateConfig, BaseStateConfig, _overrideViewReference, _headerLocalizationKey,
         _descriptionLocalizationKey, _isEmptyDescription, _buttonLocalizationKey, _overrideBubble,
         _useBubbleIconFromConsumable, _overrideBubbleIcon, _bubbleLocalizationKey, _repairCostConsumables,
         _attachmentContainer, _disableBuyMissings, _lensAnchorItemUid, _buyClip, _clickClip, _itemUid, _removeItems,
         _showBubbleCheckmark, _useConfirmPopup, _spendConsumablesButtonBehaviour);
};

// Waits for the repair under a bubble that lists its price; a tap opens the popup that takes it.
class RepairItemState final : public BaseState<RepairStateConfig>, public IAttachmentContainer {
public:
  // Replaces the bubble by one whose tap does this instead; none keeps the popup.
  void ShowBubble(Action clickAction = nullptr);

  // What the repair grants: the config's rewards, then the item's own.
  std::vector<Ref<BaseAttachment>> GetAttachments() override;
  void GetAttachmentsTo(std::vector<Ref<BaseAttachment>>& list);

  const std::vector<ConsumableInfo>& Requirements() const { return _requirements; }

private:
  Task<> OnEnter() override;
  void OnExit() override;

  void ResetBubble();
  Ref<CompleteBuildBubbleModel> CreateCompleteBuildBubbleModel(Action clickAction);
  Ref<SpendConsumablePopupModel> CreateRepairItemPopupModel();
  std::vector<Ref<IItemAttachment>> RewardsToShow();
  void ShowCompleteBuildBubble();
  void OnLens(const Ref<ItemConsumableConfig>& consumable);
  void OnClick();
  Task<> TryRepair();
  void RemoveInState() const;
  void OnVisibilityChanged(const std::vector<Ref<ILocationItem>>& items);

  Ref<IUiElementPresenter> _completeBuildBubble;
  Ref<IUiElementHandler> _completeBuildBubbleHandler;
  Ref<SimpleUiElementPresenter<SpendConsumablePopupModel>> _repairWindowPresenter;
  std::vector<ConsumableInfo> _requirements;
  ConsumableAttachments _specificRewards;
  Subscription _clicks;
  BusyFlag _paying;
  bool _isRepaired = false;
};

}  // namespace Tidewell
