#pragma once

#include <map>
#include <string>

#include "base/stored/asset.h"
#include "base/stored/stored.h"

namespace Tidewell {

// The levels, in decibels, of the groups that sources play through. A group goes by the name of its parameter.
class AudioMixer final : public Asset {
public:
  // A parameter that the mixer does not have is a NotFoundError.
  float GetFloat(const std::string& parameter) const;
  void SetFloat(const std::string& parameter, float decibels);

  // The level as a factor.
  float Gain(const std::string& parameter) const;

private:
  std::map<std::string, float> _levels;

  STORED(AudioMixer, Asset, _levels);
};

}  // namespace Tidewell
