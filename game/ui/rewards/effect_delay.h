#pragma once

namespace Tidewell {

// When a flight starts, in seconds. `Turn` is its position in a staggered group.
struct EffectDelay {
  float StartDelay = 0;
  int Turn = 0;
  float TurnDelay = 0;
};

}  // namespace Tidewell
