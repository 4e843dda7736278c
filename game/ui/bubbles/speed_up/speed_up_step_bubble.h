#pragma once

#include "game/ui/bubbles/speed_up/speed_up_bubble.h"

namespace Tidewell {

struct SpeedUpBubbleModel final : SpeedUpModel {
  std::function<int64_t()> PointsToFinish;
  std::function<int64_t()> TotalPoints;
};

// The speed-up bubble of work that is measured in points.
class SpeedUpStepBubble final : public SpeedUpBubble {
  Task<> OnCreateElement() override;
  void Refresh();

  STORED(SpeedUpStepBubble, SpeedUpBubble);
};

}  // namespace Tidewell
