#pragma once

#include "base/async/task.h"
#include "game/services/audio/audio_data.h"

// None of these waits for a clip to load or to end. A type that a command cannot handle is thrown from Execute itself.
namespace Tidewell {

struct PlayAudioCommand {
  Task<> Execute() const;

  AudioData Data;
};

// Plays at least once, and never until stopped.
struct PlayEffectCommand {
  Task<> Execute() const;

  AssetReferenceAudioClip Clip;
  int Loops = 1;
  bool UseMusicVolume = false;
};

struct StopEffectCommand {
  Task<> Execute() const;

  AssetReferenceAudioClip Clip;
};

struct UpdateAudioVolumeCommand {
  Task<> Execute() const;

  AudioSourceType Type;
  float Value;
};

// For music and ambient sounds.
struct ClearAudioPlaylistCommand {
  Task<> Execute() const;

  AudioSourceType Type;
};

struct ClearAudioCacheCommand {
  Task<> Execute() const;
};

}  // namespace Tidewell
