#include "engine/sdl/image_files.h"

#include <SDL_image.h>
#include <png.h>

#include <csetjmp>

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

namespace {

void AppendToText(png_structp png, png_bytep data, size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Holds no object with a destructor, since libpng leaves it by a long jump on an error.
bool WritePng(const Bitmap& bitmap, std::string& bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, &AppendToText, nullptr);
  // A screen is mostly flat colour: the fastest compression is a little larger and several times quicker.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, bitmap.Width(), bitmap.Height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  // Each pixel lies in memory as blue, green, red and an unused byte.
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (int y = 0; y < bitmap.Height(); ++y) png_write_row(png, reinterpret_cast<png_const_bytep>(bitmap.Row(y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string EncodePng(const Bitmap& bitmap) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(bitmap.Width()) * bitmap.Height());
  if (!WritePng(bitmap, bytes)) throw Error("Cannot make a PNG");
  return bytes;
}

}  // namespace Tidewell
