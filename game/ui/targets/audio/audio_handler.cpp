/*
 * Connects audio targets to the commands that play their clips: a target raises Play, and the base
 * class it derives from decides between music and effect.
 */
#include "game/services/audio/audio_commands.h"
#include "game/ui/targets/audio/audio_targets.h"
#include "game/ui/targets/base_ui_handler.h"

namespace Tidewell {

// Plays the clips of audio targets, as music or as effects.
class AudioHandler final : public BaseUiHandler<BaseAudioTarget> {
  void AddTarget(const Ref<BaseAudioTarget>& target) override {
    // Comes first because it makes the binding that WhileHeld looks up; without it that lookup
    // would throw.
    BaseUiHandler::AddTarget(target);
    if (Is<BaseMusicTarget>(target)) WhileHeld(target, target->Play.Subscribe(&PlayMusic));
    if (Is<BaseAudioEffectsTarget>(target)) WhileHeld(target, target->Play.Subscribe(&PlayEffect));
  }

  static void PlayMusic(const AssetReferenceAudioClip& clip) {
    PlayAudioCommand{{AudioSourceType::Music, clip}}.Execute().Forget();
  }
  static void PlayEffect(const AssetReferenceAudioClip& clip) { PlayEffectCommand{clip}.Execute().Forget(); }

  STORED(AudioHandler, BaseUiHandler);
};

REGISTER_STORED(AudioHandler);

}  // namespace Tidewell
