/*
 * Routes the SimpleDrag messages to one actor while its Execute runs, then returns the input to
 * idle. _dragging records whether the actor has taken the current drag, and it decides which
 * messages are passed on.
 */
#include "game/location/input/drag/simple_drag_controller.h"

#include "base/async/scope_guard.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/input/gestures/placing_states.h"
#include "game/location/input/input_handler.h"

namespace Tidewell {

Task<bool> SimpleDragController::Execute() {
  // Dispose may clear _actor during an await; this reference keeps the actor usable until the
  // guard has released it.
  const Ref<IDragActor> actor = _actor;
  co_await actor->Initialize();
  // Subscribing comes before the state change, so that messages sent during the change already
  // reach the actor.
  Subscribe(actor);
  CameraUtility::GetCameraContainer()->Owner()->GetComponentInChildren<InputHandler>()->SetState<SimpleDragState>();
  const ScopeGuard handBack([&] {
    _compositeDisposable.Clear();
    Message::Input::State::IdleState::Publish();
    actor->Release();
  });
  co_return co_await actor->Execute();
}

void SimpleDragController::Dispose() {
  _compositeDisposable.Clear();
  if (const auto actor = std::exchange(_actor, nullptr)) actor->Release();
}

void SimpleDragController::Subscribe(const Ref<IDragActor>& actor) {
  using namespace Message::Input::SimpleDrag;
  _compositeDisposable += Enter::Subscribe(this, [this, actor] {
    _dragging = false;
    actor->Prepare();
  });
  _compositeDisposable += PreBegin::Subscribe(
      this, [this, actor](const PreBegin& press) { _dragging = actor->PreStartDrag(press.CurrentWorldPosition); });
  _compositeDisposable += Begin::Subscribe(this, [this, actor](const Begin& drag) {
    // An actor that took the press is not asked again. If it refused, each Begin offers the drag
    // once more, and updates wait until it accepts.
    if (!_dragging) _dragging = actor->StartDrag(drag.CurrentWorldPosition, drag.DeltaWorldPosition);
  });
  _compositeDisposable += Update::Subscribe(this, [this, actor](const Update& drag) {
    if (_dragging) actor->UpdateDrag(drag.CurrentWorldPosition, drag.DeltaWorldPosition);
  });
  _compositeDisposable += End::Subscribe(this, [this, actor](const End& drag) {
    if (std::exchange(_dragging, false)) actor->EndDrag(drag.CurrentWorldPosition);
  });
  // Unlike End, this reaches the actor even if no drag ran.
  _compositeDisposable += Exit::Subscribe(this, [this, actor] {
    _dragging = false;
    actor->EndDrag(std::nullopt);
  });
}

}  // namespace Tidewell
