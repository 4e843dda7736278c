/*
 * Shows what a bundle holds in a tooltip beside it, with the currency amount on top and one line
 * for each extra. BankBundleTooltip fills its texts and list first, settles its size and only then
 * places itself, because both its position and its arrow depend on the final width.
 */
#include "game/commerce/bank/popups/bank_tooltips.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_utility.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

// One extra of a bundle: its icon, "x5" and what it is for.
class BankTooltipItem final : public BaseUiElement<BankTooltipItemModel> {
  void OnShow() override {
    const auto& attachment = *Model()->ItemConsumableAttachment;
    // The count is written before the config is looked at, so an attachment without a config still
    // shows its number but keeps the icon and description it had.
    _consumableCount->SetText(LocalizationUtility::ToTimesString(attachment.Count()));
    const auto config = attachment.GetItemConsumableConfig();
    if (!config) return;
    _consumableIcon->SetOverrideSprite(config->Icon());
    _description->SetLocalizationKey("consumable." + config->Uid() + ".desc");
  }

  Ref<Image> _consumableIcon;
  Ref<TextTarget> _consumableCount;
  Ref<TextTarget> _description;

  STORED(BankTooltipItem, BaseUiElement, _consumableIcon, _consumableCount, _description);
};

// Stands beside the bundle when shown and when the screen changes size, its arrow on the top edge pointing at the
// bundle.
class BankBundleTooltip final : public BaseUiElement<BankBundleTooltipModel> {
  void OnShow() override {
    const auto& model = *Model();
    if (model.CommodityConfig) _commodityIcon->SetOverrideSprite(model.CommodityConfig->Icon());
    _commodityQuantity->SetText(LocalizationUtility::ToTimesString(model.CommodityQuantity));
    std::vector<Ref<BankTooltipItemModel>> lines;
    for (const auto& attachment : model.ItemConsumableAttachments)
      lines.emplace_back(New<BankTooltipItemModel>())->ItemConsumableAttachment = attachment;
    _bankPurchaseItems->SetData(_bankTooltipItemTemplate, lines);
    // Its size is final before it is placed.
    if (Alive(_layoutRoot)) Layout::RebuildImmediate(_layoutRoot->Owner());
    // Brings the canvases up to date as well, so Place measures the new content and not the size
    // from before the list was filled.
    Canvas::ForceUpdateCanvases();
    Place(model.TargetTransform, model.Offset);
    // The target and offset are read from the model at each change, so the tooltip follows the
    // model it has at that time.
    EngineEvents() +=
        PlaceAgainOnScreenChanges(Bind(this, [this] { Place(Model()->TargetTransform, Model()->Offset); }));
  }

  void Place(const Ref<RectTransform>& target, Vector2 offset) const {
    // The bundle's card may be gone by the time the screen changes; the tooltip then stays where
    // it is.
    if (!Alive(target)) return;
    const auto canvas = Canvas::Of(*Owner());
    const auto camera = canvas ? canvas->RootCanvas()->WorldCamera() : nullptr;
    // No placement means that neither the tooltip nor its arrow is moved.
    const auto placement = TooltipUtility::TryGetHorizontalAlignedWorldPosition(GetRect(), target, camera, offset);
    if (!placement) return;
    Owner()->SetPosition(placement->WorldPosition);
    if (!_arrow) return;
    const float tooltipWidth = GetRect()->Size().X;
    // Guards the division below against a tooltip that has not been given a width.
    if (tooltipWidth <= 0) return;
    // The arrow's place as a share of the tooltip's width. With an arrow 20 wide, an offset of 10,
    // a target 80 wide and a tooltip of 200, it is (10 + 10 + 40) / 200 = 0.3. Aligned right, the
    // same distance counts from the other edge, giving 0.7.
    float anchor = (_arrow->Size().X * 0.5f + offset.X + target->Size().X * 0.5f) / tooltipWidth;
    if (placement->Alignment == Align::Right) anchor = 1 - anchor;
    // Both anchors are the same point on the top edge, so the arrow is not stretched, and the zero
    // position below puts it exactly there.
    _arrow->SetAnchors({anchor, 1}, {anchor, 1});
    _arrow->SetAnchoredPosition({0, 0});
  }

  Ref<TextTarget> _commodityQuantity;
  Ref<Image> _commodityIcon;
  Ref<SceneObject> _bankTooltipItemTemplate;
  Ref<ListTarget> _bankPurchaseItems;
  Ref<RectTransform> _layoutRoot;
  Ref<RectTransform> _arrow;

  STORED(BankBundleTooltip, BaseUiElement, _commodityQuantity, _commodityIcon, _bankTooltipItemTemplate,
         _bankPurchaseItems, _layoutRoot, _arrow);
};

REGISTER_STORED(BankTooltipItem);
REGISTER_STORED(BankBundleTooltip);

}  // namespace Tidewell
