#pragma once

#include "engine/render/bitmap.h"

namespace Tidewell {

// Whole pixels of a device, from its upper left; Right and Bottom are just outside.
struct PixelBox {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  PixelBox Intersection(const PixelBox& other) const;
  bool operator==(const PixelBox&) const = default;
};

// A parallelogram in the pixels of a device, where Y points down.
struct Quad {
  Vector2 Origin;  // Where the upper left of the source goes.
  Vector2 Across;
  Vector2 Down;
  const Bitmap* Pixels = nullptr;  // Without any, the quad is of the plain tint.
  PixelBox Source;
  Color Tint;
  bool HasSoftEdges = true;  // Not for pieces that must meet without a seam.

  bool IsUpright() const { return Across.Y == 0 && Down.X == 0; }
  Rect Bounds() const;
};

// Where quads end up: a bitmap, or a graphics card.
class PaintDevice {
public:
  virtual ~PaintDevice() = default;
  virtual Vector2Int Size() const = 0;
  virtual void Draw(const Quad& quad, const PixelBox& clip) = 0;

  // Whether a stretched quad costs it about what one drawn pixel on pixel does.
  virtual bool ScalesCheaply() const = 0;
};

}  // namespace Tidewell
