#pragma once

#include "game/core/configs/base_config.h"

namespace Tidewell {

// The items, contracts and consumables of the legacy client that the game no longer has.
class ISkipMigrationUidsConfig : public virtual IConfig {
public:
  virtual const std::vector<std::string>& SkipUids() const = 0;
  virtual const std::vector<std::string>& SkipContractsUids() const = 0;
  virtual const std::vector<std::string>& SkipConsumablesUids() const = 0;
};

}  // namespace Tidewell
