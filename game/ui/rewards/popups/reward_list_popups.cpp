/*
 * Fills two popups from their models as they are created and, as they are destroyed, hands the
 * list's position to the model's source. Each turns its rewards into cell models, leaving some
 * entries out, and gives them to a list target together with the template for a cell. The compact
 * popup then fits its layout to the result: with no cells the scroll strip goes, and with too many
 * the strip is moved to its start. The base's OnCreateElement is called last, when the content is
 * in place.
 */
#include "game/ui/rewards/popups/reward_list_popups.h"

#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/economy/storage/popups/storage_item.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_view_element.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/popups/template_texts.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/images/shown_icon.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

class CompactRewardPopup final : public BaseUiElement<CompactRewardPopupModel> {
  Task<> OnCreateElement() override {
    std::vector<Ref<AttachmentViewElementModel>> cells;
    // A reward without an ItemConfig gets no cell, so three rewards of which one has no config
    // give two cells.
    for (const RewardItemInfo& reward : Model()->Rewards)
      if (reward.ItemConfig)
        cells.emplace_back(New<AttachmentViewElementModel>())->ItemAttachment =
            New<ItemAttachment>(reward.ItemConfig, reward.Count);
    _listTarget->SetData(_rewardItem, cells);
    SetKeyUnlessBlank(_headerTextTarget, Model()->HeaderLocalizationKey);
    // The tags go in ahead of the key, so that they are already there when the text that may use
    // them is set.
    for (const LocalizationTag& tag : Model()->CompensationTextTags) _rewardsTextTarget->AddContextTag(tag);
    SetKeyUnlessBlank(_rewardsTextTarget, Model()->CompensationTextLocalizationKey);
    // Decided by the cells and not by Rewards, which may hold entries that were all skipped above.
    if (cells.empty()) LeaveOutTheStrip();
    ShowFromTheFirst();
    return BaseUiElement::OnCreateElement();
  }

  // What brought no goods, such as a pass, is told by the message alone, in a popup that closes up the strip's room.
  void LeaveOutTheStrip() const {
    const auto strip = _listTarget->Owner()->GetComponentInParent<ScrollRect>();
    if (!strip) return;
    strip->Owner()->SetActive(false);
    const Ref<RectTransform> popup = Owner()->GetRect();
    const Ref<RectTransform> room = strip->Owner()->GetRect();
    // Only the height shrinks: a popup 600 high with a strip of 180 ends at 420 and keeps its
    // width.
    if (popup && room) popup->SetSize(popup->Size() - Vector2{0, room->Size().Y});
  }

  // A row too long for the popup starts at its first reward, rather than cut at both ends around its middle.
  void ShowFromTheFirst() const {
    const auto scroll = _listTarget->Owner()->GetComponentInParent<ScrollRect>();
    if (!scroll || !scroll->Content()) return;
    // The cells have only just been set, so without a rebuild the widths compared below could be
    // out of date.
    Layout::RebuildAllMarked();
    // Content 900 wide in a viewport of 700 is moved to its start; content of 700 or less stays
    // where it is.
    if (scroll->Content()->LocalRect().Width > scroll->Viewport()->LocalRect().Width)
      scroll->SetNormalizedPosition(Axis::Horizontal, 0);
  }

  Task<> OnDestroyElement() override {
    // The position is read here because the list still exists at this point; whoever awaits the
    // source goes on with it.
    Model()->CompleteSource.Complete(_listTarget->Owner()->Position());
    return {};
  }

  Ref<SceneObject> _rewardItem;
  Ref<TextTarget> _headerTextTarget;
  Ref<TextTarget> _rewardsTextTarget;
  Ref<ListTarget> _listTarget;

  STORED(CompactRewardPopup, BaseUiElement, _rewardItem, _headerTextTarget, _rewardsTextTarget, _listTarget);
};

class LocationRewardsOnClosePopup final : public BaseUiElement<LocationRewardsOnClosePopupModel> {
  Task<> OnCreateElement() override {
    ShowIcon(*_npcIconImage, Model()->NpcIcon);
    ShowIcon(*_tokenIconImage, Model()->TokenIcon);
    SetKeyUnlessBlank(_messageText, Model()->MessageTextKey);
    // Both are needed: an icon with a count of 0 stays hidden, and so do 5 tokens without an icon.
    _tokenGameObject->SetActive(Model()->TokenIcon && Model()->TokensCount > 0);
    _tokenCountText->SetText(LocalizationUtility::ToTimesString(Model()->TokensCount));

    std::vector<Ref<StorageItemModel>> cells;
    for (const ConsumableCount& goods : Model()->DropConsumables)
      if (goods.Count != 0) cells.push_back(New<StorageItemModel>(goods, false));
    _consumablesListTarget->SetData(_consumablesListItemPrefab, cells);
    return BaseUiElement::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    // The source is optional in this model; left unset, the popup goes without reporting a
    // position.
    if (Model()->CompleteSource) Model()->CompleteSource->Complete(_consumablesListTarget->Owner()->Position());
    return {};
  }

  Ref<TextTarget> _messageText;
  Ref<SceneObject> _tokenGameObject;
  Ref<Image> _tokenIconImage;
  Ref<TextTarget> _tokenCountText;
  Ref<ListTarget> _consumablesListTarget;
  Ref<SceneObject> _consumablesListItemPrefab;
  Ref<Image> _npcIconImage;

  STORED(LocationRewardsOnClosePopup, BaseUiElement, _messageText, _tokenGameObject, _tokenIconImage, _tokenCountText,
         _consumablesListTarget, _consumablesListItemPrefab, _npcIconImage);
};

REGISTER_STORED(CompactRewardPopup);
REGISTER_STORED(LocationRewardsOnClosePopup);

}  // namespace Tidewell
