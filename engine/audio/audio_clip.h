#pragma once

#include <string>

#include "base/stored/asset.h"

namespace Tidewell {

// A sound, from a ".wav" file of plain samples.
class AudioClip final : public Asset {
public:
  // Anything but a whole WAV file with at least one sample is a FormatError.
  explicit AudioClip(std::string wavFile);

  float Length() const { return _length; }  // In seconds.
  const std::string& WavFile() const { return _wavFile; }

private:
  std::string _wavFile;
  float _length;
};

}  // namespace Tidewell
