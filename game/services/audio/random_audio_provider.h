#pragma once

#include "game/core/providers/base_provider.h"
#include "game/services/audio/audio_data.h"

namespace Tidewell {

class IRandomAudioProvider : public LogicProviderInterface<IRandomAudioProvider> {
public:
  virtual const std::vector<AssetReferenceAudioClip>& RandomClips() const = 0;

  // The shortest and the longest pause before a clip, in seconds of real time.
  virtual float DelayMin() const = 0;
  virtual float DelayMax() const = 0;
};

// Plays one of its clips now and then, from the time a location has loaded: a gull, a distant bell.
class RandomAudioProvider final : public BaseProvider, public IRandomAudioProvider, public IAssetsHolder {
public:
  AudioSourceType GetAudioSourceType() const { return _audioSourceType; }
  const std::vector<AssetReferenceAudioClip>& RandomClips() const override { return _randomClips; }
  float DelayMin() const override { return _delayMin; }
  float DelayMax() const override { return _delayMax; }

  std::vector<AssetUid> GetAssets() const override;

private:
  Task<> OnRun() override;
  void OnRelease() override;
  Task<> PlayRandomClips();

  AudioSourceType _audioSourceType = AudioSourceType::Music;
  std::vector<AssetReferenceAudioClip> _randomClips;
  float _delayMin = 0;
  float _delayMax = 0;

  CancellationSource _cancellation;
  Subscription _locationLoaded;

  STORED(RandomAudioProvider, BaseProvider, _audioSourceType, _randomClips, _delayMin, _delayMax);
};

}  // namespace Tidewell
