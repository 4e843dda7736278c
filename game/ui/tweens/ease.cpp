/*
 * Registers the curve-backed ease; its behaviour sits inline in the header.
 */
#include "game/ui/tweens/ease.h"

namespace Tidewell {

REGISTER_STORED(AnimationCurveEase);

}  // namespace Tidewell
