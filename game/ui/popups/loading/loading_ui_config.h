#pragma once

#include "game/core/configs/base_config.h"

namespace Tidewell {

// The backgrounds of a location's loading screen.
class LoadingUiConfig final : public BaseConfig {
public:
  const AssetReference& BackgroundReference() const { return _backgroundReference; }
  const AssetReference& FallbackBackgroundReference() const { return _fallbackBackgroundReference; }

private:
  AssetReference _backgroundReference;
  AssetReference _fallbackBackgroundReference;

  STORED(LoadingUiConfig, BaseConfig, _backgroundReference, _fallbackBackgroundReference);
};

}  // namespace Tidewell
