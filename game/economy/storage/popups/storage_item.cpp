/*
 * Shows one kind of goods in the storage popup: its count at once, its icon and tap tooltip after
 * the config has loaded. What a tap opens depends on whether a market is there and the model
 * allows a sale. Hiding the cell cancels the load and drops the tooltip, so a later show starts
 * afresh.
 */
#include "game/economy/storage/popups/storage_item.h"

#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/market/i_new_market_provider.h"
#include "game/commerce/market/market_tooltip.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/storage/popups/storage_tooltip.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_gestures.h"

namespace Tidewell {

REGISTER_STORED(StorageItem);

void StorageItem::OnShow() {
  _countText->SetText(LocalizationUtility::ToGroupedString(Model()->Consumable.Count));
  ShowConsumable().Forget();
}

void StorageItem::OnHide() {
  // Stops a load still under way from putting a tooltip on a hidden cell; the renewed source gives
  // the next OnShow a usable token.
  _loading.CancelAndRenew();
  _tooltip.Reset();
}

Task<> StorageItem::ShowConsumable() {
  const auto load = LoadConsumableConfigCommand<ItemConsumableConfig>(Model()->Consumable.Uid).Execute();
  const auto config = co_await load.WithToken(_loading.Token());
  _iconImage->SetOverrideSprite(config->Icon());

  // Both conditions are needed: without a market provider even goods marked CanSale get the
  // tooltip that explains their origin.
  if (const auto market = Session::Provider::TryGet<INewMarketProvider>(); market && Model()->CanSale) {
    const auto offer = TooltipBeside<NewMarketTooltipModel>(*this, [&](NewMarketTooltipModel& sale) {
      sale.ConsumableConfig = config;
      sale.MarketProvider = market;
      sale.InteractionType = UIInteractionType::PointerClick;
    });
    _tooltip = ShowOnTap(offer, *this);
    co_return;
  }
  const auto tooltip = TooltipBeside<StorageTooltipModel>(*this, [&](StorageTooltipModel& about) {
    about.Title = config->GetNameDescriptionKey();
    about.Description = config->GetEarnDescriptionKey();
    about.Uid = config->Uid();
  });
  _tooltip = ShowOnTap(tooltip, *this);
}

}  // namespace Tidewell
