/*
 * Builds the two reward tooltips of the underwater event, one for all it can pay and one for a
 * single personal goal. Each passes its model's goods through RowsOf and hands the rows with a
 * prefab to a list target, where UnderwaterTooltipItem fills in one row. Each then places itself
 * beside the target that its model gives, at creation and again on screen changes. The texts,
 * images, buttons and lists are tested before use, so a prefab may leave them out.
 */
#include "game/events/underwater/ui/underwater_tooltips.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/localization_constants.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_utility.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

namespace {

// Goods without an item config are dropped here, because the row reads the icon and uid from that
// config without a test. Order and duplicates are kept: of three goods whose second has no config,
// two rows come out, the first and the third. An empty list gives no rows.
std::vector<Ref<UnderwaterTooltipItemModel>> RowsOf(const std::vector<ConsumableInfo>& goods) {
  std::vector<Ref<UnderwaterTooltipItemModel>> rows;
  for (const ConsumableInfo& info : goods) {
    if (!info.ItemConsumableConfig) continue;
    const auto row = New<UnderwaterTooltipItemModel>();
    row->Reward = info;
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

// A good: its picture, how many (none for a count of 0) and what it is.
class UnderwaterTooltipItem final : public BaseUiElement<UnderwaterTooltipItemModel> {
  Task<> OnCreateElement() override {
    const ConsumableInfo& reward = Model()->Reward;
    if (_rewardIcon) _rewardIcon->SetSprite(reward.ItemConsumableConfig->Icon());
    if (_rewardCount) {
      _rewardCount->Owner()->SetActive(reward.Count > 0);
      _rewardCount->SetText(LocalizationUtility::ToTimesString(reward.Count));
    }
    // The key is made from the description mask and the config's uid, so a good's text is found by
    // its uid alone.
    if (_rewardDescription)
      _rewardDescription->SetLocalizationKey(Global::Localization::Masks::GetKey(
          Global::Localization::Masks::CONSUMABLE_DESCRIPTION, reward.ItemConsumableConfig->Uid()));
    // The base call comes last, when the widgets already hold their values.
    return BaseUiElement::OnCreateElement();
  }

  Ref<Image> _rewardIcon;
  Ref<TextTarget> _rewardCount;
  Ref<TextTarget> _rewardDescription;

  STORED(UnderwaterTooltipItem, BaseUiElement, _rewardIcon, _rewardCount, _rewardDescription);
};

// The event's rewards; a tap on it closes it.
class UnderwaterTooltip final : public BaseUiElement<UnderwaterTooltipModel> {
  Task<> OnCreateElement() override {
    if (_pointerClickable) EngineEvents() += _pointerClickable->OnClick.Subscribe(this, &UnderwaterTooltip::Hide);
    if (_listTarget) _listTarget->SetData(_tooltipItemPrefab, RowsOf(Model()->Rewards));
    Place();
    // The place is worked out from the target, so it has to be found anew when the screen changes.
    EngineEvents() += PlaceAgainOnScreenChanges(Bind(this, &UnderwaterTooltip::Place));
    return BaseUiElement::OnCreateElement();
  }

  void Place() const { PlaceBeside(*this, Model()->TargetTransform, Model()->Offset.X); }

  Ref<UnderwaterTooltipItem> _tooltipItemPrefab;
  Ref<ListTarget> _listTarget;
  Ref<Button> _pointerClickable;

  STORED(UnderwaterTooltip, BaseUiElement, _tooltipItemPrefab, _listTarget, _pointerClickable);
};

// A personal goal's goods, with the text that names the goal.
class UnderwaterRewardTooltip final : public BaseUiElement<UnderwaterRewardTooltipModel> {
  Task<> OnCreateElement() override {
    if (_titleText) _titleText->SetLocalizationKey(Model()->Title);
    if (_descriptionText) {
      // Goals count from 0 in the model but from 1 in the text: RewardId 0 gives the tag "1". Both
      // tags go in before the key is set, so they are there when the text is looked up.
      _descriptionText->AddContextTag(LocalizationTag("gift", std::to_string(Model()->RewardId + 1)));
      _descriptionText->AddContextTag(LocalizationTag("points", LocalizationUtility::ToGroupedString(Model()->Points)));
      _descriptionText->SetLocalizationKey("underwater.rewards.personal_text");
    }
    if (_listTarget) _listTarget->SetData(_elementPrefab, RowsOf(Model()->Consumables));
    Place();
    EngineEvents() += PlaceAgainOnScreenChanges(Bind(this, &UnderwaterRewardTooltip::Place));
    return BaseUiElement::OnCreateElement();
  }

  // Passes the Y part of the offset and lets the snap side be chosen automatically, while the
  // event's tooltip passes X and no snap type.
  void Place() const { PlaceBeside(*this, Model()->TargetRectTransform, Model()->Offset.Y, BoundSnapType::Auto); }

  Ref<TextTarget> _titleText;
  Ref<TextTarget> _descriptionText;
  Ref<ListTarget> _listTarget;
  Ref<UnderwaterTooltipItem> _elementPrefab;

  STORED(UnderwaterRewardTooltip, BaseUiElement, _titleText, _descriptionText, _listTarget, _elementPrefab);
};

REGISTER_STORED(UnderwaterTooltipItem);
REGISTER_STORED(UnderwaterTooltip);
REGISTER_STORED(UnderwaterRewardTooltip);

}  // namespace Tidewell
