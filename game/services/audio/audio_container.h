/*
 * Gives the audio service one component from which to reach the music source, the ambient sources,
 * the effect pool and the mixer. CreateAudioSources must run before the effect pool is used.
 */
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace Tidewell {

class AudioMixer;
class AudioSource;

// The root of the audio system: all the game's sources, and their mixer.
class AudioContainer final : public Component {
public:
  const Ref<AudioSource>& MusicSource() const { return _musicSource; }
  const std::vector<Ref<AudioSource>>& AmbientSources() const { return _ambientSources; }
  const std::vector<Ref<AudioSource>>& EffectSources() const { return _effectsSources; }
  const Ref<AudioMixer>& Mixer() const { return _mixer; }

  void CreateAudioSources(uint32_t count);

private:
  Ref<AudioSource> _musicSource;
  std::vector<Ref<AudioSource>> _ambientSources;
  Ref<AudioSource> _effectSourceTemplate;
  Ref<AudioMixer> _mixer;
  // Built at run time from _effectSourceTemplate, so it is not stored and is empty until
  // CreateAudioSources.
  std::vector<Ref<AudioSource>> _effectsSources;

  STORED(AudioContainer, Component, _musicSource, _ambientSources, _effectSourceTemplate, _mixer);
};

}  // namespace Tidewell
