#include "game/regatta/logic/regatta_checkpoint.h"

#include <cmath>

#include "base/diagnostics/errors.h"
#include "game/regatta/config/regatta_config.h"

namespace Tidewell {

namespace {

// The index of a draw in [0, 1): uniform without rates, else the first whose running sum of rates reaches it.
size_t PickIndex(double draw, size_t count, const std::vector<float>& rates) {
  if (rates.empty()) return std::min(count - 1, static_cast<size_t>(std::floor(draw * static_cast<double>(count))));
  float sum = 0;
  for (float rate : rates) sum += rate;
  const float target = static_cast<float>(draw) * sum;
  if (target <= 0) return 0;
  float running = 0;
  for (size_t i = 0; i < rates.size(); ++i) {
    running += rates[i];
    if (running >= target) return i;
  }
  return 0;
}

}  // namespace

RegattaCheckpoint::RegattaCheckpoint(Ref<RegattaCheckpointConfig> config, std::shared_ptr<Random> random, int32_t score)
    : _config(std::move(config)), _score(score), _random(std::move(random)) {
  UpdateReward();
}

void RegattaCheckpoint::UpdateReward() {
  const auto& drops = _config->CheckpointDropRandoms();
  if (drops.empty()) throw NotFoundError("The buoy's reward table is empty");
  std::vector<float> rates;
  for (const RegattaCheckpointDropRandom& drop : drops) rates.push_back(drop.DropRate());
  const RegattaCheckpointDropItem& item = drops[PickIndex(_random->NextDouble(), drops.size(), rates)].DropItem();
  int count = item.Count();
  if (count == 0) {
    if (item.Counts().empty()) throw NotFoundError("The buoy's reward has neither a count nor counts to draw");
    count = item.Counts()[PickIndex(_random->NextDouble(), item.Counts().size(), {})];
  }
  _reward = ConsumableInfo{.ItemConsumableConfig = item.ItemConsumableConfig(), .Count = count};
}

int32_t GetLastAchievedCheckpoint(const std::vector<Ref<RegattaCheckpoint>>& checkpoints, int32_t score) {
  int32_t last = -1;
  for (size_t i = 0; i < checkpoints.size(); ++i) {
    if (score < checkpoints[i]->Score()) break;
    last = static_cast<int32_t>(i);
  }
  return last;
}

}  // namespace Tidewell
