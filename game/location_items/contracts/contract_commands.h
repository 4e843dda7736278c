#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "game/profile/items/contract.h"

// The writers of an item's contracts. Each has saved, and told the presenters, when Execute returns.
namespace Tidewell {

class ILocationItem;
class ILocationItemModel;

// Adds an empty slot.
struct CreateContractCommand {
  Task<Ref<Contract>> Execute(this CreateContractCommand self);

  Ref<ILocationItem> Item;
};

struct UpdateContractsCommand {
  Task<> Execute(this UpdateContractsCommand self);

  Ref<ILocationItem> Item;
  std::vector<ContractData> Contracts;
};

struct UpdateContractCommand {
  Task<> Execute() const { return UpdateContractsCommand{Item, {Values}}.Execute(); }

  Ref<ILocationItem> Item;
  ContractData Values;
};

// Sets how many contracts of one kind the item has made, and may make.
struct UpdateContractStatesCommand {
  Task<> Execute() const;

  Ref<ILocationItemModel> Model;
  std::string ContractUid;
  int Count = 0;
  int MaxCount = 0;
};

}  // namespace Tidewell
