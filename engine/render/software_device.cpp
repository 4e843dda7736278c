/*
 * Blends quads into a bitmap on the processor, row by row. Draw cuts the quad to a box of pixels
 * and picks one of three ways: Fill for a plain upright quad, Copy where source and target pixels
 * coincide, Resample for the rest. Fill and Resample prepare their rows in the shared buffer
 * `_row`, whose content matters for one call. Pixels hold colour already multiplied by alpha, and
 * the blending relies on this to stay within eight bits a channel.
 */
#include "engine/render/software_device.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace Tidewell {
namespace {

constexpr uint32_t OpaqueWhite = 0xffffffff;
constexpr uint32_t EvenChannels = 0x00ff00ff;

// Four pixels at a time; every other channel is worked on in 16 bits.
using FourPixels = uint32_t __attribute__((vector_size(16)));
using EightWords = uint16_t __attribute__((vector_size(16)));

FourPixels MultiplyChannels(FourPixels pixels, FourPixels evenFactors, FourPixels oddFactors) {
  const auto multiply = [](FourPixels channels, FourPixels factors) {
    // Rounds a * b / 255 without dividing: 128 * 128 + 128 is 16512, adding its upper byte 64
    // gives 16576, and the last shift leaves 64. The largest sum, 65153 + 254, still fits 16 bits.
    const EightWords product = std::bit_cast<EightWords>(channels) * std::bit_cast<EightWords>(factors) + 128;
    return std::bit_cast<FourPixels>((product + (product >> 8)) >> 8);
  };
  return multiply(pixels & EvenChannels, evenFactors) | multiply(pixels >> 8 & EvenChannels, oddFactors) << 8;
}

template <bool IsTinted>
[[gnu::always_inline]] inline void BlendPixels(uint32_t* target, const uint32_t* source, size_t count, uint32_t tint) {
  // Starting from zero matters when `count` is 1: the three unused lanes stay clear, so the early
  // return below depends on the given pixel alone.
  FourPixels over{};
  FourPixels under{};
  std::memcpy(&over, source, count * sizeof(uint32_t));
  if ((over[0] | over[1] | over[2] | over[3]) == 0) return;
  std::memcpy(&under, target, count * sizeof(uint32_t));
  if (IsTinted)
    over = MultiplyChannels(over, FourPixels{} + (tint & EvenChannels), FourPixels{} + (tint >> 8 & EvenChannels));
  const FourPixels clearness = ~over >> 24;
  // Clearness is 255 less the alpha. A premultiplied channel does not exceed its alpha, so the sum
  // cannot carry into the next channel: alpha 128 over white gives at most 128 + 127 = 255.
  under = over + MultiplyChannels(under, clearness | clearness << 16, clearness | clearness << 16);
  std::memcpy(target, &under, count * sizeof(uint32_t));
}

template <bool IsTinted>
void BlendRowOf(uint32_t* target, const uint32_t* source, int count, uint32_t tint) {
  int done = 0;
  for (; done + 4 <= count; done += 4) BlendPixels<IsTinted>(target + done, source + done, 4, tint);
  for (; done < count; ++done) BlendPixels<IsTinted>(target + done, source + done, 1, tint);
}

void BlendRow(uint32_t* target, const uint32_t* source, int count, uint32_t tint) {
  (tint == OpaqueWhite ? BlendRowOf<false> : BlendRowOf<true>)(target, source, count, tint);
}

// `amount` is in 256ths.
uint32_t MixPixels(uint32_t from, uint32_t to, uint32_t amount) {
  const uint32_t even = (from & EvenChannels) * (256 - amount) + (to & EvenChannels) * amount;
  // The odd channels were shifted down by 8 and are weighted in 256ths, so their result already
  // stands in the upper bytes and needs no shift back. An amount of 256 gives exactly `to`.
  const uint32_t odd = (from >> 8 & EvenChannels) * (256 - amount) + (to >> 8 & EvenChannels) * amount;
  return (even >> 8 & EvenChannels) | (odd & ~EvenChannels);
}

// Bilinear samples along a line; `point` and `step` are fractions of the quad's source.
void SampleRow(const Quad& quad, Vector2 point, Vector2 step, uint32_t* samples, int count) {
  const int width = quad.Source.Right - quad.Source.Left;
  const int height = quad.Source.Bottom - quad.Source.Top;
  const uint32_t* const first = quad.Pixels->Row(quad.Source.Top) + quad.Source.Left;
  const int64_t stride = quad.Pixels->Width();
  const auto fixed = [](float pixels) { return static_cast<int64_t>(std::clamp(pixels, -1e6f, 1e6f) * 65536); };
  const int64_t lastX = int64_t{width - 1} << 16;
  const int64_t lastY = int64_t{height - 1} << 16;
  const int64_t stepX = fixed(step.X * width);
  const int64_t stepY = fixed(step.Y * height);
  // Pixel centres lie at halves, hence the 0.5: in a source 4 pixels wide, the fraction 0.5 gives
  // 1.5, midway between pixels 1 and 2. The bits above the lowest 16 name the pixel, and those 16
  // are the fraction.
  int64_t nextX = fixed(point.X * width - 0.5f);
  int64_t nextY = fixed(point.Y * height - 0.5f);
  for (int index = 0; index < count; ++index, nextX += stepX, nextY += stepY) {
    // Holding the point between the first and last pixel repeats the border colour, and keeps the
    // samples from taking in what lies beside Source in the same bitmap.
    const int64_t x = Clamp<int64_t>(nextX, 0, lastX);
    const int64_t y = Clamp<int64_t>(nextY, 0, lastY);
    const uint32_t* const upper = first + (y >> 16) * stride + (x >> 16);
    const uint32_t* const lower = y < lastY ? upper + stride : upper;
    const int right = x < lastX;
    const bool isFlat = ((upper[0] ^ upper[right]) | (upper[0] ^ lower[0]) | (upper[0] ^ lower[right])) == 0;
    samples[index] = isFlat ? upper[0]
                            : MixPixels(MixPixels(upper[0], upper[right], x >> 8 & 255),
                                        MixPixels(lower[0], lower[right], x >> 8 & 255), y >> 8 & 255);
  }
}

// Narrows [first, end) to the steps at which `value + step * n` lies within `margin` of [0, 1).
void NarrowSpan(float value, float step, float margin, float& first, float& end) {
  if (step == 0) {
    if (value < -margin || value >= 1 + margin) end = first;
    return;
  }
  // From -0.25 with a step of 0.125 and no margin, the span runs from 2 to 10. A negative step
  // swaps entry and exit, hence the min and max below.
  const float entry = (-margin - value) / step;
  const float exit = (1 + margin - value) / step;
  first = std::max(first, std::min(entry, exit));
  end = std::min(end, std::max(entry, exit));
}

// Fades the samples at both ends of a row by how much of each pixel the quad, `thickness` pixels each way, covers.
void SoftenEdges(Vector2 point, Vector2 step, Vector2 thickness, uint32_t* samples, int count) {
  const auto soften = [&](int index) {
    // Cover grows with the distance to the nearer edge in pixels: a centre on the edge counts as
    // 0.5, one half a pixel inside as 1. The two directions are multiplied, so a corner fades by
    // both.
    const Vector2 at = point + step * index;
    const float cover =
        Clamp01(std::min(at.X, 1 - at.X) * thickness.X + 0.5f) * Clamp01(std::min(at.Y, 1 - at.Y) * thickness.Y + 0.5f);
    samples[index] = MixPixels(0, samples[index], static_cast<uint32_t>(cover * 256));
    return cover < 1;
  };
  int left = 0;
  while (left < count && soften(left)) ++left;
  // Ends before `left`, where the first loop met full cover, so that no pixel is faded twice.
  for (int right = count - 1; right > left && soften(right);) --right;
}

bool LiesPixelOnPixel(const Quad& quad) {
  return quad.Across.X == quad.Source.Right - quad.Source.Left && quad.Down.Y == quad.Source.Bottom - quad.Source.Top &&
         quad.Origin.X == std::floor(quad.Origin.X) && quad.Origin.Y == std::floor(quad.Origin.Y);
}

}  // namespace

