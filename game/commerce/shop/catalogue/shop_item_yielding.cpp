/*
 * Searches the shop's tabs for an entry whose map item has an attachment that gives a certain
 * consumable. The walk keeps one best entry and loads item configs one at a time, so the answer
 * may take several loads. An entry that could not beat the best is passed over before its config
 * is loaded.
 */
#include "game/commerce/shop/catalogue/shop_item_yielding.h"

#include <algorithm>

#include "game/commerce/shop/catalogue/shop_items_module.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/traits/consumable_traits.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {
namespace {

// A config without the trait yields nothing; an empty attachment, or one without a consumable
// config, is skipped.
bool Yields(const BaseLocationItemConfig& config, const std::string& consumableUid) {
  const auto trait = config.TryGetTrait<IConsumablesAttachmentTrait>();
  return trait && std::ranges::any_of(trait->Attachments(), [&](const Ref<IItemConsumableAttachment>& attachment) {
           const auto consumable = attachment ? attachment->GetItemConsumableConfig() : nullptr;
           return consumable && consumable->Uid() == consumableUid;
         });
}

}  // namespace

Task<std::string> FindShopItemYielding(std::string consumableUid) {
  const auto items = Session::Provider::TryGet<ILocationItemsProvider>();
  const auto shop = items ? items->TryGetModule<IShopItemsModule>() : nullptr;
  if (!shop) co_return {};
  // The tabs have no entries until the module is initialized.
  co_await shop->Initialize();

  // Whether the entry would lead the player sooner than the best so far, an entry offered now counting as offered at
  // the player's level.
  Ref<IShopItemInfo> best;
  // At level 5 an entry unlocking at 3 counts as 5 and beats a best of 8. Once it is the best, one
  // unlocking at 1 also counts as 5, which is not below 3, so the earlier entry stays.
  const auto isSooner = [&](const IShopItemInfo& entry) {
    return !best || std::max(shop->Level(), entry.UnlockLevel()) < best->UnlockLevel();
  };
  for (const auto& tab : shop->ShopTabInfos())
    for (const Ref<IShopItemInfo>& entry : tab->GetShopItemInfos()) {
      if (!entry || !isSooner(*entry)) continue;
      const auto config =
          co_await TryLoad<BaseLocationItemConfig>(entry->GetShopItemView().LocationItemConfigReference());
      if (config && Yields(*config, consumableUid)) best = entry;
    }
  co_return best ? best->ShopItemUid() : std::string();
}

}  // namespace Tidewell
