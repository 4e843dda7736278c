#pragma once

#include "base/stored/asset.h"
#include "engine/render/picture.h"

namespace Tidewell {

// The edges of a nine-slice sprite that do not stretch, in its pixels.
struct SpriteBorder {
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;

  bool operator==(const SpriteBorder&) const = default;
};

// A piece of art: an SVG file, or an address like "emoji:🌾". Loading one draws nothing.
class Sprite : public Asset, public Picture {
public:
  // In the art's own pixels, which are also the units of the canvas.
  Vector2 Size() const { return _shape.Size; }

  // A fraction of the size, from the lower left.
  Vector2 Pivot() const { return _shape.Pivot; }
  const SpriteBorder& Border() const { return _shape.Border; }
  bool HasBorder() const { return _shape.Border != SpriteBorder{}; }
  float PixelsPerUnit() const { return _shape.PixelsPerUnit; }

  // Around the pivot: in the art's pixels, and in units of the world.
  Rect PixelBounds() const { return Rect::FromMinMax(-Size() * Pivot(), Size() - Size() * Pivot()); }
  const Rect& Bounds() const { return _bounds; }

protected:
  struct Shape {
    Vector2 Size;
    Vector2 Pivot{0.5f, 0.5f};
    SpriteBorder Border;
    float PixelsPerUnit = 100;
  };

  explicit Sprite(const Shape& shape);

private:
  Shape _shape;
  Rect _bounds;
};

}  // namespace Tidewell
