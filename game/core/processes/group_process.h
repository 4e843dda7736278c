#pragma once

#include "base/events/subscription.h"
#include "game/core/processes/base_process.h"

namespace Tidewell {

// A process that starts many members together, and whose progress is theirs.
class GroupProcess : public BaseProcess {
protected:
  using Members = std::vector<Ref<IProcessProgressReporter>>;

  static int TotalWeight(const Members& members);

  // The members' reports reach this process's aggregator for as long as the result is kept.
  Subscriptions FollowProgressOf(const Members& members);
};

}  // namespace Tidewell
