/*
 * Offers the loading screen's two background references through an interface, so that readers need
 * not know the stored config behind it. The getters return references to the config's own fields,
 * which therefore must not be kept longer than the config itself.
 */
#pragma once

#include "game/core/configs/base_config.h"

namespace Tidewell {

// The backgrounds of a location's loading screen.
class ILoadingUiConfig : public virtual Object {
public:
  virtual const AssetReference& BackgroundReference() const = 0;
  virtual const AssetReference& FallbackBackgroundReference() const = 0;
};

class LoadingUiConfig final : public BaseConfig, public ILoadingUiConfig {
public:
  const AssetReference& BackgroundReference() const override { return _backgroundReference; }
  const AssetReference& FallbackBackgroundReference() const override { return _fallbackBackgroundReference; }

  std::vector<std::string> Validate() const;

private:
  AssetReference _backgroundReference;
  AssetReference _fallbackBackgroundReference;

  STORED(LoadingUiConfig, BaseConfig, _backgroundReference, _fallbackBackgroundReference);
};

}  // namespace Tidewell
