/*
 * Carries bank events as plain data. BuyBankCurrencyCommand publishes BuyClick before it pays for
 * a pick and BuyComplete once the attempt has succeeded or failed; the purchase of a consumable
 * pack reports its end through BuyComplete too.
 */
#pragma once

#include <string>
#include <vector>

#include "game/commerce/bank/bank_buy_result.h"
#include "game/commerce/bank/purchase_container.h"
#include "game/core/bus/base_message.h"

namespace Tidewell {
class IBankBundle;
}  // namespace Tidewell

// Purchases, and which of the bank's bundles are new.
namespace Tidewell::Message::Bank {

struct UpdateItemsNovelty : BaseMessage<UpdateItemsNovelty> {
  std::string ConsumableUid;
  std::vector<Ref<IBankBundle>> Bundles;
};
struct ItemsNoveltyUpdated : BaseMessage<ItemsNoveltyUpdated> {
  std::string ConsumableUid;
  int NewElementCount = 0;
};
// Failures arrive here as well, so a listener has to check Result.Success before it counts Amount
// as received.
struct BuyComplete : BaseMessage<BuyComplete> {
  BankBuyResult Result;
};
struct StorePurchase : BaseMessage<StorePurchase> {
  PurchaseContainer Data;
};
struct Closed : BaseMessage<Closed> {};

namespace Interactions {
struct BuyClick : BaseMessage<BuyClick> {
  std::string ConsumableUid;
  std::string ProductId;
  int Amount = 0;
};
struct SwitchUi : BaseMessage<SwitchUi> {
  bool Show = false;
  std::string ConsumableUid;
};
}  // namespace Interactions

}  // namespace Tidewell::Message::Bank
