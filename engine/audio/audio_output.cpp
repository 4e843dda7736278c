/*
 * Keeps the sound device in an engine module and ties it to the loop's pause event. Sources fetch
 * it through Audio::Output, which may give null.
 */
#include "engine/audio/audio_output.h"

#include "engine/loop/engine.h"
#include "engine/loop/loop.h"

namespace Tidewell {

namespace {

struct AudioState final : EngineModule {
  void Stop() override { Output = nullptr; }

  Ref<IAudioOutput> Output;
  Subscription Pausing;
};

}  // namespace

const Ref<IAudioOutput>& Audio::Output() { return Engine::Module<AudioState>().Output; }

void Audio::SetOutput(Ref<IAudioOutput> output) {
  AudioState& state = Engine::Module<AudioState>();
  // Subscribes before the move below, which would leave `output` null. The assignment also
  // replaces the former device's subscription.
  state.Pausing = output ? Loop::OnPause().Subscribe(output, &IAudioOutput::SetPaused) : Subscription();
  state.Output = std::move(output);
}

}  // namespace Tidewell
