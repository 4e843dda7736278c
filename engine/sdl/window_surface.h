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

// Hidden and resizable, and no larger than the desktop it opens on (see WindowSizeFor); null when it cannot be made.
SDL_Window* CreateGameWindow(Vector2Int size, uint32_t flags);

// The size asked for, made smaller with its shape kept when it does not fit into the room given. A window larger than
// the desktop opens with its edges, and the counters on them, out of sight.
Vector2Int FitInto(Vector2Int size, Vector2Int room);

// The window's size on a desktop with that room: the size asked for, fitted into it; when none was asked for (zero),
// 1280x720 where that fits, and otherwise all the room, so that a smaller screen is filled in its own shape.
Vector2Int WindowSizeFor(Vector2Int asked, Vector2Int room);

// Null when there is no graphics card to draw with.
std::unique_ptr<WindowSurface> OpenGpuSurface(Vector2Int size);
std::unique_ptr<WindowSurface> OpenSoftwareSurface(Vector2Int size);

}  // namespace Tidewell
