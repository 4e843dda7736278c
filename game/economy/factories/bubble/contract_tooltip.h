#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class ContractConfig;
class RectTransform;
class Sprite;

// What one product takes and gives.
struct ContractTooltipModel final : BaseUiElementModel {
  Ref<RectTransform> TargetRectTransform;
  std::string TitleKey;
  int TitleAmount = 1;
  std::string Duration;
  std::function<int()> ConsumableInStorage;  // Asked at each show: the stock changes while the bubble is open.
  Ref<Sprite> StorageIcon;
  Ref<ContractConfig> Config;
  std::function<int()> CompletedCount;
  int MaxCompletedCount = 0;  // 0 for no limit.
};

}  // namespace Tidewell
