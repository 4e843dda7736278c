#include "game/ui/framework/queue/player_work.h"

#include <memory>
#include <optional>

#include "base/math/vector.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "game/core/session/session.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {
namespace {

bool IsToolBubbleOpen() {
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto elements = ui ? ui->ElementsModule() : nullptr;
  return elements && elements->HasHandler([](const Ref<IUiElementHandler>& handler) {
    const auto& model = handler->Model();
    return handler->RootType() == UiElementRootType::Bubble && handler->IsVisible() && model && model->HoldsTools;
  });
}

// The touches of the player's work, and the ways shown that he asked for. It outlives the places and the sessions, as
// the input does.
class PlayerWork final : public EngineModule {
public:
  // Held also by each `AskedWayShown` and `LineBeingRead`, which may outlive the engine.
  std::shared_ptr<int> AskedWaysShown = std::make_shared<int>(0);
  std::shared_ptr<int> LinesBeingRead = std::make_shared<int>(0);

  bool IsUnderWay() const {
    if (EventSystem::IsDragging() || (_isPressAtWork && Input::IsPressed())) return true;
    return _lastWork && Time::RealTime() - *_lastWork < TOOL_WORK_PAUSE;
  }

  void NoteWork() { _lastWork = Time::RealTime(); }

private:
  // A tap in a tool's bubble is work that may go on with the next tap. A sweep ends as the finger lets go, and so
  // does its work: what waited for it comes once the goods have landed.
  void OnTouch(int pointer, bool isPressed) {
    if (pointer != 0) return;
    if (isPressed) {
      _isPressAtWork = IsToolBubbleOpen();
      _pressPosition = Input::PointerPosition();
      _hasSwept = false;
    }
    if (_isPressAtWork && !_hasSwept) _lastWork = Time::RealTime();
    if (!isPressed && _hasSwept) _lastWork.reset();
  }

  void OnMove(int pointer, Vector2 position) {
    if (pointer == 0 && _isPressAtWork && Input::IsPressed() && Distance(position, _pressPosition) >= SWEEP)
      _hasSwept = true;
  }

  static constexpr float SWEEP = 10;  // Pixels from the press: no tap.
  bool _isPressAtWork = false;
  bool _hasSwept = false;
  Vector2 _pressPosition;
  std::optional<TimeSpan> _lastWork;  // In real time.
  Subscriptions _touches = [this] {
    Subscriptions touches;
    touches += Input::OnPointerButton().Subscribe([this](int pointer, bool isPressed) { OnTouch(pointer, isPressed); });
    touches += Input::OnPointerMove().Subscribe([this](int pointer, Vector2 position) { OnMove(pointer, position); });
    return touches;
  }();
};

}  // namespace

void NoteWorkGoesOn() { Engine::Module<PlayerWork>().NoteWork(); }

bool IsToolWorkUnderWay() { return Engine::Module<PlayerWork>().IsUnderWay(); }

Task<> ToolWorkEnded(CancellationToken token) {
  co_await WaitUntil([] { return !IsToolWorkUnderWay(); }, token);
}

void WatchToolWork() { Engine::Module<PlayerWork>(); }

AskedWayShown::AskedWayShown() : _count(Engine::Module<PlayerWork>().AskedWaysShown) { ++*_count; }

AskedWayShown::~AskedWayShown() { --*_count; }

bool IsAskedWayShown() { return *Engine::Module<PlayerWork>().AskedWaysShown > 0; }

LineBeingRead::LineBeingRead() : _count(Engine::Module<PlayerWork>().LinesBeingRead) { ++*_count; }

LineBeingRead::~LineBeingRead() { --*_count; }

bool IsLineBeingRead() { return *Engine::Module<PlayerWork>().LinesBeingRead > 0; }

bool IsPlacingUnderWay() {
  const auto interaction = Session::Provider::TryGet<IInteractionProvider>();
  return interaction && interaction->IsDragNow();
}

bool IsPlayerAtWork() { return IsToolWorkUnderWay() || IsAskedWayShown() || IsLineBeingRead() || IsPlacingUnderWay(); }

Task<> PlayerWorkEnded(CancellationToken token) {
  co_await WaitUntil([] { return !IsPlayerAtWork() && !Input::IsAnyPressed(); }, token);
}

}  // namespace Tidewell
