#pragma once

#include "base/events/event.h"
#include "game/services/audio/audio_data.h"
#include "game/ui/targets/base_ui_target.h"

namespace Tidewell {

// Gives a part of a template a sound. Templates use ButtonClickAudioTarget, PointerClickAudioTarget,
// BeginDragAudioTarget and PopupOpenEffectTarget.
class BaseAudioTarget : public BaseUiTarget {
public:
  void InvokePlay() const { Play.Invoke(_clip); }
  void Release() override { _cue.Reset(); }

  Event<AssetReferenceAudioClip> Play;

protected:
  Subscription _cue;

private:
  AssetReferenceAudioClip _clip;

  STORED(BaseAudioTarget, BaseUiTarget, _clip);
};

class BaseMusicTarget : public BaseAudioTarget {
  STORED(BaseMusicTarget, BaseAudioTarget);
};

class BaseAudioEffectsTarget : public BaseAudioTarget {
  STORED(BaseAudioEffectsTarget, BaseAudioTarget);
};

}  // namespace Tidewell
