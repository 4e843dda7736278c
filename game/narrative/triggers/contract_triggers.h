#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/events/subscription.h"
#include "game/narrative/nodes/base_trigger.h"

namespace Tidewell {

class BaseLocationItemConfig;
class ContractConfig;

// A trigger on the contracts of items, filtered by the items' configs and by the contracts; an empty list lets all by.
class ContractTrigger : public BaseTrigger {
public:
  ContractTrigger() = default;
  // For tasks built in code: the contracts of those uids, once they have loaded. Until then any contract passes, as
  // it does when no uid names a contract.
  explicit ContractTrigger(const std::string& contractUid) : ContractTrigger(std::vector{contractUid}) {}
  explicit ContractTrigger(std::vector<std::string> contractUids) : _contractUidsToLoad(std::move(contractUids)) {}

  std::vector<AssetUid> GetAssets() const override;
  void OnConstructed() override;

protected:
  bool CheckLocationItemConfigs(const std::string& locationItemUid) const;
  bool CheckContractConfigs(const std::string& contractUid) const;

private:
  Task<> LoadContractConfigs(std::vector<std::string> contractUids);

  std::vector<Ref<BaseLocationItemConfig>> _locationItemConfigs;
  std::vector<Ref<ContractConfig>> _contractConfig;
  std::vector<std::string> _contractUidsToLoad;

  STORED(ContractTrigger, BaseTrigger, _locationItemConfigs, _contractConfig);
};

// A contract has started or been queued on an item. It offers 1 during the raise.
class StartedContractTrigger final : public ContractTrigger, public virtual IValueProvider<int> {
public:
  using ContractTrigger::ContractTrigger;
  int Value() const override { return _value; }

private:
  void OnInitialize() override;
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  int _value = 0;

  STORED(StartedContractTrigger, ContractTrigger);
};

// A contract has finished.
class CompletedContractTrigger final : public ContractTrigger {
  void OnInitialize() override;
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;

  STORED(CompletedContractTrigger, ContractTrigger);
};

// The products of a contract have been collected. During the raise it offers how many of the first product passed.
class CollectedContractTrigger final : public ContractTrigger, public virtual IValueProvider<int> {
public:
  using ContractTrigger::ContractTrigger;
  int Value() const override { return _value; }

private:
  void OnInitialize() override;
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  int _value = 0;
  std::string _kind;  // Of the item; empty: any.

  STORED(CollectedContractTrigger, ContractTrigger, _kind);
};

}  // namespace Tidewell
