#include "engine/sdl/image_files.h"

#include <SDL_image.h>

#include "engine/sdl/surfaces.h"

namespace Tidewell {
namespace {

using StreamPointer = std::unique_ptr<SDL_RWops, SdlDeleter<SDL_RWclose>>;

}  // namespace

Bitmap RasteriseSvg(const std::string& text) {
  const StreamPointer stream(SDL_RWFromConstMem(text.data(), static_cast<int>(text.size())));
  const SurfacePointer surface(stream ? IMG_LoadSVG_RW(stream.get()) : nullptr);
  if (!surface) ThrowSdlError("Cannot draw an SVG");
  return BitmapOf(*surface, Alpha::Straight);
}

std::string EncodePng(const Bitmap& bitmap) {
  // Room for pixels that do not compress at all.
  std::string bytes(static_cast<size_t>(bitmap.Width() + 1) * bitmap.Height() * 5 + 1024, '\0');
  const StreamPointer stream(SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size())));
  if (!stream || IMG_SavePNG_RW(SurfaceOver(bitmap).get(), stream.get(), 0) != 0) ThrowSdlError("Cannot make a PNG");
  bytes.resize(SDL_RWtell(stream.get()));
  return bytes;
}

}  // namespace Tidewell
