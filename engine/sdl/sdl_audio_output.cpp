#include "engine/sdl/sdl_audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/audio_clip.h"

namespace Tidewell {

namespace {

// Holds its output, so that the device closes only after the last voice has gone.
class SdlAudioVoice final : public IAudioVoice {
public:
  SdlAudioVoice(Ref<IAudioOutput> output, Mix_Chunk* chunk) : _output(std::move(output)), _chunk(chunk) {}
  ~SdlAudioVoice() override { Mix_FreeChunk(_chunk); }

  void SetGain(float gain) override { Mix_VolumeChunk(_chunk, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME))); }

private:
  Ref<IAudioOutput> _output;
  Mix_Chunk* _chunk;
};

class SdlAudioOutput final : public IAudioOutput {
public:
  ~SdlAudioOutput() override {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  Ref<IAudioVoice> Play(const AudioClip& clip, bool loop, float gain) override {
    const std::string& file = clip.WavFile();
    Mix_Chunk* const chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
    if (!chunk) return nullptr;

    const auto voice = New<SdlAudioVoice>(this, chunk);
    voice->SetGain(gain);
    if (Mix_PlayChannel(-1, chunk, loop ? -1 : 0) < 0) return nullptr;
    return voice;
  }

  void SetPaused(bool isPaused) override { isPaused ? Mix_Pause(-1) : Mix_Resume(-1); }
};

}  // namespace

Ref<IAudioOutput> OpenSdlAudioOutput() {
  // At the rate of our own clips, so that starting one resamples nothing on the main thread.
  constexpr int SampleRate = 22050, Speakers = 2, BufferSamples = 512, Voices = 32;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  if (Mix_OpenAudioDevice(SampleRate, AUDIO_S16SYS, Speakers, BufferSamples, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(Voices);
  return New<SdlAudioOutput>();
}

}  // namespace Tidewell