void SoftwareDevice::Draw(const Quad& quad, const PixelBox& clip) {
  // An upright quad covers the pixels whose centres it holds.
  const Rect bounds = quad.Bounds();
  const float margin = quad.IsUpright() ? 0 : 1;
  // The first pixel whose centre, at n + 0.5, is not before the position: 1.2 to 3.6 gives 1 to 4,
  // so pixels 1, 2 and 3. Upright quads that share an edge thus neither overlap nor leave a gap.
  const auto edge = [](float position) { return CeilToInt(position - 0.5f); };
  const PixelBox box = clip.Intersection(
      {edge(bounds.X - margin), edge(bounds.Y - margin), edge(bounds.Max().X + margin), edge(bounds.Max().Y + margin)});
  if (box.IsEmpty()) return;

  const uint32_t tint = Bitmap::Pack(quad.Tint);
  if (quad.IsUpright() && !quad.Pixels) return Fill(box, tint);
  if (quad.IsUpright() && LiesPixelOnPixel(quad)) return Copy(quad, box, tint);
  Resample(quad, box, tint);
}

void SoftwareDevice::Fill(const PixelBox& box, uint32_t color) {
  const int width = box.Right - box.Left;
  _row.assign(width, color);
  for (int y = box.Top; y < box.Bottom; ++y) {
    if (color >> 24 == 255)
      std::ranges::copy(_row, _target.Row(y) + box.Left);
    else
      BlendRow(_target.Row(y) + box.Left, _row.data(), width, OpaqueWhite);
  }
}

