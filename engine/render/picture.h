#pragma once

#include <memory>
#include <vector>

#include "engine/render/bitmap.h"

namespace Tidewell {

// Art that has no resolution of its own: it is turned into pixels at the size it is drawn at. A size that holds still
// gets a bitmap of its own; while a size is changing, the nearest one serves.
class Picture {
public:
  enum class Fit { Near, Exact };

  Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  virtual ~Picture();

  // Valid until the next BeginFrame.
  const Bitmap& BitmapFor(Vector2Int size, Fit fit) const;

  // Lets go of the bitmaps that have not been drawn for a while.
  static void BeginFrame();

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

  mutable std::vector<Raster> _rasters;
  mutable std::vector<Wish> _wishes;
};

}  // namespace Tidewell
