#pragma once

#include "game/core/configs/base_config.h"

namespace Tidewell {

// The audio service's limits, and its scale of loudness.
class AudioSettingsConfig final : public BaseConfig {
public:
  uint32_t MaxEffectSources() const { return _maxEffectSources; }
  float SameSoundPercentageInterval() const { return _sameSoundPercentageInterval; }

  float ToDecibels(float linearVolume) const;
  float ToLinear(float decibels) const;

private:
  uint32_t _maxEffectSources = 10;
  float _sameSoundPercentageInterval = 0.25f;  // How far a clip must have played before it may start again.
  float _minDbVolumeValue = -144;              // The level of silence.
  float _snRatio = 20;                         // Decibels for a tenfold volume.

  STORED(AudioSettingsConfig, BaseConfig, _maxEffectSources, _sameSoundPercentageInterval, _minDbVolumeValue, _snRatio);
};

// Names an audio system's template. The running service has a reference of its own.
class AudioManagerConfig final : public BaseConfig {
public:
  const AssetReference& AudioSystemReference() const { return _audioSystemReference; }

  std::vector<std::string> Validate() const;

private:
  AssetReference _audioSystemReference;

  STORED(AudioManagerConfig, BaseConfig, _audioSystemReference);
};

}  // namespace Tidewell
