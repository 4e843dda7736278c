/*
 * Writes contracts into an item's record, stores the record, and tells both the message
 * subscribers and the contract presenters. A new contract is stored before it is announced, while
 * a batch of updates is announced one by one and stored once at the end.
 */
#include "game/location_items/contracts/contract_commands.h"

#include "game/core/collections/lists.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/contracts/contract_presenter.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

// The command is taken by value, so the coroutine owns its item across the wait even if the
// caller's command was a temporary.
Task<Ref<Contract>> CreateContractCommand::Execute(this CreateContractCommand self) {
  const auto contract = New<Contract>();
  self.Item->Model()->AddContract(contract);
  co_await StoreLocationItemModel(self.Item->Model());
  Message::Contract::Update::Publish("", self.Item->ItemId(), contract, true);
  IContractPresenter::Deliver(self.Item->ItemId(), contract, true);
  co_return contract;
}

Task<> UpdateContractsCommand::Execute(this UpdateContractsCommand self) {
  const Ref<ILocationItemModel> model = self.Item->Model();
  for (const ContractData& values : self.Contracts) {
    // The contract in the record is changed in place, so whoever already holds it sees the new
    // values.
    const Ref<Contract> contract = GetContract(*model, values.Uid);
    contract->Id = values.Id;
    contract->Complete = values.Complete;
    contract->Processing = values.Processing;
    contract->SetTimestamp(values.Timestamp);
    Message::Contract::Update::Publish("", model->ItemId(), contract, false);
    IContractPresenter::Deliver(model->ItemId(), contract, false);
  }
  // A subscriber may have removed the item, and saving its record would bring it back.
  if (!HasLeftTheMap(*self.Item)) co_await StoreLocationItemModel(model);
}

Task<> UpdateContractStatesCommand::Execute() const {
  auto states = Model->ContractStates();
  // The list is a copy but its entries are shared, so changing a known entry reaches the model
  // directly. A new entry lands in the copy alone, which is why only that branch sets the list
  // back.
  if (const auto known = Find(states, [&](const Ref<ContractState>& state) { return state->Id == ContractUid; })) {
    known->Count = Count;
    known->MaxCount = MaxCount;
  } else {
    states.push_back(New<ContractState>(ContractUid, Count, MaxCount));
    Model->SetContractStates(std::move(states));
  }
  return StoreLocationItemModel(Model);
}

}  // namespace Tidewell
