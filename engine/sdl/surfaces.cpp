/*
 * Carries pixels between SDL's surfaces and the renderer's bitmaps: BitmapOf copies them into a
 * bitmap with premultiplied alpha, SurfaceOver lends a bitmap's memory to SDL, and both report a
 * failure through ThrowSdlError.
 */
#include "engine/sdl/surfaces.h"

#include <algorithm>
#include <span>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"

namespace Tidewell {

void ThrowSdlError(std::string_view what) { throw Error(Format("{}: {}", what, SDL_GetError())); }

Bitmap BitmapOf(SDL_Surface& surface, Alpha alpha) {
  Bitmap bitmap({surface.w, surface.h});
  if (SDL_ConvertPixels(surface.w, surface.h, surface.format->format, surface.pixels, surface.pitch,
                        SDL_PIXELFORMAT_ARGB8888, bitmap.Row(0), surface.w * 4) != 0)
    ThrowSdlError("Cannot convert an image");

  for (uint32_t& pixel : std::span(bitmap.Row(0), bitmap.Row(surface.h))) {
    const uint32_t opacity = pixel >> 24;
    const auto channel = [&](int shift) {
      const uint32_t value = pixel >> shift & 255;
      // Straight colours are multiplied, with rounding: 200 at opacity 128 gives (25600 + 127) /
      // 255 = 100. Premultiplied ones are only capped, since no colour may exceed its opacity.
      return (alpha == Alpha::Straight ? (value * opacity + 127) / 255 : std::min(value, opacity)) << shift;
    };
    pixel = opacity << 24 | channel(16) | channel(8) | channel(0);
  }
  return bitmap;
}

SurfacePointer SurfaceOver(const Bitmap& bitmap) {
  // Nothing is copied, so the bitmap must outlive the surface.
  SurfacePointer surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(bitmap.Row(0)), bitmap.Width(),
                                                            bitmap.Height(), 32, bitmap.Width() * 4,
                                                            SDL_PIXELFORMAT_XRGB8888));
  if (!surface) ThrowSdlError("Cannot make a surface");
  return surface;
}

}  // namespace Tidewell
