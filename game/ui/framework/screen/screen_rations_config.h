#pragma once

#include <optional>
#include <vector>

#include "game/core/configs/base_config.h"
#include "game/ui/framework/element/ui_element_layer.h"

namespace Tidewell {

// The multiplier for screens of this shape and wider ones.
class ScreensByMultiplier {
public:
  float Multiplier() const { return _multiplier; }
  float RatioAspect() const { return _widht / _height; }

private:
  float _multiplier = 1;
  float _widht = 1;
  float _height = 1;

  STORED_RECORD(_multiplier, _widht, _height);
};

// By how much a layer's reference resolution grows, and its content shrinks, on screens of different shapes.
class LayerRationsConfig final : public BaseConfig {
public:
  float GetResolutionMultiplier() const;

  std::vector<std::string> Validate() const;

private:
  float _defaultMultiplierValue = 1;
  std::vector<ScreensByMultiplier> _rations;  // Narrowest first.

  STORED(LayerRationsConfig, BaseConfig, _defaultMultiplierValue, _rations);
};

// Gives each layer its multipliers.
class ScreenRationsConfig final : public BaseConfig {
public:
  const Ref<LayerRationsConfig>& OtherRations() const { return _otherRations; }
  Ref<LayerRationsConfig> GetLayerRations(std::optional<UiElementLayer> layer) const;

  std::vector<std::string> Validate() const;

private:
  struct LayerRations {
    UiElementLayer _layerType = UiElementLayer::Default;
    Ref<LayerRationsConfig> _rationsConfig;

    STORED_RECORD(_layerType, _rationsConfig);
  };

  std::vector<LayerRations> _rations;
  Ref<LayerRationsConfig> _otherRations;

  STORED(ScreenRationsConfig, BaseConfig, _rations, _otherRations);
};

}  // namespace Tidewell
