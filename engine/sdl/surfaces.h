#pragma once

#include <SDL.h>

#include <memory>
#include <string_view>

#include "engine/render/bitmap.h"

namespace Tidewell {

template <auto Free>
struct SdlDeleter {
  void operator()(auto* resource) const { Free(resource); }
};

using SurfacePointer = std::unique_ptr<SDL_Surface, SdlDeleter<SDL_FreeSurface>>;
using WindowPointer = std::unique_ptr<SDL_Window, SdlDeleter<SDL_DestroyWindow>>;

enum class Alpha { Straight, Premultiplied };

// Throws an Error that says what failed, and SDL's reason.
[[noreturn]] void ThrowSdlError(std::string_view what);

Bitmap BitmapOf(SDL_Surface& surface, Alpha alpha);

// Shares the pixels of an opaque bitmap, for reading.
SurfacePointer SurfaceOver(const Bitmap& bitmap);

}  // namespace Tidewell
