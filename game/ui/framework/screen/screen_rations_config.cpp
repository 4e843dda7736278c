/*
 * Picks the multiplier for the current screen's shape from one config, and the config for a layer
 * from another, with a default to fall back on in both.
 */
#include "game/ui/framework/screen/screen_rations_config.h"

#include "engine/render/screen.h"

namespace Tidewell {

float LayerRationsConfig::GetResolutionMultiplier() const {
  constexpr float CALCULATE_FAULT = 0.01f;
  const float aspect = Screen::Area().Width / Screen::Area().Height;
  float multiplier = _defaultMultiplierValue;
  for (const ScreensByMultiplier& screens : _rations) {
    // The entries must run narrowest first, as the last one before the break wins. The tolerance
    // lets an entry of 1.78 match a screen of 1.775, while one of 1.79 ends the search.
    if (screens.RatioAspect() - aspect >= CALCULATE_FAULT) break;
    multiplier = screens.Multiplier();
  }
  return multiplier;
}

Ref<LayerRationsConfig> ScreenRationsConfig::GetLayerRations(std::optional<UiElementLayer> layer) const {
  // No entry equals an empty `layer`, so that gets _otherRations.
  for (const LayerRations& rations : _rations)
    if (rations._layerType == layer) return rations._rationsConfig;
  return _otherRations;
}

std::vector<std::string> LayerRationsConfig::Validate() const {
  if (_defaultMultiplierValue > 0) return {};
  return {"_defaultMultiplierValue: a layer's resolution is multiplied by more than 0"};
}

std::vector<std::string> ScreenRationsConfig::Validate() const {
  if (_otherRations) return {};
  return {"_otherRations: the layers without rations of their own need these"};
}

REGISTER_CHECKED_STORED(LayerRationsConfig);
REGISTER_CHECKED_STORED(ScreenRationsConfig);

}  // namespace Tidewell
