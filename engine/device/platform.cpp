/*
 * Holds the current platform and the desktop that serves it in one engine module, so both start
 * afresh with each engine and every static call here needs one running.
 */
#include "engine/device/platform.h"

#include "base/diagnostics/console.h"
#include "engine/loop/engine.h"

namespace Tidewell {
namespace {

struct PlatformState final : EngineModule {
  RuntimePlatform Kind = RuntimePlatform::Desktop;
  Ref<IDesktop> Desktop = New<RecordingDesktop>();
};

PlatformState& ThePlatform() { return Engine::Module<PlatformState>(); }

}  // namespace

std::optional<size_t> RecordingDesktop::ShowMessageBox(const MessageBox& box) {
  ShownBoxes.push_back(box);
  // With Answers at {1, 0}, the first box gets 1, the second 0, and a third counts as closed.
  if (Answers.empty()) return std::nullopt;
  const size_t answer = Answers.front();
  Answers.erase(Answers.begin());
  return answer;
}

RuntimePlatform Platform::Current() { return ThePlatform().Kind; }

void Platform::SetCurrent(RuntimePlatform platform) { ThePlatform().Kind = platform; }

const Ref<IDesktop>& Platform::Desktop() { return ThePlatform().Desktop; }

void Platform::SetDesktop(Ref<IDesktop> desktop) { ThePlatform().Desktop = std::move(desktop); }

bool Platform::OpenUrl(const std::string& url) {
  for (const char* scheme : {"https://", "http://", "mailto:", "market://", "itms-apps://"})
    if (url.starts_with(scheme)) return Desktop()->OpenUrl(url);
  Console::Warning("This address is not opened: " + url);
  return false;
}

}  // namespace Tidewell
