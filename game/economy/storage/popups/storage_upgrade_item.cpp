/*
 * Shows one material of an upgrade with the amount held against the amount needed, and a way to
 * get the rest. On show the count decides between two looks: short, with a diamond price and
 * perhaps a lens, or complete, with a done mark. Buying goes through the model to the owner of the
 * cell, which pays and then calls back to switch the look.
 */
#include "game/economy/storage/popups/storage_upgrade_item.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"

namespace Tidewell {

REGISTER_STORED(StorageUpgradeItem);

void StorageUpgradeItem::OnShow() {
  const auto goods = Model()->ConsumablePriceInfo.ItemConsumableConfig;
  _iconImage->SetOverrideSprite(goods->Icon());
  ShowShortage(UpdateCountText());
  CreateTooltipPresenter();

  _buyButton->OnPressed = Bind(this, &StorageUpgradeItem::OnBuyClick);
  EngineEvents() += Message::Other::UpdateConsumables::Subscribe(this, &StorageUpgradeItem::UpdateCountText);
  EngineEvents() += _lensButton->OnClick.Subscribe(this, [this, goods] {
    // The handler may be empty, and calling an empty std::function throws. The local copy keeps it
    // alive while it runs, even if it closes the popup.
    if (const auto onLens = Model()->LensClicked) onLens(goods);
  });
}

void StorageUpgradeItem::OnHide() {
  _buyButton->ClearOnPressed();
  _tooltip.Reset();
}

bool StorageUpgradeItem::UpdateCountText() const {
  const ConsumableInfo& price = Model()->ConsumablePriceInfo;
  const int have = ConsumableUtility::GetConsumableCount(price.ItemConsumableConfig->Uid());
  // Red only while short: 3 held of 10 is red and answers true, 10 of 10 is white and answers
  // false.
  _consumableCountText->SetMaterial(have < price.Count ? _redColorFontMaterial : _whiteColorFontMaterial);
  _consumableCountText->SetText(LocalizationUtility::ToGroupedFraction(have, price.Count));
  return have < price.Count;
}

void StorageUpgradeItem::ShowShortage(bool isShort) const {
  _diamondBuyingHolder->SetActive(isShort);
  if (isShort) _diamondPriceText->SetText(LocalizationUtility::ToGroupedString(Model()->GetTotalDiamondCost()));
  // A complete material shows the image in any case, as a done mark that takes no taps. A short
  // one shows the lens, and lets it be tapped, provided a handler exists.
  _lensImage->Owner()->SetActive(!isShort || Model()->LensClicked);
  _lensImage->SetSprite(isShort ? _lensSprite : _doneSprite);
  _lensImage->SetRaycastTarget(isShort);
}

void StorageUpgradeItem::CreateTooltipPresenter() {
  const auto goods = Model()->ConsumablePriceInfo.ItemConsumableConfig;
  _tooltip = ShowOnTap<ConsumableTooltipModel>(*this, [&](ConsumableTooltipModel& tooltip) {
    tooltip.Title = goods->GetNameDescriptionKey();
    tooltip.Description = goods->GetEarnDescriptionKey();
  });
}

void StorageUpgradeItem::OnBuyClick() {
  Model()->BuyClick(Bind(this, [this] {
    // The payment is asynchronous, so the cell may be gone when it succeeds.
    if (IsAlive()) ShowShortage(false);
  }));
}

}  // namespace Tidewell