void SoftwareDevice::Copy(const Quad& quad, const PixelBox& box, uint32_t tint) {
  // The source column that falls on box.Left: Source.Left 10, an origin at 100 and a box that
  // starts at 105 give 15.
  const int sourceX = quad.Source.Left + box.Left - static_cast<int>(quad.Origin.X);
  const int shiftY = quad.Source.Top - static_cast<int>(quad.Origin.Y);
  for (int y = box.Top; y < box.Bottom; ++y)
    BlendRow(_target.Row(y) + box.Left, quad.Pixels->Row(y + shiftY) + sourceX, box.Right - box.Left, tint);
}

void SoftwareDevice::Resample(const Quad& quad, const PixelBox& box, uint32_t tint) {
  const float area = quad.Across.X * quad.Down.Y - quad.Across.Y * quad.Down.X;
  // A quad this thin cannot be inverted; the negated test also returns for NaN.
  if (!(std::abs(area) > 1e-3f)) return;
  // The inverse of the quad's two sides: how far the source fraction moves for one pixel to the
  // right or down. Across (8, 0) and Down (0, 4) have the area 32, so stepX.X is 4 / 32 = 0.125.
  const Vector2 stepX = Vector2{quad.Down.Y, -quad.Across.Y} / area;
  const Vector2 stepY = Vector2{-quad.Down.X, quad.Across.X} / area;
  const Vector2 thickness{std::abs(area) / quad.Down.Length(), std::abs(area) / quad.Across.Length()};
  const bool isSoft = quad.HasSoftEdges && !quad.IsUpright();

  _row.resize(box.Right - box.Left);
  for (int y = box.Top; y < box.Bottom; ++y) {
    Vector2 point = stepX * (box.Left + 0.5f - quad.Origin.X) + stepY * (y + 0.5f - quad.Origin.Y);
    float first = 0;
    float end = _row.size();
    // The box of an upright quad already holds just its pixels; a slanted one crosses each row in
    // a span of its own.
    if (!quad.IsUpright()) {
      NarrowSpan(point.X, stepX.X, isSoft ? 0.5f / thickness.X : 0, first, end);
      NarrowSpan(point.Y, stepX.Y, isSoft ? 0.5f / thickness.Y : 0, first, end);
    }
    if (end <= first) continue;
    // A span from 2.25 to 6.5 skips 3 pixels and draws 4, those numbered 3 to 6.
    const int skipped = CeilToInt(first);
    const int count = CeilToInt(end) - skipped;
    point += stepX * skipped;

    if (quad.Pixels)
      SampleRow(quad, point, stepX, _row.data(), count);
    else
      std::fill_n(_row.data(), count, OpaqueWhite);
    if (isSoft) SoftenEdges(point, stepX, thickness, _row.data(), count);
    BlendRow(_target.Row(y) + box.Left + skipped, _row.data(), count, tint);
  }
}

}  // namespace Tidewell
