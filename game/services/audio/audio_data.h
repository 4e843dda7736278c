#pragma once

#include <vector>

#include "base/stored/stored.h"
#include "game/core/configs/asset_uid.h"

namespace Tidewell {

using AssetReferenceAudioClip = AssetReference;

enum class AudioSourceType { Music, Ambient, Effect };
ENUM_NAMES(AudioSourceType, Music, Ambient, Effect);

// What to play, and where.
struct AudioData {
  static constexpr int UntilStopped = -1;

  AudioSourceType Type = AudioSourceType::Music;
  AssetReferenceAudioClip AudioClipReference;
  int Loops = 1;  // Only effects heed it.
};

// An effect with its options, as a part of a config.
class AudioClipInfo {
public:
  const AssetReferenceAudioClip& GetAudioClip() const { return _audioClip; }
  bool UseMusicVolume() const { return _useMusicVolume; }
  int Loops() const { return _loops; }

  std::vector<AssetUid> GetAssets() const;

private:
  AssetReferenceAudioClip _audioClip;
  bool _useMusicVolume = false;
  int _loops = 0;

  STORED_RECORD(_audioClip, _useMusicVolume, _loops);
};

}  // namespace Tidewell
