#pragma once

#include <cstdint>
#include <vector>

#include "base/math/random.h"
#include "base/object/ref.h"
#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

class RegattaCheckpointConfig;

// A buoy of the course: the score a boat needs to pass it, and the reward card drawn for this player. The buoys of
// one regatta share one generator, seeded per player and regatta, so the draws repeat on every run.
class RegattaCheckpoint final : public virtual Object {
public:
  RegattaCheckpoint(Ref<RegattaCheckpointConfig> config, std::shared_ptr<Random> random, int32_t score);

  int32_t Score() const { return _score; }
  const ConsumableInfo& Reward() const { return _reward; }

  // Draws the card again from the shared generator.
  void UpdateReward();

private:
  Ref<RegattaCheckpointConfig> _config;
  int32_t _score = 0;
  ConsumableInfo _reward;
  std::shared_ptr<Random> _random;
};

// The index of the last buoy that the score reaches, walking from the first until one lies above it; -1 for none.
int32_t GetLastAchievedCheckpoint(const std::vector<Ref<RegattaCheckpoint>>& checkpoints, int32_t score);

}  // namespace Tidewell
