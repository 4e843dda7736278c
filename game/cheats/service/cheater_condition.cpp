#include "game/core/session/session.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/services/cheats/cheater_service.h"

namespace Tidewell {

// The state marks the player as a cheater.
class CheaterCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    co_return CheckResult{.Result = Session::Service::Get<ICheaterService>()->IsCheater()};
  }

  STORED(CheaterCondition, BaseCondition);
};

REGISTER_STORED(CheaterCondition);

}  // namespace Tidewell
