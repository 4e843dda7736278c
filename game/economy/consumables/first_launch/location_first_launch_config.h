#pragma once

#include "game/core/configs/base_config.h"

namespace Tidewell {

class IConsumableAttachment;

// What the player is given on first entering a location.
class ILocationFirstLaunchConfig : public virtual IConfig {
public:
  virtual std::vector<Ref<IConsumableAttachment>> ConsumableAttachments() const = 0;
};

}  // namespace Tidewell
