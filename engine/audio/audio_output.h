#pragma once

#include "base/object/object.h"

namespace Tidewell {

class AudioClip;

// One clip sounding on the output. Dropping it silences it.
class IAudioVoice : public virtual Object {
public:
  virtual void SetGain(float gain) = 0;
};

// A sound device. Gains run from 0 to 1.
class IAudioOutput : public virtual Object {
public:
  // Null when the clip cannot be played.
  virtual Ref<IAudioVoice> Play(const AudioClip& clip, bool loop, float gain) = 0;
  virtual void SetPaused(bool isPaused) = 0;
};

// Where sources are heard. With no output they are silent, and keep time all the same.
struct Audio {
  static const Ref<IAudioOutput>& Output();
  static void SetOutput(Ref<IAudioOutput> output);
};

}  // namespace Tidewell
