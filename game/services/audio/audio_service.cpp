/*
 * Plays music, ambient sounds and effects through the sources of one instantiated audio container.
 * Requests load their clip through a shared cache; music and effects then wait in queues that the
 * frame handler drains, while ambient sounds start as soon as they are loaded. Each frame
 * continues the music playlist and starts at most one effect. Volumes go to the mixer in decibels.
 * OnRun must have finished before the container is used.
 */
#include "game/services/audio/audio_service.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "game/core/application/application_utility.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/services/audio/audio_configs.h"
#include "game/services/audio/audio_container.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

REGISTER_STORED(AudioService);

namespace {

constexpr char MusicVolumeParameter[] = "MusicVolume";
constexpr char EffectVolumeParameter[] = "EffectsVolume";
constexpr char AmbientVolumeParameter[] = "AmbientVolume";

// Needs a source that has a clip; both users make sure that it is playing first.
float PlayedFraction(const Ref<AudioSource>& source) { return source->PlaybackTime() / source->Clip()->Length(); }

Ref<AudioSource> FirstIdle(const std::vector<Ref<AudioSource>>& sources) {
  for (const auto& source : sources)
    if (!source->IsPlaying()) return source;
  return nullptr;
}

}  // namespace

Task<> AudioService::OnRun() {
  const Ref<SceneObject> system =
      co_await CustomInstantiate(_audioSystemReference, nullptr, true, Global::GLOBAL_RELEASE_TRIGGER);
  system->KeepOnSceneLoad();
  _audioContainer = system->GetComponent<AudioContainer>();
  // At least one source, even if the config says 0: ChooseEffectSource dereferences the largest
  // element of the pool, which must not be empty.
  _audioContainer->CreateAudioSources(std::max(1u, _config->MaxEffectSources()));
  // Subscribed last, because OnFrame uses the container without checking it.
  _frames = ApplicationUtility::FrameEvent().Subscribe(this, &AudioService::OnFrame);
}

void AudioService::OnRelease() {
  // Drops the frame subscription first, so no frame handler runs on the cleared queues or the
  // destroyed container.
  _frames = {};
  _prewarmClips.clear();
  _musicClips.clear();
  _effectClips.clear();

  // Nothing else would end it, and its loops would sound on under those of the next session.
  if (Alive(_audioContainer)) _audioContainer->Owner()->DestroyImmediate();
}

void AudioService::PlayEffect(const AssetReferenceAudioClip& clip, int loops, bool useMusicVolume) {
  // Nobody waits for the load, so effects queue in the order in which their clips arrive, which
  // may differ from the order of the calls.
  QueueEffect(clip, loops, useMusicVolume).Forget();
}

void AudioService::SetMusicVolume(float volume) { SetLevel(MusicVolumeParameter, volume); }

void AudioService::SetEffectsVolume(float volume) {
  // Kept in linear form as well, since StartNextEffect sets it directly on the source.
  _linearEffectVolume = volume;
  SetLevel(EffectVolumeParameter, volume);
}

void AudioService::SetAmbientVolume(float volume) { SetLevel(AmbientVolumeParameter, volume); }

void AudioService::SetLevel(const char* parameter, float volume) {
  _audioContainer->Mixer()->SetFloat(parameter, _config->ToDecibels(volume));
}

void AudioService::ClearMusicPlaylist() {
  // The list goes together with the clip; otherwise the next frame would start the next track.
  _musicClips.clear();
  _audioContainer->MusicSource()->SetClip(nullptr);
}

void AudioService::ClearAmbientPlaylist() {
  for (const auto& source : _audioContainer->AmbientSources()) source->SetClip(nullptr);
}

// Answers null for an invalid reference or a failed load, and callers must check. The reference is
// taken by value, because the coroutine can outlive the caller's argument.
Task<Ref<AudioClip>> AudioService::LoadClip(AssetReferenceAudioClip reference) {
  if (!AssetReferenceIsValid(reference)) {
    Log::Error("Audio clip asset reference is not valid");
    co_return nullptr;
  }
  if (const auto cached = _prewarmClips.find(reference.AssetGuid()); cached != _prewarmClips.end())
    co_return cached->second;

  const Ref<AudioClip> clip = co_await TryLoad<AudioClip>(reference, Global::GLOBAL_RELEASE_TRIGGER);
  if (clip)
    _prewarmClips.try_emplace(reference.AssetGuid(), clip);
  else
    Log::Warning("[AudioService.PlayEffect] '" + reference.AssetGuid() + "' not loaded.");
  co_return clip;
}

