/*
 * Draws a buoy's reward from its config's weighted table and finds how far along the course a
 * score reaches.
 */
#include "game/regatta/logic/regatta_checkpoint.h"

#include "base/diagnostics/errors.h"
#include "game/core/collections/random_picks.h"
#include "game/regatta/config/regatta_config.h"

namespace Tidewell {

RegattaCheckpoint::RegattaCheckpoint(Ref<RegattaCheckpointConfig> config, std::shared_ptr<Random> random, int32_t score)
    : _config(std::move(config)), _score(score), _random(std::move(random)) {
  // The draw reads _config and _random, so it runs in the body, after both are set.
  UpdateReward();
}

void RegattaCheckpoint::UpdateReward() {
  const auto& drops = _config->CheckpointDropRandoms();
  if (drops.empty()) throw NotFoundError("The buoy's reward table is empty");
  std::vector<RegattaCheckpointDropItem> items;
  std::vector<float> rates;
  for (const RegattaCheckpointDropRandom& drop : drops) {
    items.push_back(drop.DropItem());
    rates.push_back(drop.DropRate());
  }
  const RegattaCheckpointDropItem item = GetRandomFromCollection(items, rates, *_random);
  int count = item.Count();
  // A count of 0 means the item lists several counts, and one of them is drawn from the same
  // generator.
  if (count == 0) {
    if (item.Counts().empty()) throw NotFoundError("The buoy's reward has neither a count nor counts to draw");
    count = GetRandomFromCollection(item.Counts(), {}, *_random);
  }
  _reward = ConsumableInfo{.ItemConsumableConfig = item.ItemConsumableConfig(), .Count = count};
}

int32_t GetLastAchievedCheckpoint(const std::vector<Ref<RegattaCheckpoint>>& checkpoints, int32_t score) {
  int32_t last = -1;
  for (size_t i = 0; i < checkpoints.size(); ++i) {
    // Stops at the first buoy out of reach, so the list must be in rising order: scores 10, 20, 30
    // with 25 give index 1.
    if (score < checkpoints[i]->Score()) break;
    last = static_cast<int32_t>(i);
  }
  return last;
}

}  // namespace Tidewell
