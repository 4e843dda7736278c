/*
 * Steps of a launch that bring screens up, clear the old scene and create the effects layer. Each
 * is a process whose OnExecute is a coroutine or returns a task, so whoever runs it can wait for
 * its end before going on. The steps share no members; what a step needs is in its own stored
 * fields or is looked up in the session as it runs. Three of them frame their work with a pair of
 * loading messages, and the second message goes out only if the work between did not throw.
 */
#include "base/async/scope_guard.h"
#include "base/text/format.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/analytics/analytics_messages.h"
#include "game/analytics/events/session_event_type.h"
#include "game/core/log/log.h"
#include "game/core/processes/base_process.h"
#include "game/core/session/session.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

// Keeps a plain screen up while the processes run that the real loading screen needs.
class StartLoadingScreenProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext> context) override {
    // The guard lives in the coroutine's frame, so the screen is destroyed when the last process
    // has ended and also when one of them throws, not at the first suspension.
    const Ref<SceneObject> screen = _startLoadingScreenTemplate->Instantiate();
    const ScopeGuard done([&] { screen->Destroy(); });
    // Strictly one after another with the same context; an exception ends the loop and the later
    // processes do not run.
    for (const auto& process : _processes) co_await process->Execute(context);
  }

  Ref<SceneObject> _startLoadingScreenTemplate;
  std::vector<Ref<IProcess>> _processes;

  STORED(StartLoadingScreenProcess, BaseProcess, _startLoadingScreenTemplate, _processes);
};

// Ends all tweens, and replaces the scene by an empty one.
class LoadingSceneProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    SendLoadingMessage(false, true);
    // A tween that fails to end is only logged, since the scene still has to be replaced. A
    // failure of the scene load below is not caught and leaves out the closing message.
    try {
      Tweens::KillAll();
    } catch (const std::exception& error) {
      Log::Error(Format("[LoadingSceneProcess] Clearing the tweens failed: {}", error.what()));
    }
    co_await LoadSceneCommand(_emptySceneReference).Execute();
    SendLoadingMessage(true, true);
  }

  AssetReference _emptySceneReference;

  STORED(LoadingSceneProcess, BaseProcess, _emptySceneReference);
};

// Shows the screen of a location: its buttons and counters.
class ShowScreenProcess final : public BaseProcess, public IAssetsHolder {
  // Names the view that OnExecute will show, so that it can be learned without running the
  // process.
  std::vector<AssetUid> GetAssets() const override { return ValidAssets({_screenViewReference}); }

  Task<> OnExecute(Ref<ProcessContext>) override {
    SendLoadingMessage(false);
    // Awaited, so that ScreenShown and the session events cannot go out before the command has
    // finished.
    co_await ShowElementCommand(UiElementModel::Empty(), true, _screenViewReference).Execute();
    SendLoadingMessage(true);
    Message::Ui::ScreenShown::Publish();
    if (!_trackStartGameAnalytics) co_return;
    Message::Other::SessionEvent::Publish(SessionEventType::Launch);
    Message::Other::SessionEvent::Publish(SessionEventType::Started);
  }

  bool _trackStartGameAnalytics = false;
  AssetReference _screenViewReference;

  STORED(ShowScreenProcess, BaseProcess, _trackStartGameAnalytics, _screenViewReference);
};

// Marks a place in a list; it has no effect.
class AfterShowTownScreenProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override { return {}; }

  STORED(AfterShowTownScreenProcess, BaseProcess);
};

class CreateEffectsLayerProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    SendLoadingMessage(false);
    // The service is looked up only when the step runs, so IUiService has to be in the session by
    // then.
    co_await Session::Service::Get<IUiService>()->CreateEffectsController();
    SendLoadingMessage(true);
  }

  STORED(CreateEffectsLayerProcess, BaseProcess);
};

REGISTER_STORED(StartLoadingScreenProcess);
REGISTER_STORED(LoadingSceneProcess);
REGISTER_STORED(ShowScreenProcess);
REGISTER_STORED(AfterShowTownScreenProcess);
REGISTER_STORED(CreateEffectsLayerProcess);

}  // namespace Tidewell
