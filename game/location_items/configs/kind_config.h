#pragma once

#include "game/core/configs/base_config.h"

namespace Tidewell {

// The names of a set of kinds, by the number of their bit.
class KindConfig : public BaseConfig {
public:
  const std::vector<std::string>& StorageKinds() const { return _storageKinds; }

private:
  std::vector<std::string> _storageKinds;

  STORED(KindConfig, BaseConfig, _storageKinds);
};

}  // namespace Tidewell
