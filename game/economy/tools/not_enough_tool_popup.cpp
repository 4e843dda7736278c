/*
 * Offers packs of a missing item for diamonds and hands the chosen count to whoever waits on the
 * model's BuySource. CreateItems builds one model per pack, and its callbacks lead back to the
 * popup: a purchase to Choose, a lens to OnLens. Choose hides the popup before it completes the
 * source, and a popup destroyed without a choice cancels it. Beside the packs, the popup may name
 * what makes the item, once a search has found it.
 */
#include "game/economy/tools/not_enough_tool_popup.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/shop/catalogue/shop_item_yielding.h"
#include "game/core/global/localization_constants.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

REGISTER_STORED(NotEnoughToolItem);
REGISTER_STORED(NotEnoughToolPopup);

namespace {

// Packs 0, 1, 2 and 3 hold 1, 5, 10 and 15 pieces.
int CalculateToolCount(int packIndex) { return packIndex == 0 ? 1 : 5 * packIndex; }

}  // namespace

Task<> NotEnoughToolItem::OnCreateElement() {
  const ItemConsumableConfig& tool = *Model()->ToolConfig;
  _iconImage->SetSprite(tool.Icon());
  _iconImage->SetColor(Color::White());
  _countText->SetText(LocalizationUtility::ToGroupedString(Model()->ToolCount));
  // The price is for the whole pack, not for a single piece.
  _diamondPriceText->SetText(
      LocalizationUtility::ToGroupedString(ConsumableUtility::GetDiamondPriceWithInflation(tool, Model()->ToolCount)));
  _buyButton->OnPressed = Model()->BuyClick;
  CreateTooltipPresenter();
  SetUpLens();
  return BaseUiElement::OnCreateElement();
}

Task<> NotEnoughToolItem::OnDestroyElement() {
  _buyButton->ClearOnPressed();
  _tooltip.Reset();
  return {};
}

void NotEnoughToolItem::CreateTooltipPresenter() {
  _tooltip = ShowOnTap<ConsumableTooltipModel>(*this, [&](ConsumableTooltipModel& tooltip) {
    tooltip.Title = Model()->ToolConfig->GetNameDescriptionKey();
    tooltip.Description = Model()->ToolConfig->GetEarnDescriptionKey();
  });
}

void NotEnoughToolItem::SetUpLens() {
  const ItemConsumableConfig& tool = *Model()->ToolConfig;
  const bool hasSource =
      ConsumableUtility::IsExpeditionConsumableItem(tool) || ConsumableUtility::IsToolConsumableItem(tool);
  // The lens needs both a kind of item that it can lead to and a handler to call, so the click
  // below relies on the button being hidden without one.
  _lensButton->Owner()->SetActive(hasSource && Model()->LensClick);
  EngineEvents() += _lensButton->OnClick.Subscribe(this, [this] { Model()->LensClick(Model()->ToolConfig); });
}

Task<> NotEnoughToolPopup::OnCreateElement() {
  namespace Keys = Global::Localization::Keys;
  CreateItems();
  // A text given by the caller wins; otherwise the title depends on whether the item is a tool.
  _titleText->SetLocalizationKey(!Model()->SourceTextKey.empty() ? Model()->SourceTextKey
                                 : ConsumableUtility::IsToolConsumableItem(*Model()->ToolConfig)
                                     ? Keys::NOT_ENOUGH_RESOURCES_GET_IN_GIFTS_BOAT_TEXT
                                     : Keys::NOT_ENOUGH_RESOURCES_PRODUCE_ALL_TEXT);
  // Not awaited, so the popup does not wait for the shop search before it is created.
  ShowSource().Forget();
  return BaseUiElement::OnCreateElement();
}

// A tool of the barn or a good of an expedition is found by each pack's lens. Anything else is made: the popup tells
// where, by the same searches as the lens, so that "make it yourself" says what makes it. A maker without a name of its
// own is not named.
Task<> NotEnoughToolPopup::ShowSource() {
  if (!_source) co_return;
  // Hidden up front, so that each early return and each search without a result leaves it hidden;
  // only NameSource shows it again.
  _source->SetActive(false);
  const ItemConsumableConfig& tool = *Model()->ToolConfig;
  if (!Model()->LensClick || ConsumableUtility::IsExpeditionConsumableItem(tool) ||
      ConsumableUtility::IsToolConsumableItem(tool))
    co_return;
  const std::string uid = tool.Uid();
  // A maker already on the location is preferred and found without waiting. The shop is searched
  // only when there is none.
  if (const Ref<ILocationItem> maker = FindLocationItemYielding(uid)) co_return NameSource(maker->Uid());
  const CancellationToken token = Token();
  const std::string entry = co_await FindShopItemYielding(uid);
  // The popup may have been closed during the search, so its members are touched only if it is
  // still alive and not cancelled.
  if (!token.IsCancelled() && IsAlive() && !entry.empty()) NameSource(entry);
}

void NotEnoughToolPopup::NameSource(const std::string& itemUid) {
  using namespace Global::Localization;
  const std::string nameKey = Masks::GetKey(Masks::TOWN_ITEM_NAME, itemUid);
  // Getting the key itself back is taken to mean that it has no text, and the source then stays
  // hidden.
  if (LocalizationUtility::Localize(nameKey) == nameKey) return;
  _source->SetActive(true);
  _sourceName->SetLocalizationKey(nameKey);
  EngineEvents() += _sourceButton->OnClick.Subscribe(this, [this] { OnLens(Model()->ToolConfig); });
}

Task<> NotEnoughToolPopup::OnDestroyElement() {
  // Closing without a purchase ends the wait of whoever asked. After a choice the source must be
  // left alone, since Choose still has to complete it.
  if (!_success) Model()->BuySource.Cancel();
  return {};
}

void NotEnoughToolPopup::CreateItems() {
  std::vector<Ref<NotEnoughToolItemModel>> packs;
  for (int index = 0; index < Model()->OffersCount; ++index) {
    const auto pack = New<NotEnoughToolItemModel>();
    pack->ToolConfig = Model()->ToolConfig;
    pack->ToolCount = CalculateToolCount(index);
    // The count is captured by value, so each button keeps the size of its own pack after the loop
    // has moved on.
    pack->BuyClick = Bind(this, [this, count = pack->ToolCount] { return Choose(count); });
    pack->LensClick = Bind(this, &NotEnoughToolPopup::OnLens);
    packs.push_back(pack);
  }
  _notEnoughToolItemsTarget->SetData(_itemTemplate, packs);
}

Task<> NotEnoughToolPopup::Choose(int count) {
  // The first press sets the flag and later ones return at once, so the source is completed only
  // once. It is set before hiding because OnDestroyElement reads it, and would otherwise cancel
  // the purchase.
  if (std::exchange(_success, true)) co_return;
  // Holds the model in a local, since the popup may be gone by the time hiding has finished.
  const Ref<NotEnoughToolPopupModel> model = Model();
  co_await HideElementCommand(model).Execute();
  model->BuySource.Complete(count);
}

void NotEnoughToolPopup::OnLens(Ref<ItemConsumableConfig> tool) {
  if (Model()->LensClick) Model()->LensClick(std::move(tool));
  // Leaving by the lens is not a choice, so _success stays false and the popup's destruction
  // cancels the source.
  Hide();
}

}  // namespace Tidewell
