#pragma once

#include "game/ui/bubbles/clickable_bubble.h"

namespace Tidewell {

class Sprite;

struct DecorationContractDescriptionBubbleModel final : BaseUiElementModel {
  struct Reward {
    Ref<Sprite> Icon;
    std::string CountText;
  };

  std::string DescriptionKey;
  std::function<std::string()> GetCompletedContractText;  // May be absent.
  std::function<std::vector<Reward>()> GetSpriteCountTextPairs;
};

// Shows the reward that is ready, or what a start costs.
struct DecorationFactoryReadyBubbleModel final : ClickableBubbleWithCheckmarkModel {};

}  // namespace Tidewell
