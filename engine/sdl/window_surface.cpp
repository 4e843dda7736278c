/*
 * Sizes and opens the game's window, and shows frames in it that are drawn in memory.
 * OpenSoftwareSurface makes a SoftwareSurface, whose window comes from CreateGameWindow at the
 * size that WindowSizeFor allows. ShowFrame draws into a bitmap kept between frames, then copies
 * that into the window's own surface.
 */
#include "engine/sdl/window_surface.h"

#include <algorithm>

#include "engine/render/frame.h"
#include "engine/render/software_device.h"
#include "engine/sdl/surfaces.h"

namespace Tidewell {
namespace {

class SoftwareSurface final : public WindowSurface {
public:
  explicit SoftwareSurface(Vector2Int size) : _window(CreateGameWindow(size, 0)) {
    if (!_window) ThrowSdlError("Cannot open a window");
  }

  SDL_Window& Window() const override { return *_window; }

  Vector2Int PixelSize() const override {
    Vector2Int size;
    SDL_GetWindowSize(_window.get(), &size.X, &size.Y);
    return size;
  }

  void ShowFrame() override {
    // Asked for anew each frame, because SDL invalidates the window's surface when the window is
    // resized.
    SDL_Surface* const shown = SDL_GetWindowSurface(_window.get());
    if (!shown) ThrowSdlError("Cannot draw into the window");
    if (_frame.Size() != PixelSize()) _frame = Bitmap(PixelSize());
    SoftwareDevice device(_frame);
    DrawFrame(device, Picture::Fit::Near);
    SDL_BlitSurface(SurfaceOver(_frame).get(), nullptr, shown, nullptr);
    SDL_UpdateWindowSurface(_window.get());
  }

private:
  WindowPointer _window;
  Bitmap _frame;
};

}  // namespace

Vector2Int FitInto(Vector2Int size, Vector2Int room) {
  if (room.X <= 0 || room.Y <= 0 || (size.X <= room.X && size.Y <= room.Y)) return size;
  // The tighter side sets the scale: 2000x1000 in a room of 1000x800 takes min(0.5, 0.8) and
  // becomes 1000x500. A very thin shape keeps at least one pixel each way.
  const double scale = std::min(double(room.X) / size.X, double(room.Y) / size.Y);
  return {std::max(1, int(size.X * scale)), std::max(1, int(size.Y * scale))};
}

Vector2Int WindowSizeFor(Vector2Int asked, Vector2Int room) {
  constexpr Vector2Int usual{1280, 720};
  if (asked.X > 0 && asked.Y > 0) return FitInto(asked, room);
  if (room.X <= 0 || room.Y <= 0 || (usual.X <= room.X && usual.Y <= room.Y)) return usual;
  return room;
}

SDL_Window* CreateGameWindow(Vector2Int size, uint32_t flags) {
  SDL_Rect desktop{};
  // When the bounds are unknown the room stays zero, which WindowSizeFor treats as no limit.
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) desktop = {};
  size = WindowSizeFor(size, {desktop.w, desktop.h});
  return SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.X, size.Y,
                          flags | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
}

std::unique_ptr<WindowSurface> OpenSoftwareSurface(Vector2Int size) {
  // X takes pixels as they are; left alone, SDL would send them through an emulated graphics card.
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return std::make_unique<SoftwareSurface>(size);
}

}  // namespace Tidewell
