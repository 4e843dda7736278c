#pragma once

#include <vector>

#include "base/async/task.h"
#include "base/stored/asset_reference.h"

namespace Tidewell {

class Contract;
class ContractConfig;

namespace ContractUtility {

// Below zero when `first` comes first: completed, processing, waiting, empty; then the earlier ready time. A missing
// or corrupted contract is equal to any, so sort with SortWith.
int CompareContract(const Ref<Contract>& first, const Ref<Contract>& second);

// A copy in that order.
std::vector<Ref<Contract>> InQueueOrder(std::vector<Ref<Contract>> contracts);

// Whether the two would be shown differently; the ready time does not count.
bool IsChanged(const Contract& contract, const Contract& earlierCopy);

// All at once; answered in their order.
Task<std::vector<Ref<ContractConfig>>> LoadConfigs(const std::vector<AssetReference>& references);

}  // namespace ContractUtility

}  // namespace Tidewell
