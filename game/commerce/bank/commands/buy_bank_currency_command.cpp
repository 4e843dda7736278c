#include "base/async/scope_guard.h"
#include "base/async/task_source.h"
#include "base/async/when.h"
#include "game/commerce/bank/bank_messages.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/commerce/bank/configs/bank_items_config.h"
#include "game/commerce/bank/popups/bank_popup_models.h"
#include "game/commerce/bank/provider/i_bank_provider.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/narrative/nodes/condition_checks.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/loading/waiting_popups.h"

namespace Tidewell {
namespace {

template <class Item>
Task<std::vector<Ref<Item>>> OnDisplay(std::vector<Ref<Item>> items) {
  std::vector<Ref<Item>> shown;
  for (const auto& item : items) {
    const auto check = co_await ConditionExtensions::CheckAll(item->DisplayingConditions(), true);
    if (!check || check->Result) shown.push_back(item);
  }
  co_return shown;
}

BankBuyResult Outcome(const BuyBankCurrencyCommand& command, const BankPick& pick, int amount,
                      const std::exception_ptr& failure) {
  return {.ConsumableUid = command.CommodityUid,
          .ProductId = pick.Item->Uid(),
          .Amount = amount,
          .Success = !failure,
          .Reason = failure ? MessageOf(failure) : std::string()};
}

// The bank is one popup, which takes the picks of one command: a command that needs it while another's is open waits
// until that one has its pick or is closed. A bank opened while another command buys its pick (diamonds for a coin
// pack) is not held up.
class BankTurns {
public:
  static Task<> WaitForTurn(TaskSource<> turnEnded) {
    const Task<> before = std::exchange(Last(), turnEnded.GetTask());
    // One cut off with an ended session is over too.
    co_await WasCancelled(before);
  }

private:
  static Task<>& Last() {
    static Task<> last;
    return last;
  }
};

// One visit of the bank: shows it, and buys what the player picks. True when enough has been bought.
Task<bool> RunBankCycle(BuyBankCurrencyCommand self, Ref<IBankProvider> bank, std::shared_ptr<bool> expanded,
                        CancellationToken session) {
  // A purchase cut off by a reload ends the bank with its session.
  if (session.IsCancelled()) throw CancelledError();
  const auto info = bank->GetCurrencyItemsInfo(self.CommodityUid);
  if (!info) throw NotFoundError("No bank sells " + self.CommodityUid);
  const float modifier = bank->GetCommodityModifier(self.CommodityUid);

  const auto model = New<OfferBankPopupModel>();
  model->BattlePassBankItems = bank->GetBattlePassItems();
  model->BankConsumableBundles = co_await OnDisplay(info->BankBundles());
  model->BankConsumableItems = co_await OnDisplay(info->BankItems());
  model->CommodityConfig = co_await LoadConsumableConfigCommand<ItemConsumableConfig>(self.CommodityUid).Execute();
  model->DefaultPriceCurrencyConfig =
      co_await LoadConsumableConfigCommand<ItemConsumableConfig>(info->DefaultPriceCurrencyUid()).Execute();
  model->TitleLocalizationKey = info->TitleLocalizationKey();
  model->CommodityModifier = modifier;
  model->ShowItemsExpanded = *expanded || bank->ShowItemsExpanded();
  const TaskSource<BankPick> picked;
  model->BuyItemSource = picked;

  const TaskSource<> turnEnded;
  BankPick pick;
  {
    const ScopeGuard endTurn([turnEnded] { turnEnded.Complete(); });
    co_await BankTurns::WaitForTurn(turnEnded);
    // The turn before may have ended with the session, which leaves no interface to show the bank in.
    if (session.IsCancelled()) throw CancelledError();
    const auto shown = co_await ShowElementCommand(model, true, info->BankViewReference()).Execute();
    // A bank whose view cannot be made has nobody to pick or to close it: it counts as closed.
    if (!shown || shown->Model() != model || !shown->IsValidState()) throw CancelledError();
    pick = co_await picked.GetTask();
    co_await HideElementCommand(model).Execute();
  }
  // A hide ends even when the session does, and the pick is then bought in no session.
  if (session.IsCancelled()) throw CancelledError();

  // Stands in for the bank while the pick is bought.
  const auto waiting = New<EmptyPopupModel>();
  co_await ShowElementCommand(waiting, true).Execute();
  bool isEnough = false;
  std::exception_ptr escaped;
  try {
    *expanded = model->ShowItemsExpanded;
    const int amount = BankCommodityModifierHelper::GetModifiedQuantityWithRounding(pick.Item->Quantity(), modifier,
                                                                                    self.CommodityUid);
    Message::Bank::Interactions::BuyClick::Publish(self.CommodityUid, pick.Item->Uid(), amount);

    std::exception_ptr failure;
    try {
      co_await BuyBankItemCommand{.CommodityUid = self.CommodityUid,
                                  .PriceCurrencyUid = pick.PriceCurrencyUid,
                                  .BankItem = pick.Item,
                                  .CommodityModifer = modifier}
          .Execute();
    } catch (...) {
      failure = std::current_exception();
    }
    Message::Bank::BuyComplete::Publish(Outcome(self, pick, amount, failure));
    isEnough = !failure && (!self.BoughtEnoughPredicate || self.BoughtEnoughPredicate());
  } catch (...) {
    escaped = std::current_exception();
  }
  if (!session.IsCancelled()) co_await HideElementCommand(waiting).Execute();
  if (escaped) std::rethrow_exception(escaped);
  co_return isEnough;
}

}  // namespace

Task<> BuyBankCurrencyCommand::Execute(this BuyBankCurrencyCommand self) {
  try {
    const bool isCurrency = self.CommodityUid == Global::Config::Consumable::GetDiamondConfig()->Uid() ||
                            self.CommodityUid == Global::Config::Consumable::GetCoinConfig()->Uid();
    if (!isCurrency) throw Error("Consumable item is not currency! Consumable Uid: " + self.CommodityUid);

    const CancellationToken session = Session::Token();
    const auto expanded = std::make_shared<bool>(false);
    // Each visit asks for the bank afresh: a trip between two visits (the first one's store failing meanwhile)
    // releases the town's bank with the town, and its lists with it.
    for (bool first = true;; first = false) {
      if (!first && !Session::Provider::TryGet<IBankProvider>()) throw CancelledError();
      const auto bank = co_await Session::Provider::RunAndGet<IBankProvider>();
      if (co_await RunBankCycle(self, bank, expanded, session)) break;
    }
  } catch (const CancelledError&) {
    Log::Info("BuyBankCurrencyCommand operation cancelled");
    throw;
  }
}

}  // namespace Tidewell
