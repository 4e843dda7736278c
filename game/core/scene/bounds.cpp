#include "game/core/scene/bounds.h"

#include "engine/render/camera.h"

namespace Tidewell {

Bounds Bounds::ToScreenBounds(const Camera& camera) const {
  return {camera.WorldToScreenPoint(Min), camera.WorldToScreenPoint(Max)};
}

}  // namespace Tidewell
