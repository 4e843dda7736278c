/*
 * Fills the tooltips that show goods, rewards or an item's resource with icons and counts. Each
 * element reads its model once as it is created or shown, builds its cells or icons from it, and
 * writes its captions through text targets. The tooltips of goods and rewards then place
 * themselves beside a target, and do so again when the screen changes.
 */
#include "engine/canvas/graphics/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_view_element.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

// One cell of the goods list. The icon is taken from the config at construction, so
// ItemConsumableConfig must not be null.
struct ConsumablesTooltipItemModel final : BaseUiElementModel {
  explicit ConsumablesTooltipItemModel(const ConsumableInfo& goods)
      : Icon(goods.ItemConsumableConfig->Icon()), Count(goods.Count) {}

  Ref<Sprite> Icon;
  int Count;
};

class ConsumablesTooltipItem final : public BaseUiElement<ConsumablesTooltipItemModel> {
  Task<> OnCreateElement() override {
    _icon->SetSprite(Model()->Icon);
    _textCount->SetText(std::to_string(Model()->Count));  // Ungrouped, unlike the other counts.
    return BaseUiElement::OnCreateElement();
  }

  Ref<Image> _icon;
  Ref<TextTarget> _textCount;

  STORED(ConsumablesTooltipItem, BaseUiElement, _icon, _textCount);
};

// A titled list of goods. The list is filled before placing, since its cells add to the size that
// PlaceBeside measures.
class ConsumablesTooltip final : public BaseUiElement<ConsumablesTooltipModel> {
  Task<> OnCreateElement() override {
    _textTitle->SetLocalizationKey(Model()->TitleKey);
    // Makes one cell model for each entry, in the sense that three goods give three cells, each
    // with its own icon and count.
    const auto toCell = [](const ConsumableInfo& goods) { return New<ConsumablesTooltipItemModel>(goods); };
    _listTarget->SetData(_elementPrefab, GetConverted(Model()->Consumables, toCell));
    Place();
    EngineEvents() += PlaceAgainOnScreenChanges(Bind(this, &ConsumablesTooltip::Place));
    return BaseUiElement::OnCreateElement();
  }

  void Place() const {
    PlaceBeside(*this, Model()->TargetRectTransform, _offset);
    // With ShowArrows off the tail gets a null target in place of the real one.
    PointTailAt(*this, Model()->ShowArrows ? Model()->TargetRectTransform : nullptr, _arrowUp, _arrowDown);
  }

  Ref<TextTarget> _textTitle;
  Ref<SceneObject> _elementPrefab;
  Ref<ListTarget> _listTarget;
  float _offset = 0;
  Ref<SceneObject> _arrowDown;
  Ref<SceneObject> _arrowUp;

  STORED(ConsumablesTooltip, BaseUiElement, _textTitle, _elementPrefab, _listTarget, _offset, _arrowDown, _arrowUp);
};

// A row of reward cells beside a target, built once when the element is created.
class RewardTooltip final : public BaseUiElement<RewardTooltipModel> {
  Task<> OnCreateElement() override {
    // The target can be destroyed before the tooltip is created. It then hides at once, and
    // returns before making cells or listening for screen changes.
    if (!Alive(Model()->TargetTransform)) {
      Log::Warning("[RewardTooltip] TargetTransform destroyed. Element: " + GetTextInfo(this));
      Hide();
      return {};
    }
    // Only configs that are an IItemConfig get a cell: of two entries, one an item and one not, a
    // single cell appears.
    for (const auto& [config, count] : Model()->Consumables)
      if (const auto item = As<IItemConfig>(config)) AddCell(New<ItemAttachment>(item, count));
    // Comes after the cells, whose number sets the size of the tooltip.
    Place();
    EngineEvents() += PlaceAgainOnScreenChanges(Bind(this, &RewardTooltip::Place));
    return {};
  }

  void Place() const { PlaceBeside(*this, Model()->TargetTransform, _offset, Model()->BoundSnapType); }

  // A cell names its reward from a press to its release, as the rewards of the popups do.
  void AddCell(const Ref<IItemAttachment>& reward) {
    const auto cell = Instantiate(_attachmentElement, _parent);
    cell->SetModel(New<AttachmentViewElementModel>());
    cell->Model()->ItemAttachment = reward;
    // Registered last, when the cell already has its model and its reward.
    RegisterElement(cell, _parent);
  }

  Ref<SceneObject> _parent;
  Ref<AttachmentViewElement> _attachmentElement;
  float _offset = 0;

  STORED(RewardTooltip, BaseUiElement, _parent, _attachmentElement, _offset);
};

// Shows an item's name, its remaining resource and the icons of what it yields. It does not place
// itself.
class ItemResourceTooltip final : public BaseUiElement<ItemResourceTooltipModel> {
  void OnShow() override {
    _consumableNameText->SetLocalizationKey(Model()->TitleLocalizationKey);
    // The tag goes in before the key, so that the text of the new key is first looked up with its
    // count present. Resource is called here once, and the number stays as it was at that moment.
    _consumableCountText->AddContextTag({"count", LocalizationUtility::ToGroupedString(Model()->Resource())});
    _consumableCountText->SetLocalizationKey("items.durability_item");
    for (const auto& sprite : Model()->ConsumableIcons) {
      // Null sprites are passed over, so a list of two sprites and a null gives two icons.
      if (!sprite) continue;
      const auto icon = Instantiate(_iconTemplate, _iconContainer);
      icon->SetSprite(sprite);
      // A copy of an inactive template starts inactive, so each one is switched on by itself.
      icon->Owner()->SetActive(true);
    }
  }

  Ref<TextTarget> _consumableNameText;
  Ref<TextTarget> _consumableCountText;
  Ref<Image> _iconTemplate;
  Ref<SceneObject> _iconContainer;

  STORED(ItemResourceTooltip, BaseUiElement, _consumableNameText, _consumableCountText, _iconTemplate, _iconContainer);
};

REGISTER_STORED(ConsumablesTooltipItem);
REGISTER_STORED(ConsumablesTooltip);
REGISTER_STORED(RewardTooltip);
REGISTER_STORED(ItemResourceTooltip);

}  // namespace Tidewell
