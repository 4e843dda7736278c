#pragma once

#include "engine/loop/engine.h"
#include "game/ui/bubbles/speed_up/speed_up_confirmation.h"

namespace Tidewell {

// The last speed-up of any item in one kind of state, which may spare the next one its second press.
class SpeedUpMemory : public EngineModule {
public:
  template <class TState>
  static SpeedUpMemory& Of() {
    struct OfState final : SpeedUpMemory {};
    return Engine::Module<OfState>();
  }

  // For a bubble's GetConfirmed.
  Task<bool> IsConfirmed(const std::string& boosterUid, const std::string& productUid);
  void RememberSpeedUp();

private:
  SpeedUpType _lastSpeedUpType = SpeedUpType::none;
  DateTime _lastConfirmedTime;
};

}  // namespace Tidewell
