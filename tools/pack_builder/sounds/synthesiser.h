#pragma once

#include <string>

#include "base/json/json.h"

namespace Tidewell {

// The WAV file of a sound's description (docs/texts_and_sounds.md). The same description gives the same bytes.
std::string SynthesiseSound(const Json& description);

}  // namespace Tidewell
