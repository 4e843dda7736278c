/*
 * Fills the pool of effect sources by copying one template under the container's own object,
 * naming the copies by index: a template called Effect gives Effect.0, Effect.1 and so on.
 */
#include "game/services/audio/audio_container.h"

#include "base/text/format.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(AudioContainer);

void AudioContainer::CreateAudioSources(uint32_t count) {
  _effectsSources.clear();
  for (uint32_t index = 0; index < count; ++index) {
    const Ref<AudioSource> source = Instantiate(_effectSourceTemplate, Owner());
    source->Owner()->SetName(Format("{0}.{1}", _effectSourceTemplate->Owner()->Name(), index));
    _effectsSources.push_back(source);
  }
}

}  // namespace Tidewell
