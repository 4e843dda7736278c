#pragma once

#include <functional>
#include <optional>

#include "base/async/task_source.h"
#include "base/math/vector.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class BankConsumableOffer;
class ConsumableTradingInfo;
class IBankBundle;
class IBankItem;
class IBattlePassBankItem;
class IItemConsumableAttachment;
class ItemConsumableConfig;

// A pack that the player picked in a currency bank, and the currency that pays for it.
struct BankPick {
  Ref<IBankItem> Item;
  std::string PriceCurrencyUid;
};

// The currency bank. It buys nothing itself: a pick completes `BuyItemSource`, and closing the popup without one
// cancels it.
struct OfferBankPopupModel final : BaseUiElementModel {
  Ref<ItemConsumableConfig> CommodityConfig;
  Ref<ItemConsumableConfig> DefaultPriceCurrencyConfig;
  std::string TitleLocalizationKey;
  bool ShowItemsExpanded = false;  // Set by the popup when the player asks for more.
  float CommodityModifier = 1;
  std::vector<Ref<IBankItem>> BankConsumableItems;
  std::vector<Ref<IBankBundle>> BankConsumableBundles;
  std::vector<Ref<IBattlePassBankItem>> BattlePassBankItems;
  std::vector<Ref<IBankBundle>> SeenBundles;
  std::optional<TaskSource<BankPick>> BuyItemSource;
};

// The bank of a consumable sold for diamonds: a click hands the pack, its price and the effect to play once it has
// been granted to the opener.
struct BankPopupModel final : BaseUiElementModel {
  bool SpecialOffer = false;
  Ref<Tidewell::ConsumableTradingInfo> ConsumableTradingInfo;
  std::function<void(ConsumableInfo, int price, std::function<void()> onComplete)> OnBuyClick;
};

// What a plain pack brought, until the player picks it up with a tap.
struct BankBoughtItemPopupModel final : BaseUiElementModel {
  std::string CommodityUid;
  std::vector<Ref<IItemConsumableAttachment>> PurchaseAttachments;
  std::optional<TaskSource<>> PickUpPurchaseSource;
  Ref<IBankItem> BankItem;
};

}  // namespace Tidewell
