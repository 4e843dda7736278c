#pragma once

#include "game/core/services/i_service.h"
#include "game/services/audio/audio_data.h"

namespace Tidewell {

// The game's sound; features reach it through the audio commands. Every call returns at once, and a sound starts when
// its clip has loaded. Volumes are linear: 1 is on, 0 is off.
class IAudioService : public ServiceInterface<IAudioService> {
public:
  // Adds the clip to a playlist that repeats.
  virtual void PlayMusic(const AssetReferenceAudioClip& clip) = 0;
  virtual void PlayEffect(const AssetReferenceAudioClip& clip, int loops, bool useMusicVolume) = 0;
  virtual void PlayAmbient(const AssetReferenceAudioClip& clip) = 0;

  // Plays that still wait for their frame are not stopped.
  virtual void StopEffect(const AssetReferenceAudioClip& clip) = 0;

  virtual void SetMusicVolume(float volume) = 0;
  virtual void SetEffectsVolume(float volume) = 0;
  virtual void SetAmbientVolume(float volume) = 0;

  virtual void ClearMusicPlaylist() = 0;
  virtual void ClearAmbientPlaylist() = 0;
  virtual void ClearPrewarmClips() = 0;
};

}  // namespace Tidewell
