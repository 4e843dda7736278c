/*
 * Buys one bank item in a fixed order: work out the goods, take payment, record the goods as owed,
 * show them, then pay them out. Diamonds go through the store with a journal record around the
 * payment, while other commodities are paid for by spending a currency. The id returned by
 * PayForRealMoney ties the later state write and the final GiveUp to that record. A payment that
 * throws ends the command before anything is granted.
 */
#include <optional>
#include <string>

#include "base/async/scope_guard.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/commerce/bank/configs/bank_items_config.h"
#include "game/commerce/bank/provider/i_bank_provider.h"
#include "game/commerce/store/i_purchase_restore_service.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/levels/level_commands.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/network/network_service.h"
#include "game/profile/player/add_level_up_rewards_command.h"
#include "game/profile/state/state_write_blocker.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/consumable_config_commands.h"

namespace Tidewell {
namespace {

// A bundle's extras come first, its currency last.
std::vector<Ref<IItemConsumableAttachment>> GoodsOf(const BuyBankItemCommand& command,
                                                    const Ref<ItemConsumableConfig>& commodity) {
  std::vector<Ref<IItemConsumableAttachment>> attachments;
  // A plain pack, or a bundle without a container, brings its currency alone. Attachments that are
  // not consumables are left out of the goods.
  if (const auto bundle = As<IBankBundle>(command.BankItem); bundle && bundle->AdditionalItemAttachmentContainer())
    for (const auto& attachment : bundle->AdditionalItemAttachmentContainer()->GetAttachments())
      if (const auto goods = As<IItemConsumableAttachment>(attachment)) attachments.push_back(goods);
  // BuyBankCurrencyCommand uses the same helper, quantity and modifier for the amount it
  // announces; change both together, or the messages will differ from what is granted.
  const int quantity = BankCommodityModifierHelper::GetModifiedQuantityWithRounding(
      command.BankItem->Quantity(), command.CommodityModifer, commodity->Uid());
  attachments.push_back(New<ItemConsumableAttachment>(commodity, quantity));
  return attachments;
}

// Answers the id of the purchase, whose record the grant marks.
Task<std::string> PayForRealMoney(BuyBankItemCommand self, std::vector<ConsumableAmount> goods,
                                  std::string sourceAction) {
  const auto journal = Session::Service::Get<IPurchaseRestoreService>();
  // The record is made before the store is asked, so the goods and their source are already noted
  // while the payment runs.
  const std::string purchaseId = co_await journal->CreateConsumablesRecord(self.BankItem->PriceCurrencyUid(), goods,
                                                                           sourceAction, self.BankItem->Uid());
  std::exception_ptr failure;
  try {
    co_await BuyProductCommand{.ProductUid = self.BankItem->PriceCurrencyUid(), .PurchaseSource = self.BankItem}
        .Execute();
  } catch (...) {
    failure = std::current_exception();
  }
  // Any exception from the store, cancellation included, clears the record before it reaches the
  // caller. SetVerified is therefore reached only when the purchase has returned normally.
  if (failure) {
    journal->Clear(purchaseId);
    std::rethrow_exception(failure);
  }
  journal->SetVerified(purchaseId);
  co_return purchaseId;
}

}  // namespace

Task<> BuyBankItemCommand::Execute(this BuyBankItemCommand self) {
  const auto diamond = Global::Config::Consumable::GetDiamondConfig();
  const auto commodity = co_await LoadConsumableConfigCommand<ItemConsumableConfig>(self.CommodityUid).Execute();
  // This also decides what the price uid means: for diamonds the item's own PriceCurrencyUid() is
  // the store product to buy, while otherwise self.PriceCurrencyUid names the consumable to spend.
  const bool forRealMoney = self.CommodityUid == diamond->Uid();
  const auto bundle = As<IBankBundle>(self.BankItem);
  const std::string sourceAction = bundle && bundle->IsStarterPack() ? "starting_pack" : "bank";

  const auto attachments = GoodsOf(self, commodity);
  // One list feeds the journal, the owed rewards and the payout, so the three agree. The payout
  // moves from it, so it must not be read after that.
  std::vector<ConsumableAmount> goods = ToAmounts(attachments);

  std::optional<std::string> purchaseId;
  const auto journal = Session::Service::TryGet<IPurchaseRestoreService>();
  // Runs on every exit, normal return included, and does nothing until a real-money payment has
  // returned its id. It captures `purchaseId` by reference, so it has to be declared after it and
  // be destroyed first.
  const ScopeGuard givenUp([journal, &purchaseId] {
    if (purchaseId) journal->GiveUp(*purchaseId);
  });
  if (forRealMoney)
    purchaseId = co_await PayForRealMoney(self, goods, sourceAction);
  else
    co_await SpendConsumablesCommand{.ConsumableUid = self.PriceCurrencyUid,
                                     .ConsumableCount = self.BankItem->Price(),
                                     .SpendReason = "bank",
                                     .SpendObjectName = self.BankItem->Uid(),
                                     .DisablePopup = true,
                                     .BreakAfterBankPurchase = true}
        .Execute();

  {
    // The goods, owed until their box is picked up, and the journal's mark go to the server in one write: a session
    // that ends on the box leaves them to the next start's list of what is still the player's.
    const HeldStateWrites writes("BuyBankItemCommand");
    // Goods of 100 diamonds and 0 energy leave a single owed entry, the diamonds.
    ConsumableCounts owed;
    for (const ConsumableAmount& amount : goods)
      if (amount.Config && amount.Count > 0) owed.push_back({amount.Config->Uid(), amount.Count});
    co_await AddLevelUpRewardsCommand(std::move(owed), PurchaseSource).Execute();
    if (purchaseId) co_await journal->WriteToState(*purchaseId);
  }
  // Has to stay after the block, whose end releases the held writes; flushed earlier, they would
  // not be part of what is sent.
  Session::Service::Get<INetworkService>()->FlushNetworkData();
  const CancellationToken session = Session::Token();

  if (self.BankItem->BuyAudioClip().IsSet())
    PlayEffectCommand{.Clip = self.BankItem->BuyAudioClip()}.Execute().Forget();
  const bool shown = co_await SafeAwait(
      ShowBankBoughtItemPopupCommand{
          .CommodityUid = self.CommodityUid, .BankItem = self.BankItem, .Attachments = attachments}
          .Execute(),
      session);
  // The goods stay owed here: they are neither paid out nor announced by this run.
  if (!shown) co_return;
  // The box flies them to their counters.
  const ConsumableChanges changes = co_await PayOwedRewards({.Consumables = std::move(goods),
                                                             .SourceActionName = sourceAction,
                                                             .SourceObjectName = self.BankItem->Uid(),
                                                             .Silent = true},
                                                            PurchaseSource);
  if (!changes.empty()) Message::Other::UpdateConsumables::Publish(changes, ConsumableChangeReason{});
}

}  // namespace Tidewell
