/*
 * Plays a clip through the output and keeps its own clock beside it, so time runs on even when
 * there is no voice. Play starts both, and Advance, on the input stage while enabled, refreshes
 * the gain and moves the clock.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_output.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"

namespace Tidewell {

REGISTER_STORED(AudioSource);

void AudioSource::SetClip(Ref<AudioClip> clip) {
  Stop();
  _clip = std::move(clip);
}

void AudioSource::Play() {
  Stop();
  if (!_clip || !IsActiveAndEnabled()) return;
  _isPlaying = true;
  if (const auto& output = Audio::Output()) _voice = output->Play(*_clip, _loop, Gain());
}

void AudioSource::Stop() {
  _voice = nullptr;
  _isPlaying = false;
  _time = 0;
}

void AudioSource::OnEnable() { WhileEnabled(Loop::On(Stage::Input).Subscribe(this, &AudioSource::Advance)); }

void AudioSource::Advance() {
  if (_voice) _voice->SetGain(Gain());
  if (!_isPlaying || Engine::Current().IsPaused()) return;

  _time += Time::UnscaledDeltaTime();
  // _clip is set whenever _isPlaying is, since SetClip stops the source first.
  if (_time < _clip->Length()) return;

  // The voice is kept: the device runs a little behind, and has the clip's tail still to play.
  _isPlaying = _loop;
  _time = _loop ? std::fmod(_time, _clip->Length()) : 0;
}

float AudioSource::Gain() const {
  // A volume of 0.5 with a mixer gain of 1.5 gives 0.75; anything above 1 is cut to 1.
  const float gain = _volume * (_mixer ? _mixer->Gain(_group) : 1);
  return gain > 0 ? std::min(gain, 1.0f) : 0;
}

}  // namespace Tidewell
