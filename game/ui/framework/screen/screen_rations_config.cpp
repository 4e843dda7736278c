#include "game/ui/framework/screen/screen_rations_config.h"

#include "engine/render/screen.h"

namespace Tidewell {

float LayerRationsConfig::GetResolutionMultiplier() const {
  constexpr float CALCULATE_FAULT = 0.01f;
  const float aspect = Screen::Area().Width / Screen::Area().Height;
  float multiplier = _defaultMultiplierValue;
  for (const ScreensByMultiplier& screens : _rations) {
    if (screens.RatioAspect() - aspect >= CALCULATE_FAULT) break;
    multiplier = screens.Multiplier();
  }
  return multiplier;
}

Ref<LayerRationsConfig> ScreenRationsConfig::GetLayerRations(std::optional<UiElementLayer> layer) const {
  for (const LayerRations& rations : _rations)
    if (rations._layerType == layer) return rations._rationsConfig;
  return _otherRations;
}

REGISTER_STORED(LayerRationsConfig);
REGISTER_STORED(ScreenRationsConfig);

}  // namespace Tidewell
