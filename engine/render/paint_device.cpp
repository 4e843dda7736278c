/*
 * Works out overlaps of pixel boxes and the upright box around a slanted quad.
 */
#include "engine/render/paint_device.h"

#include <algorithm>
#include <cmath>

namespace Tidewell {

PixelBox PixelBox::Intersection(const PixelBox& other) const {
  return {std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
          std::min(Bottom, other.Bottom)};
}

// Across (3, 4) and Down (-4, 3) give a box of 7 by 7.
Rect Quad::Bounds() const {
  return Rect::Around(Origin + (Across + Down) / 2,
                      {std::abs(Across.X) + std::abs(Down.X), std::abs(Across.Y) + std::abs(Down.Y)});
}

}  // namespace Tidewell
