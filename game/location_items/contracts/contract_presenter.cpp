/*
 * Turns requests to begin, finish or empty a contract into update commands, and turns delivered
 * changes back into events for the item's state. Deliver finds the presenters by item id, and
 * OnContractUpdated sorts each change by the contract's condition, calling the derived class's
 * hooks before it raises the event. Commands are mostly started without waiting for their end.
 */
#include "game/location_items/contracts/contract_presenter.h"

#include <unordered_map>

#include "engine/loop/engine.h"
#include "game/core/collections/lists.h"
#include "game/location_items/contracts/contract_commands.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {
namespace {

// With every presenter told of every change, a town of thousands of contracts spent its start handing each change to
// all of them.
struct PresentersByItem final : EngineModule {
  void Stop() override { ByItem.clear(); }

  std::unordered_map<uint32_t, Event<Ref<Contract>, bool>> ByItem;
};

// Adds an entry for an item that has none yet. Deliver uses find instead, so a change to an item
// without presenters leaves the map as it was.
auto& PresentersOf(uint32_t itemId) { return Engine::Module<PresentersByItem>().ByItem[itemId]; }

}  // namespace

void IContractPresenter::Deliver(uint32_t itemId, const Ref<Contract>& contract, bool isNew) {
  const auto presenters = Engine::Module<PresentersByItem>().ByItem.find(itemId);
  if (presenters != Engine::Module<PresentersByItem>().ByItem.end()) presenters->second.Invoke(contract, isNew);
}

IContractPresenter::IContractPresenter(const Ref<ILocationItem>& item) : _itemReference(item), _model(item->Model()) {}

// InitializeContractsData is virtual and would not reach the derived class from the base
// constructor. The subscription comes first, so that changes made while initializing can be heard.
// The test of _updates drops a change that arrives once Dispose has reset it.
void IContractPresenter::OnConstructed() {
  _updates = PresentersOf(_model->ItemId()).Subscribe(this, [this](const Ref<Contract>& contract, bool isNew) {
    if (_updates) OnContractUpdated(contract, isNew);
  });
  InitializeContractsData();
}

int IContractPresenter::ContractsCount() const { return static_cast<int>(_model->Contracts().size()); }

// Also true for an item without contracts.
bool IContractPresenter::AllContractsCompleted() const {
  return std::ranges::all_of(_model->Contracts(),
                             [](const Ref<Contract>& contract) { return contract->IsCompleted(); });
}

Ref<Contract> IContractPresenter::GetFirstOrDefaultContract(const ContractTest& test) const {
  return Find(_model->Contracts(), [&](const Ref<Contract>& contract) { return !test || test(contract); });
}

void IContractPresenter::CreateEmptyContract() { CreateContractCommand{GetLocationItem()}.Execute().Forget(); }

void IContractPresenter::Dispose() {
  for (auto* event : {&ContractCreateEvent, &ContractProcessingEvent, &ContractEmptyEvent, &ContractCompletedEvent,
                      &ContractBrokenEvent})
    event->Clear();
  _updates.Reset();
}

// Builds the new values before looking at the item. Waiting sets neither flag, since complete and
// processing are each derived from `progress`. When the item is gone or has left the map, nothing
// is written and an empty task is returned.
Task<> IContractPresenter::Update(const Contract& contract, std::string id, DateTime timestamp,
                                  Progress progress) const {
  const ContractData values{contract.Uid(), std::move(id), timestamp, progress == Progress::Complete,
                            progress == Progress::Processing};
  const Ref<ILocationItem> item = GetLocationItem();
  if (!item || HasLeftTheMap(*item)) return {};
  return UpdateContractCommand{item, values}.Execute();
}

Task<> IContractPresenter::Empty(const Contract& contract) const {
  return Update(contract, "", DateTime::UnixEpoch(), Progress::Waiting);
}

void IContractPresenter::Begin(const Contract& contract, const Ref<ContractConfig>& config, DateTime timestamp,
                               Progress progress) const {
  // Built before the update, so the message already holds its own references to the model and the
  // config when it is published.
  const Message::Contract::Started started{.LocationItemModel = _model, .ContractConfig = config};
  Update(contract, config->Uid(), timestamp, progress).Forget();
  Message::Contract::Started::Publish(started);
}

void IContractPresenter::Finish(const Ref<Contract>& contract) const {
  Update(*contract, contract->Id, DateTime::UnixEpoch(), Progress::Complete).Forget();
  Message::Contract::Completed::Publish(_model, contract);
}

// Keeps the id and the ready time, and only sets the progress to complete. Validation that
// succeeds means there is nothing to repair, hence the false.
bool IContractPresenter::RepairCorruptedComplete(const Contract& contract) const {
  if (contract.ValidateCorruptedComplete()) return false;
  Update(contract, contract.Id, contract.Timestamp(), Progress::Complete).Forget();
  return true;
}

bool IContractPresenter::RepairCorruptedEmpty(const Contract& contract) const {
  if (contract.ValidateCorruptedEmpty()) return false;
  Empty(contract).Forget();
  return true;
}

// A new contract raises only the create event, whatever its condition. What is neither processing,
// empty nor completed is reported through ContractBrokenEvent if it passes Validate, and otherwise
// goes unreported.
void IContractPresenter::OnContractUpdated(const Ref<Contract>& contract, bool isNew) {
  if (isNew) return ContractCreateEvent.Invoke(contract);
  if (contract->IsProcessing()) {
    // The hook may complete a contract that is already due. Raising the processing event after
    // that would tell listeners of a run that is over.
    if (OnContractRuns(contract)) ContractProcessingEvent.Invoke(contract);
  } else if (contract->IsEmpty() || contract->IsCompleted()) {
    // Runs before the event, so listeners no longer find a countdown for this contract.
    OnContractStops(contract);
    (contract->IsEmpty() ? ContractEmptyEvent : ContractCompletedEvent).Invoke(contract);
  } else if (contract->Validate()) {
    ContractBrokenEvent.Invoke(contract);
  }
}

void ItemContractsPresenter::StartContract(const Ref<Contract>& contract, const Ref<ContractConfig>& config) {
  Begin(*contract, config, DateTime::UnixEpoch(), Progress::Processing);
}

// The state may let go of its presenter in any event.
void ItemContractsPresenter::CompleteContract(Ref<Contract> contract) {
  const Ref keptAlive = this;
  Finish(contract);
  if (AllContractsCompleted()) AllContractsCompletedEvent.Invoke();
}

void ItemContractsPresenter::ReleaseContract(const Ref<Contract>& contract, const Ref<ContractConfig>& config) {
  const Message::Contract::Collected collected{.LocationItemModel = Model(), .ContractConfig = config};
  Empty(*contract).Forget();
  Message::Contract::Collected::Publish(collected);
}

void ItemContractsPresenter::InitializeContractsData() {
  // Walks a copy of the list, because a repair updates contracts while the loop runs. The second
  // repair is tried only when the first was not needed.
  for (const auto& contract : auto(Model()->Contracts()))
    if (!RepairCorruptedComplete(*contract)) RepairCorruptedEmpty(*contract);
}

}  // namespace Tidewell
