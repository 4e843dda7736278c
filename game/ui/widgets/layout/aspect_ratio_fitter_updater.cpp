/*
 * Calls SetDirty by name on the fitter beside it at awake, and does nothing if there is none.
 */
#include "game/ui/widgets/layout/aspect_ratio_fitter_updater.h"

#include "engine/canvas/layout/aspect_ratio_fitter.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(AspectRatioFitterUpdater);

void AspectRatioFitterUpdater::OnAwake() {
  if (const auto fitter = Owner()->GetComponent<AspectRatioFitter>()) fitter->CallMethod("SetDirty");
}

}  // namespace Tidewell
