#pragma once

#include <functional>
#include <string>

#include "base/async/task.h"

namespace Tidewell {

class IBankItem;
class IItemConsumableAttachment;
class IPurchaseSource;
class ItemConsumableConfig;

// The game's way to more of a currency: opens its bank, and buys what the player picks, again and again until the
// test says that enough has been bought (with no test, after the first purchase). Ends as cancelled when the player
// closes the bank.
struct BuyBankCurrencyCommand {
  Task<> Execute(this BuyBankCurrencyCommand self);

  std::string CommodityUid;
  std::function<bool()> BoughtEnoughPredicate;
};

// Buys one pack or bundle of a currency bank: diamonds for real money, anything else with another currency. Then
// grants it, shows it, and announces the change.
struct BuyBankItemCommand {
  Task<> Execute(this BuyBankItemCommand self);

  std::string CommodityUid;
  std::string PriceCurrencyUid;  // What pays for a pack that is not for real money.
  Ref<IBankItem> BankItem;
  float CommodityModifer = 1;
};

// Buys one product of the platform's store, and tells the player when the store fails.
struct BuyProductCommand {
  static constexpr char ALERT_TEXT_KEY[] = "popup.purchase_incomplete.text";
  static constexpr char ALERT_HEADER_KEY[] = "popup.purchase_incomplete.header";

  Task<> Execute(this BuyProductCommand self);

  std::string ProductUid;
  Ref<IPurchaseSource> PurchaseSource;
};

// Sells a consumable such as energy for diamonds in its bank, for as many packs as the player buys there. Ends when
// the bank has closed and every purchase begun in it has ended; as cancelled when nothing was clicked.
struct BuyBankConsumableCommand {
  Task<> Execute(this BuyBankConsumableCommand self);

  Ref<ItemConsumableConfig> ItemConsumableConfig;
};

// Shows what a bank purchase brought, and ends when the player has picked it up.
struct ShowBankBoughtItemPopupCommand {
  Task<> Execute(this ShowBankBoughtItemPopupCommand self);

  std::string CommodityUid;
  Ref<IBankItem> BankItem;
  std::vector<Ref<IItemConsumableAttachment>> Attachments;
};

}  // namespace Tidewell
