#pragma once

#include "game/core/configs/base_config.h"
#include "game/location/lifecycle/location_type.h"

namespace Tidewell {

// What is known of a location before it is loaded.
class ILocationDescriptionConfig : public virtual IConfig {
public:
  virtual const std::string& LocationUid() const = 0;
  virtual LocationType GetLocationType() const = 0;
};

class IPermanentExpeditionDescriptionConfig : public ILocationDescriptionConfig {};

}  // namespace Tidewell
