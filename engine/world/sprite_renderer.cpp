/*
 * Draws a sprite, whole or fitted to a set size, and tells whether it shows at a point. Draw and
 * the opacity test put a flip into the pose and keep the rectangle unflipped. LocalBounds mirrors
 * the rectangle instead, for use with the owner's plain pose.
 */
#include "engine/world/sprite_renderer.h"

#include "engine/render/painter.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(SpriteRenderer);

Vector2 SpriteRenderer::Size() const { return _size.value_or(_sprite ? _sprite->Bounds().Size() : Vector2{}); }

Rect SpriteRenderer::LocalBounds() const {
  Rect bounds = UnflippedBounds();
  // Mirrors about the pivot: a span from -1 to 3 becomes -3 to 1, with the width unchanged.
  if (_flipX) bounds.X = -bounds.Max().X;
  if (_flipY) bounds.Y = -bounds.Max().Y;
  return bounds;
}

void SpriteRenderer::Draw(Painter& painter) const {
  if (!_sprite) return;
  const Affine pose = FlippedPose();
  if (_size)
    painter.DrawSliced(*_sprite, pose, UnflippedBounds(), PaintWith(_color), 1 / _sprite->PixelsPerUnit());
  else
    painter.Draw(*_sprite, pose, _sprite->Bounds(), PaintWith(_color));
}

bool SpriteRenderer::IsDrawnAt(Vector2 world) const {
  if (!_sprite || !IsActiveAndEnabled() || _color.A <= 0) return false;
  // Slicing stretches parts of the art unequally, so a point can't be traced back to a pixel by
  // plain scaling.
  if (_size && _sprite->HasBorder()) return Bounds().Contains(world);
  return _sprite->IsOpaqueAt(FlippedPose(), UnflippedBounds(), world);
}

Affine SpriteRenderer::FlippedPose() const {
  Affine pose = Owner()->LocalToWorld();
  if (_flipX) pose.XAxis = -pose.XAxis;
  if (_flipY) pose.YAxis = -pose.YAxis;
  return pose;
}

Rect SpriteRenderer::UnflippedBounds() const {
  if (!_sprite) return {};
  if (!_size) return _sprite->Bounds();
  // The pivot is a fraction of the size: (4, 2) with pivot (0.5, 0) puts the corner at (-2, 0).
  const Vector2 corner = -*_size * _sprite->Pivot();
  return {corner.X, corner.Y, _size->X, _size->Y};
}

}  // namespace Tidewell
