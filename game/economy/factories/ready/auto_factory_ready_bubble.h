#pragma once

#include "game/ui/bubbles/clickable_bubble.h"

namespace Tidewell {

class ContractConfig;

// Floats over an item that produces by itself, once its product is ready.
struct AutoFactoryReadyBubbleModel final : ClickableBubbleModel {
  Ref<Sprite> OverrideSprite;  // Shown in place of the product.
  Ref<ContractConfig> Config;
};

}  // namespace Tidewell
