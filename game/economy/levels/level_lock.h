#pragma once

#include "base/object/object.h"

namespace Tidewell {

class BaseUiElementModel;
class Component;
class ItemConsumableConfig;

// How a bubble's slot tells the player that its crop or product needs a higher level.
namespace LevelLock {

Ref<BaseUiElementModel> CreateTooltip(const Component& slot, const ItemConsumableConfig& locked);
void ShowFlyingText(const Component& slot, const ItemConsumableConfig& locked);

}  // namespace LevelLock

}  // namespace Tidewell
