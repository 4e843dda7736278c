/*
 * Registers CanvasGroup and RectMask as stored types; Canvas::CollectShown applies them.
 */
#include "engine/canvas/canvas_group.h"

namespace Tidewell {

REGISTER_STORED(CanvasGroup);
REGISTER_STORED(RectMask);

}  // namespace Tidewell
