#pragma once

#include <deque>
#include <map>

#include "game/core/services/base_service.h"
#include "game/services/audio/i_audio_service.h"

namespace Tidewell {

class AudioClip;
class AudioContainer;
class AudioSettingsConfig;
class AudioSource;

// Owns the audio system and plays on it. At most one effect starts in a frame, and a clip does not start again while
// a copy of it has only just begun, so that a burst of the same effect is heard once.
class AudioService final : public BaseService, public IAudioService {
public:
  void PlayMusic(const AssetReferenceAudioClip& clip) override { AddToPlaylist(clip).Forget(); }
  void PlayEffect(const AssetReferenceAudioClip& clip, int loops, bool useMusicVolume) override;
  void PlayAmbient(const AssetReferenceAudioClip& clip) override { StartAmbient(clip).Forget(); }
  void StopEffect(const AssetReferenceAudioClip& clip) override { StopCopiesOf(clip).Forget(); }

  void SetMusicVolume(float volume) override;
  void SetEffectsVolume(float volume) override;
  void SetAmbientVolume(float volume) override;

  void ClearMusicPlaylist() override;
  void ClearAmbientPlaylist() override;
  void ClearPrewarmClips() override { _prewarmClips.clear(); }

private:
  // An effect that waits for its frame.
  struct EffectAudioClip {
    Ref<AudioClip> Clip;
    bool UseMusicVolume;
    bool Loop;
  };

  Task<> OnRun() override;
  void OnRelease() override;

  // Null, with a line in the log, when there is no such clip.
  Task<Ref<AudioClip>> LoadClip(AssetReferenceAudioClip reference);
  Task<> AddToPlaylist(AssetReferenceAudioClip reference);
  Task<> QueueEffect(AssetReferenceAudioClip reference, int loops, bool useMusicVolume);
  Task<> StartAmbient(AssetReferenceAudioClip reference);
  Task<> StopCopiesOf(AssetReferenceAudioClip reference);

  void OnFrame();
  void ContinuePlaylist();
  void StartNextEffect();
  bool HasJustBegun(const Ref<AudioClip>& clip) const;
  Ref<AudioSource> ChooseEffectSource() const;
  void SetLevel(const char* parameter, float volume);

  AssetReference _audioSystemReference;
  Ref<AudioSettingsConfig> _config;

  Ref<AudioContainer> _audioContainer;
  std::map<std::string, Ref<AudioClip>> _prewarmClips;
  std::deque<Ref<AudioClip>> _musicClips;
  std::deque<EffectAudioClip> _effectClips;
  float _linearEffectVolume = 0;
  Subscription _frames;

  STORED(AudioService, BaseService, _audioSystemReference, _config);
};

}  // namespace Tidewell
