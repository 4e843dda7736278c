#pragma once

#include <vector>

#include "base/stored/stored.h"
#include "engine/render/sprite.h"
#include "game/location/config/location_rewards.h"

namespace Tidewell {

// The town decorations that a finished event location hands out.
class DecorationLocationReward final : public ILocationReward {
public:
  struct Item {
    Tidewell::ConsumableInfo ConsumableInfo;
    Ref<Sprite> Icon;  // Shown by the decoration reward popup.

    STORED_RECORD(ConsumableInfo, Icon);
  };

  const std::vector<Item>& Decorations() const { return _decorations; }
  std::vector<ConsumableInfo> Rewards() const override;

private:
  std::vector<Item> _decorations;

  STORED(DecorationLocationReward, Object, _decorations);
};

}  // namespace Tidewell
