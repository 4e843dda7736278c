#include "engine/render/picture.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/render/software_device.h"

namespace Tidewell {
namespace {

constexpr int FramesToSettle = 6;
constexpr int FramesToKeep = 240;
constexpr int MostSizesInUse = 16;
constexpr float MostMagnification = 1.2f;
constexpr float MostReduction = 2;
constexpr float LongestSide = 8192;
constexpr float MostPixels = 8e6f;

// The copy that tells the transparent parts, and what counts as colour there: the soft rim of a picture does not.
constexpr int OpacitySide = 128;
constexpr float LeastOpacity = 0.125f;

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

// Filtered as a device that draws on the processor would filter it, had it been placed on whole pixels.
Bitmap ResampledTo(const Bitmap& source, Vector2Int size) {
  Bitmap resampled(size);
  SoftwareDevice(resampled).Draw({.Across = {static_cast<float>(size.X), 0},
                                  .Down = {0, static_cast<float>(size.Y)},
                                  .Pixels = &source,
                                  .Source = {0, 0, source.Width(), source.Height()},
                                  .Tint = Color::White()},
                                 {0, 0, size.X, size.Y});
  return resampled;
}

}  // namespace

Picture::~Picture() { PicturesWithRasters().erase(this); }

const Bitmap& Picture::BitmapFor(Vector2Int wanted, Fit fit) const {
  const Vector2Int size = WithinLimits(wanted);
  // Art beyond the limits is stretched whatever it is made at, so a size that settles there is not worth the time.
  const bool canSettle = size == wanted;
  Raster* const nearest = Nearest(size);
  if (!nearest) return AddRaster(size);
  if (nearest->Pixels->Size() != size &&
      (fit == Fit::Exact || Mismatch(nearest->Pixels->Size(), size) > 1 || (canSettle && HasSettled(size))))
    return AddRaster(size);
  nearest->LastUsed = pictureFrame;
  if (nearest->Pixels->Size() == size) return *nearest->Pixels;
  return StandIn(*nearest->Pixels, size, fit);
}

bool Picture::IsOpaqueAt(const Affine& pose, const Rect& target, Vector2 world) const {
  if (!(target.Width > 0 && target.Height > 0)) return false;
  const float area = pose.XAxis.X * pose.YAxis.Y - pose.XAxis.Y * pose.YAxis.X;
  if (area == 0) return false;
  const Vector2 from = world - pose.Origin.XY();
  const Vector2 local =
      Vector2{from.X * pose.YAxis.Y - from.Y * pose.YAxis.X, from.Y * pose.XAxis.X - from.X * pose.XAxis.Y} / area;
  const float across = (local.X - target.X) / target.Width;
  const float down = (target.Max().Y - local.Y) / target.Height;
  if (!(across >= 0 && across < 1 && down >= 0 && down < 1)) return false;

  if (!_opacity) {
    const float scale = OpacitySide / std::max(target.Width, target.Height);
    const Bitmap pixels = Rasterise(WithinLimits({CeilToInt(target.Width * scale), CeilToInt(target.Height * scale)}));
    _opacity = std::make_unique<Opacity>(pixels.Size());
    for (int row = 0; row < pixels.Height(); ++row)
      for (int column = 0; column < pixels.Width(); ++column)
        _opacity->Alphas.push_back(static_cast<uint8_t>(pixels.Row(row)[column] >> 24));
  }
  const auto [width, height] = _opacity->Size;
  if (width <= 0 || height <= 0 || _opacity->Alphas.size() != static_cast<size_t>(width) * height) return false;
  const int x = std::min(static_cast<int>(across * width), width - 1);
  const int y = std::min(static_cast<int>(down * height), height - 1);
  return _opacity->Alphas[static_cast<size_t>(y) * width + x] >= LeastOpacity * 255;
}

void Picture::BeginFrame() {
  sharpenedPixels = 0;
  if (++pictureFrame % 30 != 0) return;
  std::erase_if(PicturesWithRasters(), [](const Picture* picture) {
    std::erase_if(picture->_rasters,
                  [](const Raster& raster) { return raster.LastUsed < pictureFrame - FramesToKeep; });
    std::erase_if(picture->_standIns, [](const Raster& standIn) { return standIn.LastUsed < pictureFrame - 1; });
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

// A zoom asks for a new size at nearly every frame, so a stand-in is kept only while its size is in use. One made
// in an earlier frame is no longer held by anyone.
const Bitmap& Picture::StandIn(const Bitmap& nearest, Vector2Int size, Fit fit) const {
  const auto made =
      std::ranges::find_if(_standIns, [&](const Raster& standIn) { return standIn.Pixels->Size() == size; });
  if (made != _standIns.end()) {
    made->LastUsed = pictureFrame;
    return *made->Pixels;
  }
  std::erase_if(_standIns, [](const Raster& standIn) { return standIn.LastUsed < pictureFrame; });
  if (fit != Fit::Resampled || _standIns.size() >= MostSizesInUse) return nearest;
  _standIns.push_back({std::make_unique<Bitmap>(ResampledTo(nearest, size)), pictureFrame});
  return *_standIns.back().Pixels;
}

const Bitmap& Picture::AddRaster(Vector2Int size) const {
  sharpenedPixels = std::min(sharpenedPixels + size.X * size.Y, SharpenedPixelsPerFrame);
  _rasters.push_back({std::make_unique<Bitmap>(Rasterise(size)), pictureFrame});
  PicturesWithRasters().insert(this);
  return *_rasters.back().Pixels;
}

}  // namespace Tidewell
