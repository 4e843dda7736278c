#pragma once

#include "game/core/providers/i_provider.h"
#include "game/core/timers/timer.h"

namespace Tidewell {

// Brings energy back, a unit at a time, also for the time that the game was closed. It starts to count at the first
// gain of energy that it sees.
class IEnergyGeneratorProvider : public LogicProviderInterface<IEnergyGeneratorProvider> {
public:
  // The countdown to the next unit. For a frame between two there is none.
  virtual const Ref<Timer>& RestoreTimer() const = 0;
  // Whether there is room for more.
  virtual Task<bool> Active() const = 0;

  TimeSpan TimeLeft() const { return RestoreTimer() ? RestoreTimer()->TimeLeft() : TimeSpan::zero(); }

  Event<Ref<Timer>> OnStartRestoreTimer;
};

}  // namespace Tidewell
