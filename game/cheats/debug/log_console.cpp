#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

#include "base/diagnostics/console.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/loop/loop.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {
namespace {

constexpr size_t ShownLines = 14;

// What the console has heard. Lines arrive from any thread; the console reads them on the main one.
struct HeardLines {
  std::mutex Mutex;
  std::deque<std::string> Lines;
  bool HasNew = false;
  // Where lines went before; guarded apart, since it is set while the log may be written.
  std::mutex FormerMutex;
  Console::Sink Former;
};

}  // namespace

// The testers' view of the log: the last lines, in a panel that its button opens and closes. Every line still goes
// where it went before.
class LogConsole final : public Component {
  void OnAwake() override {
    _heard = std::make_shared<HeardLines>();
    Console::Sink former = Console::SetSink([heard = _heard](Console::Severity severity, std::string_view line) {
      {
        const std::lock_guard lock(heard->FormerMutex);
        if (heard->Former)
          heard->Former(severity, line);
        else
          std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
      }
      const std::lock_guard lock(heard->Mutex);
      heard->Lines.emplace_back(line.substr(0, 160));
      if (heard->Lines.size() > ShownLines) heard->Lines.pop_front();
      heard->HasNew = true;
    });
    const std::lock_guard lock(_heard->FormerMutex);
    _heard->Former = std::move(former);
  }

  void OnEnable() override {
    WhileEnabled(Loop::On(Stage::Frame).Subscribe(this, &LogConsole::Show));
    if (_button) WhileEnabled(_button->OnClick.Subscribe(this, [this] { _panel->SetActive(!_panel->IsActiveSelf()); }));
  }

  void OnDestroy() override {
    if (!_heard) return;
    Console::Sink former;
    {
      const std::lock_guard lock(_heard->FormerMutex);
      former = std::move(_heard->Former);
    }
    Console::SetSink(std::move(former));
  }

  void Show() {
    std::string text;
    {
      const std::lock_guard lock(_heard->Mutex);
      if (!_heard->HasNew) return;
      _heard->HasNew = false;
      for (const std::string& line : _heard->Lines) text += line + "\n";
    }
    if (_text) _text->SetText(std::move(text));
  }

  Ref<TextLabel> _text;
  Ref<SceneObject> _panel;
  Ref<Button> _button;
  std::shared_ptr<HeardLines> _heard;

  STORED(LogConsole, Component, _text, _panel, _button);
};

REGISTER_STORED(LogConsole);

}  // namespace Tidewell
