/*
 * Links a listener's visual appliances into one chain, and lets the listener on a view's root
 * start and release the nested ones below it.
 */
#include "game/location/input/pointer/input_listener.h"

#include "engine/scene/scene_object.h"
#include "game/location/input/appliances/input_visual_appliance.h"

namespace Tidewell {

// Each appliance gets the one before it as parent, and the last becomes the end of the chain. With
// A, null, B: A's parent is the empty default, B's is A, and VisualAppliance returns B. With no
// appliances it returns the default.
void BaseInputListener::Initialize() {
  _visualAppliance = EmptyAppliance::Default();
  for (const auto& appliance : _visualAppliances) {
    if (!appliance) continue;
    appliance->SetParentVisualAppliance(_visualAppliance);
    _visualAppliance = appliance;
  }
}

void InputListener::Initialize() {
  BaseInputListener::Initialize();
  for (const auto& nested : Owner()->GetComponentsInChildren<NestedInputListener>()) nested->Initialize();
}

void InputListener::Release() {
  BaseInputListener::Release();
  for (const auto& nested : Owner()->GetComponentsInChildren<NestedInputListener>()) nested->Release();
}

REGISTER_STORED(BaseInputListener);
REGISTER_STORED(InputListener);
REGISTER_STORED(NestedInputListener);

}  // namespace Tidewell
