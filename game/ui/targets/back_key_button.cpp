#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/component.h"
#include "engine/scene/rect_transform.h"
#include "game/location/input/pointer/raycast_utility.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

// The way home of a screen that the player travelled to: the back key, with nothing open over the screen, presses
// it as a tap would. A button that a tap could not reach now (covered by a lesson's blocker, switched off after its
// first press, or hidden) is left alone, and the key goes on to ask whether to leave the game.
class BackKeyButton final : public Component {
  void OnEnable() override {
    if (!_button) _button = Owner()->GetComponent<Button>();
    WhileEnabled(Message::Ui::BackLeave::Subscribe(this, &BackKeyButton::OnBack));
  }

  void OnBack(const Message::Ui::BackLeave& message) {
    if (message.Left || !_button || !_button->IsActiveAndEnabled() || !_button->IsInteractable()) return;
    const SceneObject& owner = *_button->Owner();
    const Vector2 middle = LocalToScreenPoint(owner, owner.GetRect()->LocalRect().Center());
    const auto hits = RaycastUtility::RaycastUi<Button>(middle);
    if (hits.empty() || hits.front() != _button) return;
    message.Left = true;
    _button->Press();
  }

  Ref<Button> _button;

  STORED(BackKeyButton, Component, _button);
};

REGISTER_STORED(BackKeyButton);

}  // namespace Tidewell
