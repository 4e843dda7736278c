/*
 * Settles a price in a loop: it counts what is lacking, has the player make it up, counts again,
 * and goes on only when nothing is lacking. `MakeUpShortage` picks one way of buying per turn:
 * diamonds first, then the listed tools, then all the rest through a popup. Goods are taken in
 * `TakePrice` alone, the last step, so a cancellation thrown by an earlier one leaves the price
 * untaken. The helpers that wait take the command by value, as a coroutine may outlive what a
 * reference points to.
 */
#include "game/economy/consumables/commands/spend_consumables_command.h"

#include <algorithm>

#include "base/async/task_source.h"
#include "game/core/global/global.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/buy_consumables_commands.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/consumables/popups/ask_through.h"
#include "game/economy/consumables/popups/spend_consumable_popup_model.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/ui/framework/commands/hide_element_command.h"

namespace Tidewell {
namespace {

using Shortages = std::vector<MissingConsumable>;

// Matches by uid. The pointer leads into `missing`, so it is good only while that list lives
// unchanged.
const MissingConsumable* FindShortage(const Shortages& missing, const ItemConsumableConfig& config) {
  const auto found =
      std::ranges::find_if(missing, [&](const auto& lack) { return lack.Config->Uid() == config.Uid(); });
  return found == missing.end() ? nullptr : &*found;
}

// Counts afresh at each call, so that a loop over it sees what the last purchase brought. A tool
// that the price does not ask for is never returned.
Ref<ItemConsumableConfig> FirstMissingTool(const SpendConsumablesCommand& spend) {
  const Shortages missing = ConsumableUtility::GetMissingConsumables(spend.Consumables);
  for (const auto& tool : spend.ToolConsumableConfigs)
    if (FindShortage(missing, *tool)) return tool;
  return nullptr;
}

// Looks at the whole price, not at the shortage: a price of coins and diamonds counts even when
// only the coins were lacking.
bool RequiresDiamonds(const SpendConsumablesCommand& spend) {
  const std::string& diamond = Global::Config::Consumable::GetDiamondConfig()->Uid();
  return std::ranges::any_of(spend.Consumables,
                             [&](const auto& entry) { return entry.ItemConsumableConfig->Uid() == diamond; });
}

void AnnounceShortage(const Shortages& missing) {
  Message::Other::NotEnoughConsumables message;
  for (const auto& [config, lack, required] : missing) message.Consumables.push_back({config, lack, required});
  Message::Other::NotEnoughConsumables::Publish(message);
}

// Ends at the popup's button, and as cancelled when it is closed in any other way.
Task<> ShowNotEnoughPopup(SpendConsumablesCommand spend, Shortages missing) {
  const TaskSource<> answer;
  const auto model = New<SpendConsumablePopupModel>();
  // The popup is given the full requirement, while `BuyMissingGoods` buys only the lack: with 4
  // held of 10, the popup lists 10 and the purchase 6.
  for (const MissingConsumable& lack : missing) model->Consumables.push_back({lack.Config, lack.Required});
  model->HeaderLocalizationKey = "not.enough.resources";
  model->ButtonLocalizationKey = "button.get_more";
  model->Behaviour = SpendConsumablePopupModel::ButtonBehaviour::OnlyWithDiamonds;
  model->ShowCurrentAmount = true;
  model->DisableBuyMissings = spend.DisableBuyMissings;
  // The model keeps this handler, so a strong reference to the model in it would make a cycle that
  // never frees either.
  model->ButtonClick = [answer, shown = Weak<SpendConsumablePopupModel>(model)] {
    const auto popup = shown.Lock();
    // Hiding depends on `Complete()` returning true, so a click that does not settle the answer
    // hides nothing.
    if (answer.Complete()) HideElementCommand(popup).Execute().Forget();
  };
  if (spend.AxialPosition) model->LensFrom = *spend.AxialPosition;
  model->LensClick = [position = spend.AxialPosition](const Ref<ItemConsumableConfig>& config) {
    SelectLocationItemCommand{.Consumable = config, .AxialPosition = position, .ShowPointer = true, .Select = true}
        .Execute()
        .Forget();
    Message::Other::LensClickedMessage::Publish(config);
  };
  co_await AskThrough(model, answer);
}

Task<> BuyMissingGoods(SpendConsumablesCommand spend) {
  // Counted again: goods may have come in while the popup was open.
  const Shortages missing = ConsumableUtility::GetMissingConsumables(spend.Consumables);
  // A normal return sends `Execute` round its loop once more, where it finds nothing lacking and
  // goes on to pay.
  if (missing.empty()) co_return;

  // One shortage of coins is enough to name the whole purchase "coins", whatever else is bought
  // with them.
  const bool buysCoins = FindShortage(missing, *Global::Config::Consumable::GetCoinConfig());
  BuyConsumablesCommand purchase{.SourceActionName = buysCoins ? "coins" : "resources",
                                 .SourceObjectName = spend.SpendObjectName};
  for (const MissingConsumable& lack : missing) purchase.Consumables.push_back({lack.Config, lack.Missing});
  co_await purchase.Execute();
}

// Handles one sort of shortage per call. When diamonds and tools are both lacking, only the
// diamonds are bought here, and the tools come up when `Execute` counts again.
Task<> MakeUpShortage(SpendConsumablesCommand spend, Shortages missing) {
  AnnounceShortage(missing);
  if (const MissingConsumable* diamonds = FindShortage(missing, *Global::Config::Consumable::GetDiamondConfig())) {
    co_await BuyConsumablesCommand{.Consumables = {{diamonds->Config, diamonds->Required}},
                                   .SourceObjectName = spend.SpendObjectName}
        .Execute();
  } else if (FirstMissingTool(spend)) {
    // Two lacking tools are offered one after the other, and a tool bought only in part is offered
    // again.
    while (const auto tool = FirstMissingTool(spend))
      co_await RequestBuyConsumableCommand{
          .Config = tool, .SourceObject = spend.SpendObjectName, .AxialPosition = spend.AxialPosition}
          .Execute();
  } else {
    // A cancelled popup throws past the purchase below, so closing it buys nothing.
    if (!spend.DisablePopup) co_await ShowNotEnoughPopup(spend, missing);
    co_await BuyMissingGoods(spend);
  }
}

// Called once nothing is lacking, so "at most the price" means exactly the price: 5 held for a
// price of 5 leaves none and is returned, 6 held leaves 1 and is not. The first such crop stands
// for all, since `Execute` asks only once.
std::optional<ConsumableInfo> FindLastCrop(const SpendConsumablesCommand& spend) {
  for (const ConsumableInfo& entry : spend.Consumables) {
    const ItemConsumableConfig& config = *entry.ItemConsumableConfig;
    const bool isCrop = config.GetItemConsumableKind().Intersect(Global::Config::Kind::Crop());
    if (isCrop && ConsumableUtility::GetConsumableCount(config.Uid()) <= entry.Count) return entry;
  }
  return std::nullopt;
}

Task<> TakePrice(SpendConsumablesCommand spend, std::string reason) {
  Message::Other::SpentConsumables spent;
  for (const ConsumableInfo& entry : spend.Consumables) {
    co_await AddConsumablesCommand{.Consumables = {{entry.ItemConsumableConfig, -entry.Count}},
                                   .ChangeReason = spend.ChangeReason,
                                   .SourceActionName = reason,
                                   .SourceObjectName = spend.SpendObjectName}
        .Execute();
    // The change above is negative, but the message carries the amount spent as a positive count.
    spent.Consumables.push_back({entry.ItemConsumableConfig, entry.Count});
  }
  // Published once for the whole price, after every entry has been taken.
  Message::Other::SpentConsumables::Publish(spent);
}

}  // namespace

Task<> SpendConsumablesCommand::Execute(this SpendConsumablesCommand self) {
  // A uid takes precedence: the list it resolves to replaces any that the caller set.
  if (!self.ConsumableUid.empty())
    self.Consumables = co_await ConsumableUtility::GetRequiredConsumables(self.ConsumableUid, self.ConsumableCount);

  // After each purchase and each question, what is held may differ from what was counted.
  bool usesLastCrop = false;
  while (true) {
    if (const Shortages missing = ConsumableUtility::GetMissingConsumables(self.Consumables); !missing.empty()) {
      co_await MakeUpShortage(self, missing);
      if (self.BreakAfterBankPurchase && RequiresDiamonds(self)) throw CancelledError();
      continue;
    }
    // Reached only with nothing lacking, so a command that only buys ends here as a success. An
    // empty price ends here too, without a `SpentConsumables` message.
    if (self.BreakAfterMissingConsumablePurchase || self.Consumables.empty()) co_return;

    const auto lastCrop = self.LastCropVerification && !usesLastCrop ? FindLastCrop(self) : std::nullopt;
    if (!lastCrop) break;
    co_await RequestSpendLastConsumableCommand{lastCrop->ItemConsumableConfig, lastCrop->Count}.Execute();
    // Set only when the question returns normally. The loop then counts once more, does not ask
    // again, and the flag becomes the reason that the spending is recorded under.
    usesLastCrop = true;
  }
  if (self.StillWanted && !self.StillWanted()) throw CancelledError();
  co_await TakePrice(self, usesLastCrop ? "is_last_crops" : self.SpendReason);
}

}  // namespace Tidewell
