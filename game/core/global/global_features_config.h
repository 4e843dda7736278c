#pragma once

#include "game/core/configs/base_config.h"

namespace Tidewell {

class IEventsConfiguration;

// The settings of the game's events; its name is its address.
class IGlobalFeaturesConfig : public virtual IConfig {
public:
  virtual Ref<IEventsConfiguration> GetEventsConfiguration() const = 0;
};

}  // namespace Tidewell
