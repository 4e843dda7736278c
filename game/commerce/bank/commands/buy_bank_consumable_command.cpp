/*
 * Runs a bank that sells one consumable for diamonds. Execute finds the trading data, shows the
 * popup and collects a task for each buy click; BuyPack pays for one pack and grants it, opening
 * the diamond bank when the balance is short. The purchase list and the `hidden` source are shared
 * between the popup's callbacks and the waiting coroutine. Execute waits first for the popup to
 * hide, then for the collected tasks, so a purchase still in progress at closing is waited for.
 */
#include "base/async/when.h"
#include "game/commerce/bank/bank_messages.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/commerce/bank/configs/bank_consumable_offers_config.h"
#include "game/commerce/bank/popups/bank_popup_models.h"
#include "game/core/global/global.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/energy/energy_consumable_config.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"
#include "game/ui/framework/commands/show_element_command.h"

namespace Tidewell {
namespace {

// A null `failure` means success and leaves Reason empty. ProductId repeats the consumable's uid,
// so two packs of one consumable differ here by Amount alone.
void PublishPackResult(const ConsumableInfo& info, const std::exception_ptr& failure) {
  const std::string& uid = info.ItemConsumableConfig->Uid();
  Message::Bank::BuyComplete::Publish(BankBuyResult{.ConsumableUid = uid,
                                                    .ProductId = uid,
                                                    .Amount = info.Count,
                                                    .Success = !failure,
                                                    .Reason = failure ? MessageOf(failure) : std::string()});
}

// Energy bought away from the town is counted for the location it was bought in.
std::string AnalyticReason(const ItemConsumableConfig& config) {
  if (config.Uid() != Global::Config::Consumable::GetEnergyConfig()->Uid() || LocationUtility::IsInTown())
    return "bank";
  const auto location = LocationUtility::Service() ? LocationUtility::Service()->GetLocationConfig() : nullptr;
  // A location `forest` and a consumable `energy` give `forest_energy`; without a location service
  // or its config the reason falls back to `bank`.
  return location ? location->Uid() + "_" + config.Uid() : "bank";
}

// The write is started but not awaited, so BuyPack goes on without learning how it ended.
void SetFreeEnergyPackBought(bool isBought) {
  UpdateModelCommand<IStateModel>([isBought](const auto& state) { state->SetFreeEnergyPackBought(isBought); })
      .Execute()
      .Forget();
}

Task<> BuyPack(ConsumableInfo info, int price, std::function<void()> onComplete) {
  const auto diamond = Global::Config::Consumable::GetDiamondConfig();
  const bool isEnergy = Is<EnergyConsumableConfig>(info.ItemConsumableConfig);
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();

  // Taken at once, so that clicks made while this one is paid are not free too; given back when it fails.
  const bool isFree = info.PotentiallyFree && !(isEnergy && state->FreeEnergyPackBought());
  // A potentially free energy pack priced at 10 costs 0 while the state flag is unset and 10 once
  // it is set. For other consumables the flag is not consulted, so PotentiallyFree alone decides.
  if (isFree) {
    price = 0;
    if (isEnergy) SetFreeEnergyPackBought(true);
  }

  // A balance of 30 against a price of 50 opens the diamond bank, which returns once the balance
  // is at least 50 and throws when the player closes it. A price of 0 needs no diamonds and goes
  // straight on.
  if (ConsumableUtility::GetConsumableCount(diamond->Uid()) < price) {
    std::exception_ptr failure;
    try {
      co_await BuyBankCurrencyCommand{
          .CommodityUid = diamond->Uid(),
          .BoughtEnoughPredicate = [uid = diamond->Uid(),
                                    price] { return ConsumableUtility::GetConsumableCount(uid) >= price; }}
          .Execute();
    } catch (...) {
      failure = std::current_exception();
    }
    if (isFree && isEnergy) SetFreeEnergyPackBought(false);
    PublishPackResult(info, failure);
    if (failure) std::rethrow_exception(failure);
    co_return;
  }

  try {
    co_await SpendConsumablesCommand{.ConsumableUid = diamond->Uid(),
                                     .ConsumableCount = price,
                                     .SpendReason = "bank",
                                     .SpendObjectName = diamond->Uid()}
        .Execute();
    co_await AddConsumablesCommand{.Consumables = {{info.ItemConsumableConfig, info.Count}},
                                   .SourceActionName = AnalyticReason(*info.ItemConsumableConfig),
                                   .SourceObjectName = info.ItemConsumableConfig->Uid()}
        .Execute();
  } catch (...) {
    // The flag was set before payment, so a failed spend or grant has to unset it, or the player
    // would lose the free pack.
    if (isFree && isEnergy) SetFreeEnergyPackBought(false);
    throw;
  }
  if (isFree) Message::Other::Event::Publish("FREE_ENERGY_PACK_BOUGHT");
  // Runs after the grant, so the callback can count on the goods having been added; it may be
  // empty.
  if (onComplete) onComplete();
  PublishPackResult(info, nullptr);
}

// Keeps one failed pack from ending the WhenAll over its siblings. The task is taken by value so
// that the coroutine frame owns it for as long as it runs.
Task<> EndQuietly(Task<> purchase) {
  try {
    co_await purchase.WithToken(Session::Token());
  } catch (const std::exception&) {
  }
}

}  // namespace

Task<> BuyBankConsumableCommand::Execute(this BuyBankConsumableCommand self) {
  const auto offers = co_await Global::Config::LoadBankConsumableOffersConfig();
  Ref<ConsumableTradingInfo> trading;
  for (const auto& info : offers->ConsumableTradingInfos())
    if (info->ItemConsumableConfig() && info->ItemConsumableConfig()->Uid() == self.ItemConsumableConfig->Uid()) {
      // The first match wins, so a second entry for the same consumable has no effect.
      trading = info;
      break;
    }
  if (!trading)
    throw Error("Not found trading info in BankConsumableOffersConfig. Consumable Uid: " +
                self.ItemConsumableConfig->Uid());

  const TaskSource<> hidden;
  // Held by shared pointer because the model keeps the click callback, which may outlive this
  // coroutine's frame.
  const auto purchases = std::make_shared<std::vector<Task<>>>();
  const auto model = New<BankPopupModel>();
  model->ConsumableTradingInfo = trading;
  model->OnBuyClick = [purchases](ConsumableInfo info, int price, std::function<void()> onComplete) {
    // A purchase ends quietly for the bank: its failure is its own. A reload of the game cancels it.
    purchases->push_back(EndQuietly(BuyPack(std::move(info), price, std::move(onComplete))));
  };
  model->OnHide = [hidden] { hidden.Complete(); };
  const auto shown = co_await ShowElementCommand(model, true, trading->BankViewReference()).Execute();
  // Already open for another caller, or with a view that cannot be made: this one is never shown, nor closed.
  if (!shown || shown->Model() != model || !shown->IsValidState()) throw CancelledError();
  co_await hidden.GetTask();
  // Failed purchases stay in the list, so a visit whose purchases all failed still ends normally.
  // A caller that needs the goods has to check the balance itself.
  if (purchases->empty()) throw CancelledError();
  co_await WhenAll(*purchases);
}

}  // namespace Tidewell
