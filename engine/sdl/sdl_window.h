#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/math/vector.h"
#include "base/object/object.h"

namespace Tidewell {

class IDesktop;
struct MessageBox;
class SdlInput;
class WindowSurface;

// The game's window. It must outlive the engine, which uses its desktop.
class SdlWindow {
public:
  // Throws when there is no display.
  SdlWindow(const std::string& title, Vector2Int size);
  ~SdlWindow();

  Ref<IDesktop> Desktop() const;
  float Dpi() const;
  bool IsMinimized() const { return _isMinimized; }

  // Passes on to the engine what has happened: input, size, focus, and the wish to close.
  void PumpEvents();
  void ShowFrame();

  // A box for a start that goes no further, before any window: SDL shows it without its video. Blocks until it is
  // answered, as IDesktop's does; nothing where there is no desktop to show it on.
  static std::optional<size_t> ShowMessageBoxAlone(const MessageBox& box);

  // For a signal that ends the game: a message box on show is closed, and none opens after. The desktop's box runs
  // in a process forked from the thread that shows it, which shares the game's open files, the data folder's lock
  // among them, and would otherwise outlive the game. Safe to call from a signal handler.
  static void EndMessageBoxes() noexcept;

private:
  struct Video {
    Video();
    ~Video();
  };

  void OnWindowEvent(int kind);

  Video _video;
  std::unique_ptr<WindowSurface> _surface;
  std::unique_ptr<SdlInput> _input;
  bool _isMinimized = false;
};

}  // namespace Tidewell
