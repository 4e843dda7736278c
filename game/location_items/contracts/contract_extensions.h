#pragma once

#include "game/core/time/time_utility.h"
#include "game/profile/items/contract.h"

namespace Tidewell {

// An insect house keeps its count of goods where other contracts keep their ready time. Saving is up to the caller.
namespace ContractExtensions {

inline uint32_t GetTimestampAsCounter(const Contract& contract) { return ToServerTime(contract.Timestamp()); }
inline void SetTimestampAsCounter(Contract& contract, uint32_t counter) { contract.SetTimestamp(ToDateTime(counter)); }

}  // namespace ContractExtensions

}  // namespace Tidewell
