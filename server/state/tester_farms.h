#pragma once

#include "base/time/date_time.h"

namespace Tidewell {

class StateStore;

// Farms that the server keeps for testers: a small one that the state comparison of the debug tools reads, so that
// it always finds a farm other than the tester's own, and on which a tester may also play under its id.
namespace TesterFarms {

inline constexpr char ComparisonFarmId[] = "7799000000000001";

// Makes the farms that the store does not hold yet.
void Seed(StateStore& store, DateTime now);

}  // namespace TesterFarms

}  // namespace Tidewell
