/*
 * Runs one of two stored lists of calls when a toggle changes, chosen by its new value.
 */
#include "game/ui/widgets/buttons/toggle_listener.h"

#include "engine/canvas/controls/toggle.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(ToggleListener);

void ToggleListener::OnAwake() {
  // The toggle must sit on this same object.
  WhileAlive(Owner()->GetComponent<Toggle>()->OnValueChanged.Subscribe(this, [this](bool isOn) {
    for (const MethodCall& call : isOn ? _selected : _deselected) call.Invoke();
  }));
}

}  // namespace Tidewell
