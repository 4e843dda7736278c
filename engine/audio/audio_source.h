#pragma once

#include <string>

#include "engine/scene/component.h"

namespace Tidewell {

class AudioClip;
class AudioMixer;
class IAudioVoice;

// Plays one clip at a time through a group of a mixer, in real time. Disabling it stops it.
class AudioSource final : public Component {
public:
  const Ref<AudioClip>& Clip() const { return _clip; }
  void SetClip(Ref<AudioClip> clip);  // Stops what was playing.

  bool IsLooping() const { return _loop; }
  void SetLooping(bool loop) { _loop = loop; }  // For the next Play.

  float Volume() const { return _volume; }
  void SetVolume(float volume) { _volume = volume; }

  // From the start of the clip. Does nothing without one, or while disabled.
  void Play();
  void Stop();
  bool IsPlaying() const { return _isPlaying; }
  float PlaybackTime() const { return _time; }  // In seconds.

private:
  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void Advance();
  float Gain() const;

  Ref<AudioClip> _clip;
  Ref<AudioMixer> _mixer;
  std::string _group;
  float _volume = 1;
  bool _loop = false;

  Ref<IAudioVoice> _voice;
  float _time = 0;
  bool _isPlaying = false;

  STORED(AudioSource, Component, _clip, _mixer, _group, _volume, _loop);
};

}  // namespace Tidewell
