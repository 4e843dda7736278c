#include "engine/sdl/sdl_window.h"

#include "base/diagnostics/console.h"
#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "engine/device/platform.h"
#include "engine/loop/engine.h"
#include "engine/render/screen.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/surfaces.h"
#include "engine/sdl/window_surface.h"

namespace Tidewell {
namespace {

bool IsVariableSet(const char* name) {
  const char* const value = SDL_getenv(name);
  return value && *value;
}

class SdlDesktop final : public IDesktop {
public:
  explicit SdlDesktop(SDL_Window& window) : _window(window) {}

  std::string Clipboard() const override {
    const std::unique_ptr<char, SdlDeleter<SDL_free>> text(SDL_GetClipboardText());
    return text ? text.get() : "";
  }

  void SetClipboard(const std::string& text) override { WarnOnFailure(SDL_SetClipboardText(text.c_str()), "copy"); }

  // SDL hands the address to the desktop's opener (xdg-open and the like), and fails when there is none to start.
  bool OpenUrl(const std::string& url) override { return WarnOnFailure(SDL_OpenURL(url.c_str()), "open " + url); }

  std::optional<size_t> ShowMessageBox(const MessageBox& box) override {
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (const std::string& text : box.Buttons) buttons.push_back({0, static_cast<int>(buttons.size()), text.c_str()});
    const SDL_MessageBoxData data{.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                  .window = &_window,
                                  .title = box.Title.c_str(),
                                  .message = box.Message.c_str(),
                                  .numbuttons = static_cast<int>(buttons.size()),
                                  .buttons = buttons.data()};
    int answer = -1;
    WarnOnFailure(SDL_ShowMessageBox(&data, &answer), Format("show the message \"{}\"", box.Message));
    return answer < 0 ? std::nullopt : std::optional<size_t>(answer);
  }

private:
  static bool WarnOnFailure(int result, std::string_view what) {
    if (result != 0) Console::Warning(Format("Cannot {}: {}", what, SDL_GetError()));
    return result == 0;
  }

  SDL_Window& _window;
};

}  // namespace

SdlWindow::Video::Video() {
  // Left to choose, SDL would end up with a driver that shows nothing.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, IsVariableSet("WAYLAND_DISPLAY") ? "x11,wayland" : "x11");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) ThrowSdlError("There is no display to open a window on");
}

SdlWindow::Video::~Video() { SDL_Quit(); }

SdlWindow::SdlWindow(const std::string& title, Vector2Int size)
    : _surface(OpenGpuSurface(size)), _input(std::make_unique<SdlInput>()) {
  if (!_surface) _surface = OpenSoftwareSurface(size);
  SDL_SetWindowTitle(&_surface->Window(), title.c_str());
  SDL_ShowWindow(&_surface->Window());
}

SdlWindow::~SdlWindow() = default;

Ref<IDesktop> SdlWindow::Desktop() const { return New<SdlDesktop>(_surface->Window()); }

float SdlWindow::Dpi() const {
  float dpi = 0;
  SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(&_surface->Window()), &dpi, nullptr, nullptr);
  return dpi > 0 ? dpi : 96;
}

void SdlWindow::PumpEvents() {
  Vector2Int windowSize;
  SDL_GetWindowSize(&_surface->Window(), &windowSize.X, &windowSize.Y);
  for (SDL_Event event; SDL_PollEvent(&event);) {
    if (event.type == SDL_QUIT) Engine::Current().RequestQuit();
    if (event.type == SDL_WINDOWEVENT) OnWindowEvent(event.window.event);
    _input->Handle(event, windowSize);
  }
  Screen::SetSize(_surface->PixelSize());
}

void SdlWindow::ShowFrame() { _surface->ShowFrame(); }

void SdlWindow::OnWindowEvent(int kind) {
  switch (kind) {
    case SDL_WINDOWEVENT_MINIMIZED:
      _isMinimized = true;
      return;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      _isMinimized = false;
      return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return Engine::Current().SetFocused(true);
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return Engine::Current().SetFocused(false);
  }
}

}  // namespace Tidewell
