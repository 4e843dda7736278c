#include "game/economy/consumables/commands/buy_consumables_commands.h"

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
namespace {

void RequireDiamonds(int count) {
  const std::string& diamond = Global::Config::Consumable::GetDiamondConfig()->Uid();
  if (ConsumableUtility::GetConsumableCount(diamond) < count) throw CancelledError();
}

}  // namespace

Task<> BuyConsumablesCommand::Execute(this BuyConsumablesCommand self) {
  const auto diamond = Global::Config::Consumable::GetDiamondConfig();
  std::vector<ConsumableInfo> goods;
  for (const ConsumableInfo& entry : self.Consumables) {
    if (entry.ItemConsumableConfig->Uid() == diamond->Uid())
      RequireDiamonds(entry.Count);
    else
      goods.push_back(entry);
  }

  const int price = ConsumableUtility::GetDiamondPriceWithInflation(goods);
  RequireDiamonds(price);
  AddConsumablesCommand change{.Consumables = {{diamond, -price}},
                               .SourceActionName = self.SourceActionName,
                               .SourceObjectName = self.SourceObjectName};
  co_await change.Execute();
  change.Consumables = ToAmounts(goods);
  co_await change.Execute();
}

Task<> RequestBuyConsumableCommand::Execute(this RequestBuyConsumableCommand self) {
  const auto model = New<NotEnoughToolPopupModel>();
  model->ToolConfig = self.Config;
  model->LensClick = [self](const Ref<ItemConsumableConfig>& config) {
    if (self.OnLensClick) self.OnLensClick();
    SelectLocationItemCommand{
        .Consumable = config, .AxialPosition = self.AxialPosition, .ShowPointer = true, .Select = true}
        .Execute()
        .Forget();
  };
  co_await ShowQuestion(model);
  const int count = co_await model->BuySource.GetTask();
  co_await BuyConsumablesCommand{.Consumables = {{self.Config, count}}, .SourceObjectName = self.SourceObject}
      .Execute();
}

Task<> RequestSpendLastConsumableCommand::Execute(this RequestSpendLastConsumableCommand self) {
  const TaskSource<> answer;
  const auto model = New<LastConsumablePopupModel>();
  model->Config = self.Config;
  model->ConsumableCount = self.Count;
  model->Confirm = [answer] { answer.Complete(); };
  co_await AskThrough(model, answer);
}

Task<> ChargeSpeedUpCommand::Execute(this ChargeSpeedUpCommand self) {
  const int price = std::max(self.CurrencyCount, 0);
  const bool hasBooster = (co_await GetConsumableBoostersCommand{self.BoosterUid}.Execute()).Has();
  if (hasBooster && price > 0 && self.StillWanted && !self.StillWanted()) throw CancelledError();
  if (hasBooster && price > 0 &&
      co_await SpendConsumableBoostersCommand{self.BoosterUid, 1, self.SpendReason}.Execute())
    co_return;

  co_await SpendConsumablesCommand{.ConsumableUid = self.CurrencyUid,
                                   .ConsumableCount = price,
                                   .SpendReason = self.SpendReason,
                                   .SpendObjectName = self.SpendObjectName,
                                   .StillWanted = self.StillWanted}
      .Execute();
}

}  // namespace Tidewell
