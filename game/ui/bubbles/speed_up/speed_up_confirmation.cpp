/*
 * Compares a speed-up's payment, product and time with those of the last one. The payment and time
 * come from the caller, while the product sits in a module that all callers share.
 */
#include "game/ui/bubbles/speed_up/speed_up_confirmation.h"

#include "engine/loop/engine.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/boosters/booster_commands.h"

namespace Tidewell {

namespace {

// One for all kinds of item.
struct LastSpedUpProduct final : EngineModule {
  std::string Uid;
};

}  // namespace

Task<SpeedUpCheckConfirmedCommand::Result> SpeedUpCheckConfirmedCommand::Execute(
    this SpeedUpCheckConfirmedCommand self) {
  const auto boosters = co_await GetConsumableBoostersCommand{self.BoosterUid}.Execute();
  const SpeedUpType type = boosters.Has() ? SpeedUpType::booster : SpeedUpType::diamond;
  if (type != self.LastSpeedUpType) co_return Result{false, type};

  // The new product is stored as the old one is read, so after A a first check of B answers no and
  // a second may answer yes. A changed payment has returned above and leaves the stored product
  // alone.
  const std::string lastProduct = std::exchange(Engine::Module<LastSpedUpProduct>().Uid, self.NewCropType);
  const TimeSpan sinceLast = ITimeService::PreciseNow() - self.LastConfirmedTime;
  co_return Result{lastProduct == self.NewCropType && sinceLast < 5s, type};
}

}  // namespace Tidewell
