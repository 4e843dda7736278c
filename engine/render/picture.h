#pragma once

#include <memory>
#include <vector>

#include "base/math/affine.h"
#include "engine/render/bitmap.h"

namespace Tidewell {

// Art that has no resolution of its own: it is turned into pixels at the size it is drawn at. A size that holds still
// gets a bitmap of its own; while a size is changing, the nearest one serves.
class Picture {
public:
  enum class Fit {
    Near,       // While the size changes, the nearest bitmap comes as it is, unless one has been resampled already.
    Resampled,  // Or resampled to the size, once a frame, so that every copy of it can be drawn pixel on pixel.
    Exact,      // Always a bitmap of just that size.
  };

  Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  virtual ~Picture();

  // Valid until the next BeginFrame.
  const Bitmap& BitmapFor(Vector2Int size, Fit fit) const;

  // Lets go of the bitmaps that have not been drawn for a while.
  static void BeginFrame();

  // Whether the picture, drawn with `pose` over `target` as a painter draws it, leaves colour at the world point: a
  // transparent part of it does not. It is told from a small copy of its own, made at the first question, so that the
  // answer is the same whatever size the picture is drawn at, or whether it is drawn at all.
  bool IsOpaqueAt(const Affine& pose, const Rect& target, Vector2 world) const;

protected:
  virtual Bitmap Rasterise(Vector2Int size) const = 0;

private:
  struct Raster {
    std::unique_ptr<Bitmap> Pixels;
    int64_t LastUsed;
  };
  struct Wish {
    Vector2Int Size;
    int64_t First;
    int64_t Last;
  };

  Raster* Nearest(Vector2Int size) const;
  bool HasSettled(Vector2Int size) const;
  const Bitmap& AddRaster(Vector2Int size) const;
  const Bitmap& StandIn(const Bitmap& nearest, Vector2Int size, Fit fit) const;

  mutable std::vector<Raster> _rasters;
  mutable std::vector<Raster> _standIns;  // Resampled from the rasters, for sizes that are passing by.
  mutable std::vector<Wish> _wishes;
  struct Opacity {
    Vector2Int Size;
    std::vector<uint8_t> Alphas;  // In rows from the top.
  };
  mutable std::unique_ptr<Opacity> _opacity;
};

}  // namespace Tidewell
