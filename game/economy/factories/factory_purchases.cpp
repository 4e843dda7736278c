/*
 * Takes payment for finishing a product at once and for adding a slot to the queue. Both commands
 * check the factory, hold a guard against a second tap, wait for the payment and then check again
 * that the factory is still entered before they touch the contracts. A speed-up also moves the
 * rest of the queue earlier and collects the finished product. The product last sped up is
 * remembered across factories, so that a repeat can go without a new confirmation.
 */
#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/factories/factory_state.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/contracts/contract_commands.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/item_contracts_time_presenter.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/speed_up/speed_up_memory.h"

namespace Tidewell {
namespace {

// What was last sped up in any factory.
struct LastFactorySpeedUp final : EngineModule {
  // The product's id, not a record's uid, so another slot making the same product matches as well.
  std::string ContractUid;
};

LastFactorySpeedUp& LastSpeedUp() { return Engine::Module<LastFactorySpeedUp>(); }

Task<> SpendDiamonds(int count, const std::string& reason, const std::string& objectName,
                     std::function<bool()> stillWanted = nullptr) {
  return SpendConsumablesCommand{.Consumables = {{Global::Config::Consumable::GetDiamondConfig(), count}},
                                 .SpendReason = reason,
                                 .SpendObjectName = objectName,
                                 .StillWanted = std::move(stillWanted)}
      .Execute();
}

// Sends all consumable rewards of the product in one message; attachments of other kinds are left
// out.
void AnnounceResources(const ContractConfig& product) {
  Message::BattlePass::Task::ResourcesChanged message;
  for (const auto& reward : product.GetAttachmentContainer()->GetAttachmentsOf<IConsumableAttachment>())
    message.Consumables.push_back({reward->GetConsumableConfig(), reward->Count()});
  Message::BattlePass::Task::ResourcesChanged::Publish(message);
}

}  // namespace

// Finishes a running contract for a booster or diamonds and collects it straight away. An unknown
// uid is logged, while a contract that is no longer processing is passed over quietly, since it
// can finish just before the tap arrives.
Task<> FactoryState::SpeedUpContractCommand(int recordUid, bool withBooster) {
  const auto contract = SlotOf(recordUid);
  if (!contract)
    co_return Log::Error(Format("[{0}] SpeedUpContractCmd invalid contractUid: {1}", TypeName(), recordUid));
  if (!contract->IsProcessing() || !IsEntered()) co_return;
  // Held until the command ends, so a second tap during the payment does nothing.
  const auto speedingUp = _speedingUp.TryHold();
  if (!speedingUp) co_return;

  const auto product = ProductOf(contract->Id);
  if (!product) co_return Log::Error("[FactoryState] SpeedUpContractCmd invalid contract config: " + contract->Id);

  SpeedUpMemory::Of<FactoryState>().RememberSpeedUp();
  LastSpeedUp().ContractUid = contract->Id;
  // Fixed before the payment starts, from the time left at that moment; an end already past can't
  // make it negative.
  const int price = std::max(0, product->TimeCostsConfig->GetCost(contract->Timestamp() - ITimeService::Now()));
  // The product may be done by itself while the player is in the bank for the diamonds.
  const auto stillMaking = Bind(this, [this, contract] { return IsEntered() && contract->IsProcessing(); });
  // The second IsEntered check is needed because OnExit disposes the presenter that FinishAtOnce
  // and Collect use.
  if (!co_await PayForSpeedUp(product->Uid(), price, withBooster, stillMaking) || !IsEntered()) co_return;

  // If the contract has completed during the payment there is no time left to skip, and the
  // command goes on to collect it.
  if (contract->IsProcessing()) FinishAtOnce(contract);
  Message::Other::Event::Publish("TownEvent.SPEED_UP");
  Publish(ProductionEventType::SpeedUp, product);

  const bool isInTown = LocationUtility::IsInTown();
  const Collected result =
      co_await Collect(contract, product, isInTown ? "production_finish" : "location_item_factory_reward",
                       TakenAnnounced::BeforeRewards);
  // Announced outside town only, and only when the rewards were really given, not when storage was
  // full or the product was already gone.
  if (result == Collected::Yes && !isInTown) AnnounceResources(*product);
}

// A booster is spent only when there is a price to save: with withBooster set and a price of 0,
// the call goes on to SpendDiamonds with a count of 0. False comes from the booster way alone.
Task<bool> FactoryState::PayForSpeedUp(std::string contractUid, int price, bool withBooster,
                                       std::function<bool()> stillWanted) const {
  if (withBooster && price > 0)
    co_return co_await SpendConsumableBoostersCommand{BoosterUtility::GetConsumableBoosterUid(*Parent()), 1, "speedup"}
        .Execute();
  co_await SpendDiamonds(price, "speedup", contractUid, std::move(stillWanted));
  co_return true;
}

// The rest of the queue keeps its spacing, and ends earlier by what has been skipped.
void FactoryState::FinishAtOnce(const Ref<Contract>& contract) const {
  // Taken before the contract is completed, from the end it still has. With now at 10:00 and ends
  // at 10:05, 10:15 and 10:25, five minutes are skipped and the later two end at 10:10 and 10:20.
  // The floor of zero keeps an overdue contract from pushing the others back.
  const TimeSpan skipped = std::max(contract->Timestamp() - ITimeService::Now(), TimeSpan::zero());
  _contractPresenter->CompleteContract(contract);

  std::vector<ContractData> shifted;
  for (const auto& later : Model()->Contracts())
    if (later->IsProcessing() || later->IsWaiting())
      shifted.push_back({later->Uid(), later->Id, later->Timestamp() - skipped, later->Complete, later->Processing});
  if (!shifted.empty()) UpdateContractsCommand{Parent(), shifted}.Execute().Forget();
}

// The product must be the last one sped up in any factory, and the speed-up memory must agree. The
// first test is cheap and spares the wait for the second.
Task<bool> FactoryState::SpeedUpConfirmed(std::string contractUid) const {
  if (LastSpeedUp().ContractUid != contractUid) co_return false;
  co_return co_await SpeedUpMemory::Of<FactoryState>().IsConfirmed(BoosterUtility::GetConsumableBoosterUid(*Parent()),
                                                                   contractUid);
}

// Called when the factory's bubble hides, so the next speed-up has to be confirmed anew.
void FactoryState::ForgetLastSpeedUp() { LastSpeedUp().ContractUid.clear(); }

// The number of slots already owned is the index of the next price: with prices 0, 0, 50, 80 and
// two slots, the third costs 50. With four slots the list is used up, which is logged and gives 0.
int FactoryState::GetSlotCost() const {
  const size_t slots = Model()->Contracts().size();
  if (slots < Config().AdditionalContractSlotsPrices().size()) return Config().AdditionalContractSlotsPrices()[slots];
  Log::Error(Format("Not found slot cost by index {0}!", slots));
  return 0;
}

Task<> FactoryState::BuySlot(bool withBooster) {
  // The same bound as in GetSlotCost. Nothing is awaited between this check and that call, so the
  // price is found in the list.
  const bool isFull = Model()->Contracts().size() >= Config().AdditionalContractSlotsPrices().size();
  if (isFull || !IsEntered()) co_return;
  const auto buying = _buyingSlot.TryHold();
  if (!buying) co_return;

  if (!withBooster)
    co_await SpendDiamonds(GetSlotCost(), "factory_slot", Model()->Uid(), WhileEntered());
  else if (!co_await SpendConsumableBoostersCommand{Config().BuySlotBoosterUid(), 1, "factory_slot"}.Execute())
    co_return;
  // Slots are made by the presenter, which is disposed on exit, so entry is checked again after
  // the payment.
  if (IsEntered()) _contractPresenter->CreateEmptyContract();
}

}  // namespace Tidewell
