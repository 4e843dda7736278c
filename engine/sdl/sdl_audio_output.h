#pragma once

#include "engine/audio/audio_output.h"

namespace Tidewell {

// The machine's default sound device; null when it has none.
Ref<IAudioOutput> OpenSdlAudioOutput();

}  // namespace Tidewell
