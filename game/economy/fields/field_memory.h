#pragma once

#include <optional>

#include "engine/loop/engine.h"
#include "game/ui/bubbles/speed_up/speed_up_confirmation.h"

namespace Tidewell {

// What carries over from one field to the next.
struct FieldMemory final : EngineModule {
  static FieldMemory& Shared() { return Engine::Module<FieldMemory>(); }

  DateTime LastConfirmedTime;
  SpeedUpType LastSpeedUpType = SpeedUpType::none;
  std::optional<float> CurrentBubblePage;
};

}  // namespace Tidewell
