/*
 * Keeps a countdown for each running contract and moves the item's queue along. A delivered change
 * reaches OnContractRuns, which starts a handler; its end reaches OnReady, which finishes the
 * contract and sets the next waiting one to processing, and that change starts the next countdown.
 * Handlers are matched to contracts by uid.
 */
#include "game/location_items/contracts/item_contracts_time_presenter.h"

#include "game/core/collections/lists.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/location_items/contracts/contract_commands.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/contracts/contract_timer_handler.h"
#include "game/location_items/contracts/contract_utility.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

void ItemContractsTimePresenter::StartContract(const Ref<Contract>& contract, const Ref<ContractConfig>& config,
                                               DateTime processTime) {
  Begin(*contract, config, processTime, Progress::Processing);
}

void ItemContractsTimePresenter::QueueUpContract(const Ref<Contract>& contract, const Ref<ContractConfig>& config,
                                                 DateTime processTime) {
  Begin(*contract, config, processTime, Progress::Waiting);
}

// Carries the id and both flags over unchanged. For a running contract the delivered change then
// replaces its countdown.
void ItemContractsTimePresenter::UpdateContractTimestamp(const Ref<Contract>& contract, DateTime timestamp) {
  const ContractData values{contract->Uid(), contract->Id, timestamp, contract->Complete, contract->Processing};
  UpdateContractCommand{GetLocationItem(), values}.Execute().Forget();
}

// Goes through the timer, so an early end takes the same path through OnReady as a normal one. A
// contract without a handler is left alone.
void ItemContractsTimePresenter::CompleteContract(const Ref<Contract>& contract) {
  if (const auto handler = HandlerOf(*contract)) handler->ForceComplete();
}

void ItemContractsTimePresenter::ReleaseContract(const Ref<Contract>& contract, const Ref<ContractConfig>& config,
                                                 const Ref<AttachmentContainer>& attachments) {
  Release(contract, config, attachments).Forget();
}

// Takes its arguments by value, because the caller's references may be gone when the coroutine
// resumes.
Task<> ItemContractsTimePresenter::Release(Ref<Contract> contract, Ref<ContractConfig> config,
                                           Ref<AttachmentContainer> attachments) {
  co_await Empty(*contract);
  // Sorting waits until the contract is empty, as empty ones go last: an emptied A before a
  // processing B and a waiting C becomes B, C, A.
  Model()->SetContracts(ContractUtility::InQueueOrder(Model()->Contracts()));
  Message::Contract::Collected::Publish(Model(), config, attachments);
}

Ref<ContractTimerHandler> ItemContractsTimePresenter::GetMinContractTimer() const {
  if (_contractTimerHandlers.empty()) return nullptr;
  return GetWithMin(_contractTimerHandlers, [](const auto& handler) { return handler->GetTimer()->TimeLeft(); });
}

Ref<Timer> ItemContractsTimePresenter::GetTimer(const Ref<Contract>& contract) const {
  const auto handler = Find(_contractTimerHandlers, [&](const auto& each) { return each->GetContract() == contract; });
  return handler ? handler->GetTimer() : nullptr;
}

TimeSpan ItemContractsTimePresenter::GetTimeToReady(const Ref<Contract>& contract) const {
  const auto handler = HandlerOf(*contract);
  return handler ? handler->GetTimer()->TimeLeft() : TimeSpan::zero();
}

void ItemContractsTimePresenter::Dispose() {
  // The list is emptied before the handlers are disposed, so nothing called meanwhile finds a
  // handler in it.
  for (const auto& handler : std::exchange(_contractTimerHandlers, {})) handler->Dispose();
  IContractPresenter::Dispose();
}

// Catches up in list order. At 10:40, with A processing until 10:00, B waiting for 10:30 and C
// waiting for 11:00, A and B are completed and C is set to processing, still ready at 11:00.
// Taking the flag back to false lets one completion start one contract at most.
void ItemContractsTimePresenter::InitializeContractsData() {
  bool isLineFree = false;  // The contract before has only just been completed.
  for (const auto& contract : auto(Model()->Contracts())) {
    if (RepairCorruptedComplete(*contract)) {
      isLineFree = true;
    } else if (RepairCorruptedEmpty(*contract) || !(contract->IsProcessing() || contract->IsWaiting())) {
      continue;
    } else if (_timeService->CurrentTime() >= contract->Timestamp()) {
      // Uses Update and not Finish, so no Completed message is published for time that passed
      // before this presenter existed.
      Update(*contract, contract->Id, DateTime::UnixEpoch(), Progress::Complete).Forget();
      isLineFree = true;
    } else if (contract->IsProcessing()) {
      OnContractRuns(contract);
    } else if (std::exchange(isLineFree, false)) {
      Update(*contract, contract->Id, contract->Timestamp(), Progress::Processing).Forget();
    }
  }
}

// A contract that is due already is completed inside Start, so its handler is listed first.
bool ItemContractsTimePresenter::OnContractRuns(const Ref<Contract>& contract) {
  // Drops an earlier handler of the same contract, so a repeated change does not leave two
  // countdowns.
  OnContractStops(contract);
  const auto handler = New<ContractTimerHandler>(contract, Bind(this, &ItemContractsTimePresenter::OnReady));
  _contractTimerHandlers.push_back(handler);
  handler->Start(contract->Timestamp());
  // OnReady has already removed the handler if the contract ended inside Start; the false then
  // holds back the processing event.
  return Contains(_contractTimerHandlers, handler);
}

void ItemContractsTimePresenter::OnContractStops(const Ref<Contract>& contract) {
  const auto handler = HandlerOf(*contract);
  if (Remove(_contractTimerHandlers, handler)) handler->Dispose();
}

void ItemContractsTimePresenter::OnReady(const Ref<ContractTimerHandler>& handler) {
  const Ref<Contract> contract = handler->GetContract();
  // The handler goes before Finish, so the contract has no timer left when its completion is
  // announced.
  OnContractStops(contract);
  Finish(contract);
  if (AllContractsCompleted()) return AllContractsCompletedEvent.Invoke();
  // Takes the first waiting contract in list order and keeps the ready time it was queued with.
  if (const auto next = GetFirstOrDefaultContract([](const Ref<Contract>& each) { return each->IsWaiting(); }))
    Update(*next, next->Id, next->Timestamp(), Progress::Processing).Forget();
}

Ref<ContractTimerHandler> ItemContractsTimePresenter::HandlerOf(const Contract& contract) const {
  return Find(_contractTimerHandlers,
              [&](const auto& handler) { return handler->GetContract()->Uid() == contract.Uid(); });
}

}  // namespace Tidewell
