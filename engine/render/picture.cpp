#include "engine/render/picture.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Tidewell {
namespace {

constexpr int FramesToSettle = 6;
constexpr int FramesToKeep = 240;
constexpr int MostSizesInUse = 16;
constexpr float MostMagnification = 1.2f;
constexpr float MostReduction = 2;
constexpr float LongestSide = 8192;
constexpr float MostPixels = 8e6f;

// When a zoom ends everything settles at once, so the sharpening is spread over frames.
constexpr int SharpenedPixelsPerFrame = 200'000;

int64_t pictureFrame = 0;
int sharpenedPixels = 0;

std::unordered_set<const Picture*>& PicturesWithRasters() {
  static std::unordered_set<const Picture*> pictures;
  return pictures;
}

Vector2Int WithinLimits(Vector2Int size) {
  const float width = std::max(size.X, 1);
  const float height = std::max(size.Y, 1);
  if (size.X > 0 && size.Y > 0 && std::max(width, height) <= LongestSide && width * height <= MostPixels) return size;
  const float scale = std::min({1.0f, LongestSide / std::max(width, height), std::sqrt(MostPixels / (width * height))});
  return {CeilToInt(width * scale), CeilToInt(height * scale)};
}

// Up to 1 for a bitmap that may stand in for that size.
float Mismatch(Vector2Int bitmap, Vector2Int wanted) {
  const auto along = [](float have, float want) {
    return want > have ? (want / have - 1) / (MostMagnification - 1) : (have / want - 1) / (MostReduction - 1);
  };
  return std::max(along(bitmap.X, wanted.X), along(bitmap.Y, wanted.Y));
}

}  // namespace

Picture::~Picture() { PicturesWithRasters().erase(this); }

const Bitmap& Picture::BitmapFor(Vector2Int size, Fit fit) const {
  size = WithinLimits(size);
  Raster* const nearest = Nearest(size);
  if (!nearest) return AddRaster(size);
  if (nearest->Pixels->Size() != size &&
      (fit == Fit::Exact || Mismatch(nearest->Pixels->Size(), size) > 1 || HasSettled(size)))
    return AddRaster(size);
  nearest->LastUsed = pictureFrame;
  return *nearest->Pixels;
}

void Picture::BeginFrame() {
  sharpenedPixels = 0;
  if (++pictureFrame % 30 != 0) return;
  std::erase_if(PicturesWithRasters(), [](const Picture* picture) {
    std::erase_if(picture->_rasters,
                  [](const Raster& raster) { return raster.LastUsed < pictureFrame - FramesToKeep; });
    return picture->_rasters.empty();
  });
}

Picture::Raster* Picture::Nearest(Vector2Int size) const {
  for (Raster& raster : _rasters)
    if (raster.Pixels->Size() == size) return &raster;
  const auto mismatch = [&](const Raster& raster) { return Mismatch(raster.Pixels->Size(), size); };
  return _rasters.empty() ? nullptr : &*std::ranges::min_element(_rasters, {}, mismatch);
}

bool Picture::HasSettled(Vector2Int size) const {
  std::erase_if(_wishes, [](const Wish& wish) { return wish.Last < pictureFrame - 1; });
  const auto wish = std::ranges::find(_wishes, size, &Wish::Size);
  if (wish == _wishes.end()) {
    if (_wishes.size() < MostSizesInUse) _wishes.push_back({size, pictureFrame, pictureFrame});
    return false;
  }
  wish->Last = pictureFrame;
  const auto isInUse = [](const Raster& raster) { return raster.LastUsed >= pictureFrame - 1; };
  return pictureFrame - wish->First >= FramesToSettle && sharpenedPixels < SharpenedPixelsPerFrame &&
         std::ranges::count_if(_rasters, isInUse) < MostSizesInUse;
}

const Bitmap& Picture::AddRaster(Vector2Int size) const {
  sharpenedPixels = std::min(sharpenedPixels + size.X * size.Y, SharpenedPixelsPerFrame);
  _rasters.push_back({std::make_unique<Bitmap>(Rasterise(size)), pictureFrame});
  PicturesWithRasters().insert(this);
  return *_rasters.back().Pixels;
}

}  // namespace Tidewell
