#pragma once

#include "base/object/object.h"

namespace Tidewell {

class Contract;

namespace ContractUtility {

// Below zero when `first` comes first: completed, processing, waiting, empty; then the earlier ready time. A missing
// or corrupted contract is equal to any, so sort with SortWith.
int CompareContract(const Ref<Contract>& first, const Ref<Contract>& second);

// Whether the two would be shown differently; the ready time does not count.
bool IsChanged(const Contract& contract, const Contract& earlierCopy);

}  // namespace ContractUtility

}  // namespace Tidewell
