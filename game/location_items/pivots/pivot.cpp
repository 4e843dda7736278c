/*
 * Both kinds of pivot read their owner's position on each call, so they follow a moving object.
 */
#include "game/location_items/pivots/pivot.h"

#include "engine/scene/scene_object.h"

namespace Tidewell {

Vector3 Pivot::WorldPosition() const { return Owner()->Position(); }

Vector3 ElementPivot::WorldPosition() const { return Owner()->Position(); }

REGISTER_STORED(Pivot);
REGISTER_STORED(ElementPivot);

}  // namespace Tidewell
