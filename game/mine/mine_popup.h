#pragma once

#include <cstdint>
#include <functional>

#include "base/math/vector.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IMineConfig;
class IMineProgressModel;

// The old mine, opened from its entrance in the town.
struct MinePopupModel final : BaseUiElementModel {
  uint32_t Seed = 0;
  Ref<IMineConfig> MineConfig;
  Ref<IMineProgressModel> MineProgressModel;
};

// Asks for the price of a locked chest.
struct OpenMineChestPopupModel final : BaseUiElementModel {
  ConsumableInfo OpenCost;
  std::function<void()> OnOpened;
};

// The lesson's finger, gliding from a tool slot to a tile again and again. Both are world positions.
struct MineTutorialFingerEffectModel final : BaseUiElementModel {
  Vector3 StartMove;
  Vector3 EndMove;
};

}  // namespace Tidewell
