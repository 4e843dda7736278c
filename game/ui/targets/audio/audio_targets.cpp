/*
 * Turns four kinds of interface event into a target's Play event, which carries the target's
 * stored clip. The targets that listen to a button or a model keep their subscription in _cue,
 * which the base class drops in Release; the two pointer targets are called through handler
 * interfaces and need none.
 */
#include "game/ui/targets/audio/audio_targets.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "engine/loop/loop.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/location/input/pointer/input_queue_handler.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/element/ui_element.h"

namespace Tidewell {

class ButtonClickAudioTarget final : public BaseAudioEffectsTarget {
  void Initialize() override {
    // A button set in the template wins; otherwise one on the same object is used. With neither,
    // an error is logged and the target stays silent.
    if (!_button) _button = Owner()->GetComponent<Button>();
    if (!_button) return Log::Error("Not found button component");
    _cue = _button->OnClick.Subscribe(this, &ButtonClickAudioTarget::InvokePlay);
  }

  Ref<Button> _button;

  STORED(ButtonClickAudioTarget, BaseAudioEffectsTarget, _button);
};

class PointerClickAudioTarget final : public BaseAudioEffectsTarget, public IPointerPressHandler {
  void OnPointerClick(const PointerEvent&) override { InvokePlay(); }

  STORED(PointerClickAudioTarget, BaseAudioEffectsTarget);
};

class BeginDragAudioTarget final : public BaseAudioEffectsTarget, public IDragHandler {
  void OnEnable() override {
    // The queue is processed at both stages, so a drag queued after one need not wait a whole
    // frame.
    for (const Stage stage : {Stage::Frame, Stage::LateFrame})
      WhileEnabled(Loop::On(stage).Subscribe(this, [this] { _inputQueueHandler.ProcessInputQueue(); }));
  }

  void OnBeginDrag(const PointerEvent&) override {
    _inputQueueHandler.QueueInput(Bind(this, &BeginDragAudioTarget::InvokePlay));
  }

  InputQueueHandler _inputQueueHandler;

  STORED(BeginDragAudioTarget, BaseAudioEffectsTarget);
};

// Plays when its element is shown.
class PopupOpenEffectTarget final : public BaseAudioEffectsTarget {
  void Initialize() override {
    // Element() is already set when Initialize runs. Without a model nothing is subscribed.
    if (const auto model = Element()->Model()) _cue = model->OnShow.Subscribe(this, &PopupOpenEffectTarget::InvokePlay);
  }

  STORED(PopupOpenEffectTarget, BaseAudioEffectsTarget);
};

REGISTER_STORED(BaseAudioTarget);
REGISTER_STORED(BaseMusicTarget);
REGISTER_STORED(BaseAudioEffectsTarget);
REGISTER_STORED(ButtonClickAudioTarget);
REGISTER_STORED(PointerClickAudioTarget);
REGISTER_STORED(BeginDragAudioTarget);
REGISTER_STORED(PopupOpenEffectTarget);

}  // namespace Tidewell
