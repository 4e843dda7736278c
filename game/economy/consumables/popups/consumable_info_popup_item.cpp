/*
 * Fills one row of a price: icon, count, mark, the name of a source and a tooltip. OnShow compares
 * what the player holds with what is required, and that one comparison drives the colour, the mark
 * and the search for a source. The source and the tooltip come from tasks that nobody awaits, so
 * each must check after its wait that the row is still shown. Taps on the lens and on the source's
 * name both end in OnLens.
 */
#include "game/economy/consumables/popups/consumable_info_popup_item.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/shop/catalogue/shop_item_yielding.h"
#include "game/core/global/localization_constants.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"

namespace Tidewell {

void ConsumableInfoPopupItem::OnShow() {
  const ConsumableInfo& item = Model()->Item;
  const int held = ConsumableUtility::GetConsumableCount(item.ItemConsumableConfig->Uid());
  _image->SetSprite(item.ItemConsumableConfig->Icon());
  ShowCount(held, held < item.Count);
  // Holding exactly the required count is enough: 5 of 5 is not lacking, 4 of 5 is.
  ShowMark(held < item.Count);
  _isShown = true;
  // Must come before ShowSource, which remembers this number to recognise its own showing.
  ++_shows;
  ShowSource(held < item.Count).Forget();

  CreateTooltipPresenter().Forget();
  EngineEvents() += _lensButton->OnClick.Subscribe(this, &ConsumableInfoPopupItem::OnLens);
}

void ConsumableInfoPopupItem::OnHide() {
  _isShown = false;
  _tooltip.Reset();
}

void ConsumableInfoPopupItem::ShowCount(int held, bool isLacking) const {
  const int required = Model()->Item.Count;
  // Without the current amount there is nothing to compare on screen, so the text's material is
  // left as it is.
  if (!Model()->ShowCurrentAmount) return _count->SetText(LocalizationUtility::ToGroupedString(required));
  _count->SetMaterial(isLacking ? _materialRed : _materialDefault);
  _count->SetText(LocalizationUtility::ToGroupedFraction(held, required));
}

void ConsumableInfoPopupItem::ShowMark(bool isLacking) const {
  _lenseImage->SetSprite(isLacking ? _lenseSprite : _doneSprite);
  // The tick takes no taps; the lens sprite does.
  _lenseImage->SetRaycastTarget(isLacking);

  const ItemConsumableConfig& config = *Model()->Item.ItemConsumableConfig;
  if (isLacking)
    _lense->SetActive(ConsumableUtility::IsExpeditionConsumableItem(config) ||
                      ConsumableUtility::IsToolConsumableItem(config));
}

// The same searches as the lens's, so the name is that of the kind of item the tap leads to. An item without a name of
// its own, as a bottle washed up on the beach, is not named.
Task<> ConsumableInfoPopupItem::ShowSource(bool isLacking) {
  if (!_source) co_return;
  // Hidden first, so that a name from an earlier showing does not stay while the search runs or
  // when it finds nothing.
  _source->SetActive(false);
  if (!isLacking || !Model()->LensClicked) co_return;
  const std::string uid = Model()->Item.ItemConsumableConfig->Uid();
  if (const Ref<ILocationItem> source = FindLocationItemYielding(uid, Model()->LensFrom)) {
    NameSource(source->Uid());
    co_return;
  }
  // If the row is hidden and shown again during the search, _isShown is true once more, but _shows
  // has gone from, say, 1 to 2, and the late result is dropped.
  const int show = _shows;
  const std::string entry = co_await FindShopItemYielding(uid);
  if (_isShown && show == _shows && IsAlive() && !entry.empty()) NameSource(entry);
}

void ConsumableInfoPopupItem::NameSource(const std::string& itemUid) {
  using namespace Global::Localization;
  const std::string nameKey = Masks::GetKey(Masks::TOWN_ITEM_NAME, itemUid);
  // Getting the key itself back means that there is no text for it.
  if (LocalizationUtility::Localize(nameKey) == nameKey) return;
  _source->SetActive(true);
  _sourceName->SetLocalizationKey(nameKey);
  EngineEvents() += _sourceButton->OnClick.Subscribe(this, &ConsumableInfoPopupItem::OnLens);
}

Task<> ConsumableInfoPopupItem::CreateTooltipPresenter() {
  const auto config = Model()->Item.ItemConsumableConfig;
  const auto contract = co_await TryLoadContractConfigCommand<ContractConfig>(config->Uid()).Execute();
  // OnHide has already reset _tooltip if the row was hidden during the load, so a tooltip made now
  // would outlast that reset.
  if (!_isShown || !IsAlive()) co_return;

  _tooltip = ShowOnTap<ContractPierTooltipModel>(*this, [&](ContractPierTooltipModel& tooltip) {
    tooltip.TitleKey = config->GetNameDescriptionKey();
    tooltip.DescriptionKey = config->GetEarnDescriptionKey();
    if (contract && !ConsumableUtility::IsExpeditionConsumableItem(*config)) tooltip.Duration = contract->Duration();
  });
}

void ConsumableInfoPopupItem::OnLens() {
  // The local reference keeps the model alive through LensClicked, which may hide the popup around
  // this row.
  const auto model = Model();
  Message::Other::ConsumableLens::Publish(model->Item.ItemConsumableConfig);
  if (model->LensClicked) model->LensClicked(model->Item.ItemConsumableConfig);
}

REGISTER_STORED(ConsumableInfoPopupItem);

}  // namespace Tidewell
