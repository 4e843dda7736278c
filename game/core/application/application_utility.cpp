#include "game/core/application/application_utility.h"

#include "engine/loop/engine.h"
#include "engine/loop/loop.h"

namespace Tidewell {
namespace {

// The two hooks that end with a session have events of their own; the others are the engine's.
struct SessionHooks final : EngineModule {
  Event<> Frame;
  Event<bool> Pause;
  Subscription OnFrame = Loop::On(Stage::Frame).Subscribe([this] { Frame.InvokeReporting(); });
  Subscription OnPause = Loop::OnPause().Subscribe([this](bool isPaused) { Pause.InvokeReporting(isPaused); });
};

}  // namespace

Event<>& ApplicationUtility::FrameEvent() { return Engine::Module<SessionHooks>().Frame; }
Event<>& ApplicationUtility::LateFrameEvent() { return Loop::On(Stage::LateFrame); }
Event<>& ApplicationUtility::FixedStepEvent() { return Loop::On(Stage::FixedFrame); }
Event<bool>& ApplicationUtility::PauseEvent() { return Engine::Module<SessionHooks>().Pause; }
Event<bool>& ApplicationUtility::FocusEvent() { return Loop::OnFocus(); }
Event<>& ApplicationUtility::QuitEvent() { return Loop::OnQuit(); }

void ApplicationUtility::Release() {
  FrameEvent().Clear();
  PauseEvent().Clear();
}

}  // namespace Tidewell
