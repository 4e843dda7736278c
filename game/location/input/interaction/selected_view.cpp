/*
 * Reads the position from the object on each call, so it follows an object that moves.
 */
#include "game/location/input/interaction/selected_view.h"

#include "engine/scene/scene_object.h"

namespace Tidewell {

Vector3 SelectedLocationObject::WorldPosition() const { return _gameObject->Position(); }

}  // namespace Tidewell
