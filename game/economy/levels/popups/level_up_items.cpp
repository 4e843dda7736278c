/*
 * Builds the cells of the level-up popup, one kind for rewards and one for unlocks.
 * UnlockedItemModels turns a level's unlocks into cell models, adding a further one where an
 * item's config carries a fake item. As an unlock cell is shown, one of the LookOf overloads
 * reduces its source to an UnlockLook, from which the cell sets its icon, count, label and
 * tooltip. Both kinds of cell drop their tooltip when hidden.
 */
#include "game/economy/levels/popups/level_up_items.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/localization_constants.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/level_unlocks.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/location_items/simple_states/decoration_state.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/images/shown_icon.h"

namespace Tidewell {

namespace {

namespace Masks = Global::Localization::Masks;

// The common form of real and fake unlocks, so that the cell is drawn by one path. An empty
// TitleKey means that the cell gets no tooltip.
struct UnlockLook {
  Ref<Sprite> Icon{};
  std::string TitleKey{};
  std::string DescriptionKey{};
  int Count = 0;
  bool IsNew = false;
};

UnlockLook LookOf(const LevelUpFakeItemTrait& fake) {
  return {fake.Icon(), fake.LocalizationKey(), fake.DescriptionKey(), fake.Count(), fake.IsNew()};
}

// An item that is bought as a decoration is described as one. One that works first and only ends as a decoration,
// as the giant clam that opens five times, says what it does instead of "prettier".
bool StartsAsDecoration(const BaseLocationItemConfig& config) {
  return std::ranges::any_of(config.GetStateConfigs<DecorationStateConfig>(),
                             [&](const auto& state) { return state->StateId() == config.StartStateId(); });
}

// An unlock that is neither a consumable nor a location item keeps only its count and its new
// flag: the icon stays null and the title empty.
UnlockLook LookOf(const Ref<LevelUpUnlockedItemInfo>& unlock) {
  UnlockLook look{.Count = unlock->Count(), .IsNew = unlock->IsNew()};
  const std::string& key = unlock->LocalizationKey();
  if (const auto goods = As<LevelUpUnlockedConsumableInfo>(unlock)) {
    look.Icon = goods->Icon();
    look.TitleKey = Masks::GetKey(Masks::CONSUMABLE_NAME, key);
    look.DescriptionKey = Masks::GetKey(Masks::CONSUMABLE_EARN_DESCRIPTION, key);
  } else if (const auto item = As<LevelUpUnlockedLocationItemInfo>(unlock)) {
    // The key's prefix is tested first and settles the matter alone; the states are looked at just
    // for other keys.
    const bool isDecoration = key.starts_with("dec_") || StartsAsDecoration(*item->GetLocationItemConfig());
    // The icon comes from the shop product trait, so an item without that trait leaves it null.
    if (const auto product = item->GetLocationItemConfig()->TryGetTrait<IShopProductTrait>())
      look.Icon = product->Icon();
    look.TitleKey = Masks::GetKey(Masks::TOWN_ITEM_NAME, key);
    look.DescriptionKey =
        isDecoration ? "decoratiion.tooltip" : Masks::GetKey(Masks::TOWN_ITEM_TOOLTIP_DESCRIPTION, key);
  }
  return look;
}

}  // namespace

// Three unlocks, the second with a fake item, give four models: first, second, fake, third. The
// order matters, as the fake entry belongs to the item before it.
std::vector<Ref<LevelUpUnlockedItemModel>> UnlockedItemModels(const LevelUnlocks& unlocks) {
  std::vector<Ref<LevelUpUnlockedItemModel>> models;
  for (const auto& unlock : unlocks) {
    models.emplace_back(New<LevelUpUnlockedItemModel>())->LevelUpUnlockedItemInfo = unlock;
    // The cast gives null for an unlock that is not a location item, and then no trait is looked
    // for.
    const auto item = As<LevelUpUnlockedLocationItemInfo>(unlock);
    if (const auto fake = item ? item->GetLocationItemConfig()->TryGetTrait<LevelUpFakeItemTrait>() : nullptr)
      models.emplace_back(New<LevelUpUnlockedItemModel>())->FakeItem = fake;
  }
  return models;
}

// Names itself at a tap, as the barn's goods do, until the next tap.
class LevelUpRewardItem final : public BaseUiElement<LevelUpRewardItemModel> {
  void OnShow() override {
    // The reward and its config are used without a null test, so the model must carry a reward
    // that has a config.
    const auto& reward = Model()->ItemConsumableAttachment;
    _consumableCountText->SetText("+" + LocalizationUtility::ToGroupedString(reward->Count()));
    const auto& config = reward->GetItemConsumableConfig();
    ShowIcon(*_consumableImage, config->Icon());
    _tooltip = ShowOnTap<ConsumableTooltipModel>(*this, [&](ConsumableTooltipModel& tooltip) {
      tooltip.Title = Masks::GetKey(Masks::CONSUMABLE_NAME, config->Uid());
      tooltip.Description = Masks::GetKey(Masks::CONSUMABLE_EARN_DESCRIPTION, config->Uid());
    });
  }

  // Ends the tap subscription along with the showing; the next OnShow makes a new one.
  void OnHide() override { _tooltip.Reset(); }

  Ref<Image> _consumableImage;
  Ref<TextTarget> _consumableCountText;
  Subscription _tooltip;

  STORED(LevelUpRewardItem, BaseUiElement, _consumableImage, _consumableCountText);
};

// Explains itself at a tap, as the barn's goods do, until the next tap.
class LevelUpUnlockedItem final : public BaseUiElement<LevelUpUnlockedItemModel> {
  void OnShow() override {
    // The fake item is asked for first, because a model that has one carries no unlock, and the
    // other overload would read through null.
    const UnlockLook look = Model()->FakeItem ? LookOf(*Model()->FakeItem) : LookOf(Model()->LevelUpUnlockedItemInfo);
    ShowIcon(*_iconImage, look.Icon);
    // A look without a title has nothing to name, so such a cell does not answer a tap.
    if (!look.TitleKey.empty()) UpdateTooltipPresenter(look);
    // A count of 0 hides the owner of the text, so the "+0" set on the next line is not seen.
    _countText->Owner()->SetActive(look.Count != 0);
    _countText->SetText("+" + LocalizationUtility::ToGroupedString(look.Count));
    _newLabel->SetActive(look.IsNew && _showNewLabel);
    _newLabel->SetAsLastSibling();
  }

  void OnHide() override { _tooltip.Reset(); }

  // Does the same as a reward cell's tooltip, but with keys worked out beforehand and an offset
  // that the cell's template sets.
  void UpdateTooltipPresenter(const UnlockLook& look) {
    _tooltip = ShowOnTap<ConsumableTooltipModel>(*this, [&](ConsumableTooltipModel& tooltip) {
      tooltip.Title = look.TitleKey;
      tooltip.Description = look.DescriptionKey;
      tooltip.Offset = _tooltipOffset;
    });
  }

  Ref<Image> _iconImage;
  Ref<TextTarget> _countText;
  Ref<SceneObject> _newLabel;
  bool _showNewLabel = false;  // A cell shows the label only where its template asks for it.
  float _tooltipOffset = 0;
  // Lives only while the cell is shown, and so is left out of the stored fields below.
  Subscription _tooltip;

  STORED(LevelUpUnlockedItem, BaseUiElement, _iconImage, _countText, _newLabel, _showNewLabel, _tooltipOffset);
};

REGISTER_STORED(LevelUpRewardItem);
REGISTER_STORED(LevelUpUnlockedItem);

}  // namespace Tidewell
