#pragma once

#include "game/core/providers/i_provider.h"

namespace Tidewell {

class ItemConsumableConfig;

// Hands out the config of experience.
class IConsumablesConfigProvider : public LogicProviderInterface<IConsumablesConfigProvider> {
public:
  virtual const Ref<ItemConsumableConfig>& ExperienceItemConfig() const = 0;
};

}  // namespace Tidewell
