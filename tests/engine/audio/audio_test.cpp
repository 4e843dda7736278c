/*
 * Follows a sound from an AudioSource through its mixer to the output: with no output set, with
 * one that records gain and pause, and with SDL's dummy driver. The clip is a synthesised WAV of
 * one second, on which the expected times rest. Cut-off WAV data is refused when the clip is made.
 */
#include <cstdlib>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "engine/sdl/sdl_audio_output.h"
#include "tests/support/engine_test.h"
#include "tools/pack_builder/sounds/synthesiser.h"

namespace Tidewell {

namespace {

struct HeardVoice final : IAudioVoice {
  void SetGain(float gain) override { Gain = gain; }
  float Gain = 0;
};

struct ListeningOutput final : IAudioOutput {
  Ref<IAudioVoice> Play(const AudioClip&, bool, float gain) override {
    const auto voice = New<HeardVoice>();
    voice->Gain = gain;
    Last = voice;
    return voice;
  }
  void SetPaused(bool isPaused) override { IsPaused = isPaused; }

  // Weak, so that the voice lives only as long as the source holds it; an empty Lock() then shows
  // that the source has let go.
  Weak<HeardVoice> Last;
  bool IsPaused = false;
};

std::string OneSecondWav() {
  return SynthesiseSound(Json::Parse(R"({ "voices": [{ "notes": "A4", "attack": 0, "decay": 1 }] })"));
}

}  // namespace

class AudioTest : public EngineTest {
protected:
  Ref<AudioSource> MakeSource() {
    AddAsset("Beep.wav", OneSecondWav());
    AddAsset("Desk.json", R"({ "$type": "AudioMixer", "_levels": { "Main": 0 } })");
    AddAsset("Speaker.json", R"({ "components": [
      { "$type": "AudioSource", "_clip": "Beep", "_mixer": "Desk", "_group": "Main", "_volume": 0.5 }] })");
    return Assets::Load<SceneObject>("Speaker")->Instantiate()->GetComponent<AudioSource>();
  }
};

TEST_F(AudioTest, ASourceKeepsTimeWithNoDevice) {
  const auto source = MakeSource();
  source->Play();
  RunFor(900ms);
  EXPECT_NEAR(source->PlaybackTime(), 0.9, 0.03);
  RunFor(200ms);
  EXPECT_FALSE(source->IsPlaying());

  source->SetLooping(true);
  source->Play();
  RunFor(2500ms);
  // A loop of one second is 0.5 s into its third round after 2.5 s.
  EXPECT_NEAR(source->PlaybackTime(), 0.5, 0.03);
}

TEST_F(AudioTest, TheDeviceFollowsTheMixerThePauseAndTheSourcesEnd) {
  const auto output = New<ListeningOutput>();
  Audio::SetOutput(output);
  const auto source = MakeSource();
  source->Play();
  EXPECT_FLOAT_EQ(output->Last.Lock()->Gain, 0.5f);

  Assets::Load<AudioMixer>("Desk")->SetFloat("Main", -20);
  Step();
  // Levels are in decibels: -20 is a factor of 0.1, which with the volume of 0.5 gives 0.05.
  // Loading "Desk" again yields the same mixer that the source uses, or the change would not reach
  // it.
  EXPECT_FLOAT_EQ(output->Last.Lock()->Gain, 0.05f);

  Engine::Current().SetPaused(true);
  EXPECT_TRUE(output->IsPaused);

  source->Owner()->DestroyImmediate();
  EXPECT_FALSE(output->Last.Lock());
}

TEST_F(AudioTest, SdlPlaysOurClips) {
  // This has to come before the output is opened, when SDL picks its driver; the dummy one needs
  // no sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_TRUE(OpenSdlAudioOutput()->Play(*New<AudioClip>(OneSecondWav()), false, 1));
}

TEST_F(AudioTest, ABrokenFileIsRefused) {
  const std::string wav = OneSecondWav();
  // In a plain 44-byte WAV header, 14 and 40 both fall inside it; the last length keeps the header
  // but loses one byte of the file, so the declared sizes must be checked against what is there.
  for (const size_t length : {size_t{0}, size_t{14}, size_t{40}, wav.size() - 1})
    EXPECT_THROW(New<AudioClip>(wav.substr(0, length)), FormatError) << length;
}

}  // namespace Tidewell
