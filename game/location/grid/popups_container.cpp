/*
 * Indexes a location's popups by name and hands their canvases the camera.
 */
#include "game/location/grid/popups_container.h"

#include "engine/canvas/canvas.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(PopupsContainer);

void PopupsContainer::Initialize() {
  // Without this, a second call would take its own earlier entries for duplicate names and throw.
  PopupsMap.clear();
  for (const auto& popup : Popups)
    if (!PopupsMap.emplace(popup->Name(), popup).second) throw Error("Two popups are named " + popup->Name() + ".");
}

void PopupsContainer::InitializeCamera(const Ref<Camera>& camera) const {
  for (const auto& popup : Popups) popup->GetComponent<Canvas>()->SetWorldCamera(camera);
}

}  // namespace Tidewell
