/*
 * Works out a sprite's world bounds once, from its pixel bounds.
 */
#include "engine/render/sprite.h"

namespace Tidewell {

// PixelBounds reads `_shape`, so that field must stay declared before `_bounds`.
Sprite::Sprite(const Shape& shape)
    : _shape(shape),
      _bounds(Rect::FromMinMax(PixelBounds().Min() / shape.PixelsPerUnit, PixelBounds().Max() / shape.PixelsPerUnit)) {}

}  // namespace Tidewell
