#include "engine/sdl/sdl_window.h"

#ifdef __linux__
#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#endif

#include <atomic>
#include <clocale>
#include <string>
#include <string_view>

#include "base/diagnostics/console.h"
#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/device/platform.h"
#include "engine/loop/engine.h"
#include "engine/render/screen.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/surfaces.h"
#include "engine/sdl/window_surface.h"

namespace Tidewell {
namespace {

// The thread that shows a message box, while it does; 0 when none shows.
std::atomic<long> messageBoxThread = 0;
std::atomic<bool> messageBoxesEnded = false;

#ifdef __linux__
// Only calls that a signal handler may make: the children are read from the kernel's list of those the thread forked.
void KillChildrenOf(long thread) noexcept {
  char path[64] = "/proc/self/task/";
  size_t length = 16;
  char digits[24];
  size_t count = 0;
  for (long rest = thread; rest > 0 && count < sizeof digits; rest /= 10) digits[count++] = char('0' + rest % 10);
  while (count > 0) path[length++] = digits[--count];
  for (const char c : std::string_view("/children")) path[length++] = c;
  path[length] = 0;
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  char text[512];
  const ssize_t read = ::read(file, text, sizeof text);
  close(file);
  long child = 0;
  for (ssize_t i = 0; i <= read; ++i) {
    if (i < read && text[i] >= '0' && text[i] <= '9') {
      child = child * 10 + (text[i] - '0');
    } else if (child > 0) {
      kill(static_cast<pid_t>(child), SIGKILL);
      child = 0;
    }
  }
}

// SDL draws the box in a copy of the game that it forks. Killed outright, the game could end no child: the copy dies
// with the thread that forked it, which waits for it.
thread_local bool isForkingMessageBox = false;
pid_t forkingGame = 0;

void BeforeFork() {
  isForkingMessageBox = messageBoxThread == syscall(SYS_gettid);
  if (isForkingMessageBox) forkingGame = getpid();
}

void InForkedChild() {
  if (!isForkingMessageBox) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != forkingGame) _exit(1);
}
#endif

bool IsVariableSet(const char* name) {
  const char* const value = SDL_getenv(name);
  return value && *value;
}

// SDL hands an address to the desktop's opener and reports success whether or not that could be started. On Linux
// that opener is xdg-open, so a desktop without it opens nothing.
bool HasUrlOpener() {
#ifdef __linux__
  const char* const path = SDL_getenv("PATH");
  for (std::string_view rest = path ? path : ""; !rest.empty();) {
    const size_t colon = rest.find(':');
    const std::string directory(rest.substr(0, colon));
    if (!directory.empty() && access((directory + "/xdg-open").c_str(), X_OK) == 0) return true;
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return false;
#else
  return true;
#endif
}

// X draws a box's text in the C library's character set, which SDL takes from the environment for the box alone. Where
// the environment names a locale that the machine has not installed (de_DE.UTF-8 on a system that only carries
// C.UTF-8), that fails and the plain C locale cuts the text at its first letter beyond ASCII: "für" ends at "f". For
// the box's while, the characters are read as UTF-8 then.
class ReadableCharacters {
public:
  ReadableCharacters() {
    const char* const current = std::setlocale(LC_CTYPE, nullptr);
    if (!current || std::string_view(current) != "C") return;
    _previous = current;
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) _previous.clear();
  }
  ~ReadableCharacters() {
    if (!_previous.empty()) std::setlocale(LC_CTYPE, _previous.c_str());
  }
  ReadableCharacters(const ReadableCharacters&) = delete;
  ReadableCharacters& operator=(const ReadableCharacters&) = delete;

private:
  std::string _previous;
};

class SdlDesktop final : public IDesktop {
public:
  // Without a window, only its message boxes serve: they stand on the desktop alone.
  explicit SdlDesktop(SDL_Window* window) : _window(window) {}

  std::string Clipboard() const override {
    const std::unique_ptr<char, SdlDeleter<SDL_free>> text(SDL_GetClipboardText());
    return text ? text.get() : "";
  }

  void SetClipboard(const std::string& text) override { WarnOnFailure(SDL_SetClipboardText(text.c_str()), "copy"); }

  bool OpenUrl(const std::string& url) override {
    // A link's query may carry the player's identifiers: the log names the address without it.
    const std::string address = url.substr(0, url.find('?'));
    if (!HasUrlOpener()) {
      Console::Warning("Cannot open " + address + ": the desktop has nothing to open it with");
      return false;
    }
    return WarnOnFailure(SDL_OpenURL(url.c_str()), "open " + address);
  }

  std::optional<size_t> ShowMessageBox(const MessageBox& box) override {
    // The desktop's message box sets each line as it comes, however wide: a long sentence is broken at its spaces so
    // that it stays within the screen.
    const std::string message = BreakLines(box.Message, 60);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (const std::string& text : box.Buttons) buttons.push_back({0, static_cast<int>(buttons.size()), text.c_str()});
    const SDL_MessageBoxData data{.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                  .window = _window,
                                  .title = box.Title.c_str(),
                                  .message = message.c_str(),
                                  .numbuttons = static_cast<int>(buttons.size()),
                                  .buttons = buttons.data()};
    if (messageBoxesEnded) return std::nullopt;
#ifdef __linux__
    [[maybe_unused]] static const int childrenFollow = pthread_atfork(&BeforeFork, nullptr, &InForkedChild);
    messageBoxThread = syscall(SYS_gettid);
#endif
    int answer = -1;
    const int result = [&] {
      const ReadableCharacters readable;
      return SDL_ShowMessageBox(&data, &answer);
    }();
    messageBoxThread = 0;
    if (messageBoxesEnded) return std::nullopt;
    WarnOnFailure(result, Format("show the message \"{}\"", box.Message));
    return answer < 0 ? std::nullopt : std::optional<size_t>(answer);
  }

private:
  static bool WarnOnFailure(int result, std::string_view what) {
    if (result != 0) Console::Warning(Format("Cannot {}: {}", what, SDL_GetError()));
    return result == 0;
  }

  SDL_Window* _window;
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

Ref<IDesktop> SdlWindow::Desktop() const { return New<SdlDesktop>(&_surface->Window()); }

std::optional<size_t> SdlWindow::ShowMessageBoxAlone(const MessageBox& box) {
  return New<SdlDesktop>(nullptr)->ShowMessageBox(box);
}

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

void SdlWindow::EndMessageBoxes() noexcept {
  messageBoxesEnded = true;
#ifdef __linux__
  if (const long thread = messageBoxThread; thread != 0) KillChildrenOf(thread);
#endif
}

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
