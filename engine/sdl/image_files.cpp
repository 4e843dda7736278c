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

Bitmap DecodePng(std::string_view bytes, int maxSide) {
  // The size is read from the header before anything is unpacked, so that a small file cannot ask for a huge bitmap.
  constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || !bytes.starts_with(signature) || bytes.substr(12, 4) != "IHDR")
    throw Error("The picture is no PNG");
  const auto big = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  const uint32_t width = big(16);
  const uint32_t height = big(20);
  if (width == 0 || height == 0 || width > static_cast<uint32_t>(maxSide) || height > static_cast<uint32_t>(maxSide))
    throw Error("The picture is larger than allowed");

  const StreamPointer stream(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
  const SurfacePointer surface(stream ? IMG_LoadPNG_RW(stream.get()) : nullptr);
  if (!surface) ThrowSdlError("Cannot read a picture");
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
