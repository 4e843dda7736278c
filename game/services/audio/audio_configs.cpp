/*
 * Converts between linear volume and the mixer's decibels, and checks the audio manager's config.
 * Both conversions divide or multiply by _snRatio, which must not be 0.
 */
#include "game/services/audio/audio_configs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tidewell {

REGISTER_STORED(AudioSettingsConfig);
REGISTER_CHECKED_STORED(AudioManagerConfig);

namespace {

constexpr float FaintestVolume = std::numeric_limits<float>::denorm_min();

}  // namespace

std::vector<std::string> AudioManagerConfig::Validate() const {
  if (!_audioSystemReference.IsSet()) return {"_audioSystemReference: the audio needs its system's template"};
  return {};
}

float AudioSettingsConfig::ToDecibels(float linearVolume) const {
  // With the defaults 1 gives 0 dB and 0.5 about -6 dB. Zero would give minus infinity and a
  // negative volume NaN, so both get the minimum level.
  return linearVolume > FaintestVolume ? _snRatio * std::log10(linearVolume) : _minDbVolumeValue;
}

float AudioSettingsConfig::ToLinear(float decibels) const {
  const float volume = std::pow(10.0f, decibels / _snRatio);
  // Anything above 0 dB is capped at 1. The default minimum of -144 comes back as about 6e-8, not
  // as exactly 0.
  return volume > FaintestVolume ? std::min(volume, 1.0f) : 0;
}

}  // namespace Tidewell