Task<> AudioService::AddToPlaylist(AssetReferenceAudioClip reference) {
  if (const auto clip = co_await LoadClip(reference)) _musicClips.push_back(clip);
}

Task<> AudioService::QueueEffect(AssetReferenceAudioClip reference, int loops, bool useMusicVolume) {
  const auto clip = co_await LoadClip(reference);
  if (!clip) co_return;

  const bool loop = loops == AudioData::UntilStopped;
  // UntilStopped gives one entry with Loop set. A count of 0, or another negative one, gives none.
  for (int play = 0; play < (loop ? 1 : loops); ++play) _effectClips.push_back({clip, useMusicVolume, loop});
}

Task<> AudioService::StartAmbient(AssetReferenceAudioClip reference) {
  const auto clip = co_await LoadClip(reference);
  if (!clip) co_return;

  const auto source = FirstIdle(_audioContainer->AmbientSources());
  if (!source) co_return Log::Warning("Not enough audio sources. Consider creating additional ones");
  source->SetClip(clip);
  source->Play();
}

Task<> AudioService::StopCopiesOf(AssetReferenceAudioClip reference) {
  const Ref<AudioClip> clip = co_await TryLoad<AudioClip>(reference);
  // Compares the clip itself, so every effect source that holds it stops, whichever request
  // started it.
  for (const auto& source : _audioContainer->EffectSources())
    if (source->Clip() == clip) source->Stop();
}

void AudioService::OnFrame() {
  ContinuePlaylist();
  StartNextEffect();
}

void AudioService::ContinuePlaylist() {
  const Ref<AudioSource>& source = _audioContainer->MusicSource();
  if (source->IsPlaying() || _musicClips.empty()) return;

  source->SetClip(_musicClips.front());
  source->Play();
  // The started track goes to the back, so the playlist repeats: A, B, C becomes B, C, A while A
  // plays, and a single track follows itself.
  std::ranges::rotate(_musicClips, _musicClips.begin() + 1);
}

void AudioService::StartNextEffect() {
  if (_effectClips.empty()) return;
  // Copied, because pop_front destroys the entry. It leaves the queue even if the check below
  // drops it.
  const EffectAudioClip effect = _effectClips.front();
  _effectClips.pop_front();
  if (HasJustBegun(effect.Clip)) return;

  const Ref<AudioSource> source = ChooseEffectSource();
  source->SetClip(effect.Clip);
  // Sources are reused, so looping and volume are set each time, or they would carry over from the
  // previous effect.
  source->SetLooping(effect.Loop);
  // The mixer holds the music level in decibels and the source takes a linear volume, so -6 dB
  // becomes about 0.5.
  source->SetVolume(effect.UseMusicVolume ? _config->ToLinear(_audioContainer->Mixer()->GetFloat(MusicVolumeParameter))
                                          : _linearEffectVolume);
  source->Play();
}

// At the default interval of 0.25, a clip of 2 seconds blocks a new start of itself for its first
// half second. The playing check comes first, as an unused source may have no clip to measure.
bool AudioService::HasJustBegun(const Ref<AudioClip>& clip) const {
  return std::ranges::any_of(_audioContainer->EffectSources(), [&](const Ref<AudioSource>& source) {
    return source->IsPlaying() && source->Clip() == clip &&
           PlayedFraction(source) < _config->SameSoundPercentageInterval();
  });
}

Ref<AudioSource> AudioService::ChooseEffectSource() const {
  const auto& pool = _audioContainer->EffectSources();
  if (Ref<AudioSource> idle = FirstIdle(pool)) return idle;
  // All sources are busy here, so the one nearest its end gives way: a source at 0.9 is taken
  // before one at 0.4.
  return *std::ranges::max_element(pool, {}, PlayedFraction);
}

}  // namespace Tidewell
