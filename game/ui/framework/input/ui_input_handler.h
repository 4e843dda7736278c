#pragma once

#include <optional>

#include "base/math/vector.h"
#include "engine/scene/component.h"
#include "game/core/lifetime/initializable.h"

namespace Tidewell {

class IUiElement;

// Turns presses on the interface, and Back, into messages.
class UiInputHandler final : public Component, public virtual IInitializable {
public:
  // Where the last press was, on the interface or not.
  static std::optional<Vector3> LastClickScreenPosition();
  static Ref<IUiElement> GetElement(Vector2 screenPosition);

  void Initialize() override;
  void Release() override { _subscriptions.Clear(); }

private:
  void OnClick(int pointer, bool isPressed);
  void OnLateFrame();

  Subscriptions _subscriptions;
  Ref<IUiElement> _pressedElement;
  Ref<IUiElement> _releasedElement;
  bool _pressed = false;
  bool _released = false;

  STORED(UiInputHandler, Component);
};

}  // namespace Tidewell
