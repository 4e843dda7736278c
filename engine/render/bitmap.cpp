/*
 * Draws, scales and recolours bitmaps on the CPU, handling a pixel's four channels as one float
 * vector. For each target pixel Stamp makes a Footprint per axis, AverageOf sums the source under
 * it, and the sum is blended over what is there. This relies on colours multiplied by their alpha,
 * which Pack makes and ColorAt undoes. Grey and Silhouette build their copies once and keep them.
 */
#include "engine/render/bitmap.h"

#include <algorithm>
#include <bit>

#include "base/diagnostics/errors.h"

namespace Tidewell {
namespace {

using Channels = float __attribute__((vector_size(16)));
using ChannelBytes = uint8_t __attribute__((vector_size(4)));

Channels ChannelsOf(uint32_t pixel) { return __builtin_convertvector(std::bit_cast<ChannelBytes>(pixel), Channels); }

uint32_t PixelOf(Channels channels) {
  return std::bit_cast<uint32_t>(__builtin_convertvector(channels + 0.49f, ChannelBytes));
}

// The source pixels along one axis that one target pixel averages.
struct Footprint {
  Footprint(int pixel, float targetStart, float targetLength, int sourceLength) {
    const float ratio = sourceLength / targetLength;
    const float middle = (pixel + 0.5f - targetStart) * ratio;
    // Shrinking averages `ratio` pixels, while enlarging still spans one and so blends neighbours.
    // From 2 pixels to 4, target pixel 1 has its middle at 0.75 and spans 0.25 to 1.25, which
    // gives weights of 0.75 and 0.25.
    Length = std::max(ratio, 1.0f);
    Start = middle - Length / 2;
    First = std::max(FloorToInt(Start), 0);
    End = std::min(CeilToInt(Start + Length), sourceLength);
  }

  float Weight(int source) const {
    return (std::min(source + 1.0f, Start + Length) - std::max<float>(source, Start)) / Length;
  }

  float Start;
  float Length;
  int First;
  int End;
};

Channels AverageOf(const Bitmap& source, const Footprint& across, const Footprint& down) {
  Channels sum{};
  for (int y = down.First; y < down.End; ++y) {
    const uint32_t* row = source.Row(y);
    for (int x = across.First; x < across.End; ++x)
      if (row[x]) sum += ChannelsOf(row[x]) * (across.Weight(x) * down.Weight(y));
  }
  return sum;
}

template <class Change>
const Bitmap& VariantOf(const Bitmap& bitmap, std::unique_ptr<Bitmap>& variant, Change change) {
  if (!variant) {
    variant = std::make_unique<Bitmap>(bitmap.Size());
    std::transform(bitmap.Row(0), bitmap.Row(bitmap.Height()), variant->Row(0), change);
  }
  return *variant;
}

}  // namespace

Bitmap::Bitmap(Vector2Int size, Color color)
    : _size{std::max(size.X, 0), std::max(size.Y, 0)}, _pixels(static_cast<size_t>(_size.X) * _size.Y, Pack(color)) {}

uint32_t Bitmap::Pack(Color color) {
  // The comparison is false for NaN, which therefore gives 0 as negative values do.
  const auto unit = [](float value) { return value > 0 ? std::min(value, 1.0f) : 0; };
  return PixelOf(Channels{unit(color.B), unit(color.G), unit(color.R), 1} * (unit(color.A) * 255));
}

Color Bitmap::ColorAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) throw NotFoundError("The pixel lies outside the bitmap.");
  const Channels pixel = ChannelsOf(Row(y)[x]);
  // Without alpha no colour can be recovered, and the division would be 0 / 0.
  if (pixel[3] == 0) return Color::Clear();
  return {pixel[2] / pixel[3], pixel[1] / pixel[3], pixel[0] / pixel[3], pixel[3] / 255};
}

void Bitmap::Stamp(const Bitmap& source, const Rect& target, Color tint) {
  if (source._pixels.empty() || !(target.Width > 0 && target.Height > 0)) return;
  const Channels factor = ChannelsOf(Pack(tint)) / 255;
  const Rect reach = target.Intersection(Area());
  for (int y = FloorToInt(reach.Y); y < std::min(CeilToInt(reach.Max().Y), Height()); ++y) {
    const Footprint down(y, target.Y, target.Height, source.Height());
    for (int x = FloorToInt(reach.X); x < std::min(CeilToInt(reach.Max().X), Width()); ++x) {
      const Channels over = AverageOf(source, Footprint(x, target.X, target.Width, source.Width()), down) * factor;
      // The old pixel stays by the alpha left over: an `over` alpha of 51 is a fifth, so 0.8 of it
      // remains.
      Row(y)[x] = PixelOf(over + ChannelsOf(Row(y)[x]) * (1 - over[3] / 255));
    }
  }
}

const Bitmap& Bitmap::Grey(float amount) const {
  constexpr int Steps = 16;
  const int step = amount > 0 ? std::min(RoundToInt(amount * Steps), Steps) : 0;
  if (step == 0) return *this;
  if (_greys.size() < Steps) _greys.resize(Steps);
  const uint32_t kept = Steps - step;
  return VariantOf(*this, _greys[step - 1], [step, kept](uint32_t pixel) {
    // The weights add up to 256, so white is still 255 after the shift.
    const uint32_t light = ((pixel >> 16 & 255) * 77 + (pixel >> 8 & 255) * 150 + (pixel & 255) * 29) >> 8;
    uint32_t mixed = pixel & 0xff000000;
    for (const int shift : {0, 8, 16})
      mixed |= (((pixel >> shift & 255) * kept + light * step + Steps / 2) / Steps) << shift;
    return mixed;
  });
}

const Bitmap& Bitmap::Silhouette() const {
  // White at the pixel's alpha, already multiplied: alpha 0x80 gives 0x80808080.
  return VariantOf(*this, _silhouette, [](uint32_t pixel) { return (pixel >> 24) * 0x01010101; });
}

}  // namespace Tidewell
