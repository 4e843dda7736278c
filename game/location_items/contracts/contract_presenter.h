#pragma once

#include <functional>

#include "base/async/task.h"
#include "base/events/event.h"
#include "game/profile/items/contract.h"

namespace Tidewell {

class ContractConfig;
class ILocationItem;
class ILocationItemModel;

// Stands between an item's state and its contracts: changes them, and tells the state of every change. Making one
// repairs the contracts that contradict themselves. The state disposes it when it is left.
class IContractPresenter : public virtual Object {
public:
  using ContractTest = std::function<bool(const Ref<Contract>&)>;

  Ref<ILocationItem> GetLocationItem() const { return _itemReference.Lock(); }
  int ContractsCount() const;
  bool AllContractsCompleted() const;
  Ref<Contract> GetFirstOrDefaultContract(const ContractTest& test = nullptr) const;

  void CreateEmptyContract();
  virtual void Dispose();

  // Hands a change of a contract to the presenters of its item only.
  static void Deliver(uint32_t itemId, const Ref<Contract>& contract, bool isNew);

  Event<Ref<Contract>> ContractCreateEvent;
  Event<Ref<Contract>> ContractProcessingEvent;
  Event<Ref<Contract>> ContractEmptyEvent;
  Event<Ref<Contract>> ContractCompletedEvent;
  Event<Ref<Contract>> ContractBrokenEvent;  // It has been queued.
  Event<> AllContractsCompletedEvent;

protected:
  enum class Progress { Waiting, Processing, Complete };

  explicit IContractPresenter(const Ref<ILocationItem>& item);

  virtual void InitializeContractsData() = 0;

  // Before the event of a contract that now runs; false when it is over already.
  virtual bool OnContractRuns(const Ref<Contract>&) { return true; }
  virtual void OnContractStops(const Ref<Contract>&) {}

  const Ref<ILocationItemModel>& Model() const { return _model; }
  Task<> Update(const Contract& contract, std::string id, DateTime timestamp, Progress progress) const;
  Task<> Empty(const Contract& contract) const;
  void Begin(const Contract& contract, const Ref<ContractConfig>& config, DateTime timestamp, Progress progress) const;
  void Finish(const Ref<Contract>& contract) const;

  // True when the contract needed it.
  bool RepairCorruptedComplete(const Contract& contract) const;
  bool RepairCorruptedEmpty(const Contract& contract) const;

private:
  void OnConstructed() final;
  void OnContractUpdated(const Ref<Contract>& contract, bool isNew);

  Weak<ILocationItem> _itemReference;
  Ref<ILocationItemModel> _model;
  Subscription _updates;
};

// For contracts that no clock ends.
class ItemContractsPresenter final : public IContractPresenter {
public:
  explicit ItemContractsPresenter(const Ref<ILocationItem>& item) : IContractPresenter(item) {}

  void StartContract(const Ref<Contract>& contract, const Ref<ContractConfig>& config);
  void CompleteContract(Ref<Contract> contract);
  void ReleaseContract(const Ref<Contract>& contract, const Ref<ContractConfig>& config);

private:
  void InitializeContractsData() override;
};

}  // namespace Tidewell
