/*
 * Looks up group levels by parameter name and turns decibels into factors. Setting a level goes
 * through the same lookup as reading one, so it cannot add a parameter.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

#include "base/diagnostics/errors.h"

namespace Tidewell {

REGISTER_STORED(AudioMixer);

namespace {

auto& MixerLevel(auto& levels, const std::string& parameter) {
  const auto level = levels.find(parameter);
  if (level == levels.end()) throw NotFoundError("The audio mixer has no parameter " + parameter);
  return level->second;
}

}  // namespace

float AudioMixer::GetFloat(const std::string& parameter) const { return MixerLevel(_levels, parameter); }

void AudioMixer::SetFloat(const std::string& parameter, float decibels) { MixerLevel(_levels, parameter) = decibels; }

// Twenty decibels are a factor of ten: 0 gives 1 and -20 gives 0.1.
float AudioMixer::Gain(const std::string& parameter) const { return std::pow(10.0f, GetFloat(parameter) / 20); }

}  // namespace Tidewell
