#pragma once

#include <SDL.h>

#include <memory>

#include "base/math/vector.h"

namespace Tidewell {

// A window together with the way in which frames get into it.
class WindowSurface {
public:
  virtual ~WindowSurface() = default;

  virtual SDL_Window& Window() const = 0;
  virtual Vector2Int PixelSize() const = 0;
  virtual void ShowFrame() = 0;
};

// Hidden and resizable; null when it cannot be made.
SDL_Window* CreateGameWindow(Vector2Int size, uint32_t flags);

// Null when there is no graphics card to draw with.
std::unique_ptr<WindowSurface> OpenGpuSurface(Vector2Int size);
std::unique_ptr<WindowSurface> OpenSoftwareSurface(Vector2Int size);

}  // namespace Tidewell
