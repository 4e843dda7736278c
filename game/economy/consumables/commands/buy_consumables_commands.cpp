/*
 * Sells goods for diamonds and puts the questions that lead to a purchase or a spend. Buying first
 * settles entries of diamonds through the bank, then returns there until the price is covered, and
 * makes the exchange in one add command. The request commands wait for a popup's answer, and the
 * tool request passes the chosen count on to buying. The speed-up charge tries a booster before it
 * falls back to currency.
 */
#include "game/economy/consumables/commands/buy_consumables_commands.h"

#include <algorithm>

#include "game/commerce/bank/commands/bank_commands.h"
#include "game/core/global/global.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/consumables/popups/ask_through.h"
#include "game/economy/consumables/popups/last_consumable_popup_model.h"
#include "game/economy/tools/not_enough_tool_popup.h"
#include "game/location_items/selection/select_item_commands.h"

namespace Tidewell {
Task<> BuyConsumablesCommand::Execute(this BuyConsumablesCommand self) {
  const auto diamond = Global::Config::Consumable::GetDiamondConfig();
  const auto isDiamond = [&](const ConsumableInfo& entry) {
    return entry.ItemConsumableConfig->Uid() == diamond->Uid();
  };

  // A diamond entry asks the player to hold so many: the bank stays open until they do.
  for (auto entry = std::ranges::find_if(self.Consumables, isDiamond); entry != self.Consumables.end();
       entry = std::ranges::find_if(self.Consumables, isDiamond)) {
    // Copied out, since the predicate below needs the number on its own, apart from the list.
    const int required = entry->Count;
    co_await BuyBankCurrencyCommand{
        .CommodityUid = diamond->Uid(),
        .BoughtEnoughPredicate = [uid = diamond->Uid(),
                                  required] { return ConsumableUtility::GetConsumableCount(uid) >= required; }}
        .Execute();
    // Removed once met, so that the entry is neither priced nor granted with the goods. This also
    // lets the search loop end.
    self.Consumables.erase(std::ranges::find_if(self.Consumables, isDiamond));
  }

  // Counted again after each visit of the bank: the player may have bought more, or spent some meanwhile.
  int price = ConsumableUtility::GetDiamondPriceWithInflation(self.Consumables);
  // With 12 diamonds and a price of 30, the nested command asks the bank for a holding of 30, not
  // for 18 more.
  while (ConsumableUtility::GetConsumableCount(diamond->Uid()) < price) {
    co_await BuyConsumablesCommand{.Consumables = {{diamond, price}}, .SourceObjectName = self.SourceObjectName}
        .Execute();
    // The price may have moved during the visit, so the loop tests the new one.
    price = ConsumableUtility::GetDiamondPriceWithInflation(self.Consumables);
  }
  // One write takes the diamonds and gives the goods: a failure, or a game closed, between two would keep the payment.
  std::vector<ConsumableAmount> changes{{diamond, -price}};
  // Two saws for 30 diamonds become the entries diamond -30 and saw 2.
  std::ranges::copy(ToAmounts(self.Consumables), std::back_inserter(changes));
  co_await AddConsumablesCommand{.Consumables = std::move(changes),
                                 .SourceActionName = self.SourceActionName,
                                 .SourceObjectName = self.SourceObjectName}
      .Execute();
}

Task<> RequestBuyConsumableCommand::Execute(this RequestBuyConsumableCommand self) {
  const auto model = New<NotEnoughToolPopupModel>();
  model->ToolConfig = self.Config;
  model->SourceTextKey = self.SourceTextKey;
  // Holds a copy of the command, so the handler does not depend on this coroutine's frame. A click
  // starts the selection without waiting for it, and does not complete BuySource here.
  model->LensClick = [self](const Ref<ItemConsumableConfig>& config) {
    if (self.OnLensClick) self.OnLensClick();
    SelectLocationItemCommand{
        .Consumable = config, .AxialPosition = self.AxialPosition, .ShowPointer = true, .Select = true}
        .Execute()
        .Forget();
  };
  co_await ShowQuestion(model);
  // The count comes from the popup's own source, and nothing is bought before it arrives.
  const int count = co_await model->BuySource.GetTask();
  co_await BuyConsumablesCommand{.Consumables = {{self.Config, count}}, .SourceObjectName = self.SourceObject}
      .Execute();
}

Task<> RequestSpendLastConsumableCommand::Execute(this RequestSpendLastConsumableCommand self) {
  const TaskSource<> answer;
  const auto model = New<LastConsumablePopupModel>();
  model->Config = self.Config;
  model->ConsumableCount = self.Count;
  // The copy completes the same answer that is awaited below.
  model->Confirm = [answer] { answer.Complete(); };
  co_await AskThrough(model, answer);
}

Task<> ChargeSpeedUpCommand::Execute(this ChargeSpeedUpCommand self) {
  // A negative cost is treated as free, so it can never pay currency out.
  const int price = std::max(self.CurrencyCount, 0);
  const bool hasBooster = (co_await GetConsumableBoostersCommand{self.BoosterUid}.Execute()).Has();
  // Asked after the booster lookup, because the wish may have changed during that wait.
  if (hasBooster && price > 0 && self.StillWanted && !self.StillWanted()) throw CancelledError();
  // A free speed-up uses no booster. If the booster could not be spent after all, the charge goes
  // on to the currency.
  if (hasBooster && price > 0 &&
      co_await SpendConsumableBoostersCommand{self.BoosterUid, 1, self.SpendReason}.Execute())
    co_return;

  // StillWanted is handed on, so that the currency path can ask it again after the waits above.
  co_await SpendConsumablesCommand{.ConsumableUid = self.CurrencyUid,
                                   .ConsumableCount = price,
                                   .SpendReason = self.SpendReason,
                                   .SpendObjectName = self.SpendObjectName,
                                   .StillWanted = self.StillWanted}
      .Execute();
}

}  // namespace Tidewell
