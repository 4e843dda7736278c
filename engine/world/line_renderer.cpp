/*
 * Draws a segment between each point and the next in world space, and carries the box around them
 * back into the owner's space for its bounds.
 */
#include "engine/world/line_renderer.h"

#include "engine/render/painter.h"
#include "engine/scene/scene_object.h"
#include "engine/world/point_bounds.h"

namespace Tidewell {

REGISTER_STORED(LineRenderer);

Rect LineRenderer::LocalBounds() const {
  // The width is a length in the world, so the margin is added before the way back.
  const Rect world = BoundsOfPoints(_positions, _width / 2, [this](Vector3 position) { return InWorld(position); });
  return Owner()->LocalToWorld().Inverse().ApplyToRect(world);
}

void LineRenderer::Draw(Painter& painter) const {
  const size_t count = _positions.size();
  // A loop takes one more step, whose end wraps to the first point: three points give 0-1, 1-2 and
  // 2-0.
  for (size_t end = 1; end < count + (_loop ? 1 : 0); ++end)
    painter.DrawLine(InWorld(_positions[end - 1]), InWorld(_positions[end % count]), _width, _color);
}

Vector2 LineRenderer::InWorld(Vector3 position) const {
  return (_useWorldSpace ? position : Owner()->TransformPoint(position)).XY();
}

}  // namespace Tidewell
