#include "game/location/input/gestures/idle_state.h"

#include "engine/loop/time.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/location/input/gestures/camera_states.h"
#include "game/location/input/gestures/external_drag_state.h"
#include "game/location/input/gestures/item_states.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/location/input/pointer/raycast_utility.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/input/veil.h"

namespace Tidewell {
namespace {

constexpr float WHEEL_DELTA_PER_ZOOM = 600;

bool IsVeilOrPopup(const Ref<SceneObject>& hit) {
  if (Alive(hit->GetComponentInParent<Veil>())) return true;
  for (const auto& element : hit->GetComponentsInParent<IUiElement>())
    if (Alive(element) && element->RootType() == UiElementRootType::Popup) return true;
  return false;
}

bool IsOverPopup(Vector2 screenPosition) {
  std::vector<Ref<SceneObject>> hits;
  return RaycastUtility::RaycastUi(screenPosition, IsVeilOrPopup, hits);
}

bool MayGrab() {
  const auto interaction = Session::Provider::TryGet<IInteractionProvider>();
  return interaction && !interaction->IsDragNow();
}

}  // namespace

void IdleState::OnDoubleClick(const Ref<InputPointer>& pointer) {
  _updatingTime = 0;
  Message::Input::State::OnDoubleClick::Publish(pointer, Machine());
}

void IdleState::OnPointerDown(const Ref<InputPointer>& pointer) {
  _updatingTime = 0;
  Message::Input::State::OnPointerDown::Publish(pointer, Machine());
}

void IdleState::OnPointerUp(const Ref<InputPointer>& pointer) {
  _updatingTime = 0;
  Message::Input::State::OnPointerUp::Publish(pointer, Machine());
}

// A quick hand may press an item that moves at once and pass the threshold before the next frame looks at it: the
// drag still belongs to the item, not to the map.
void IdleState::OnBeginDrag(const Ref<InputPointer>& pointer) {
  const auto listener = Machine()->GetInputListener();
  if (!pointer->IsFirst() || !listener || !listener->FastDraggable()) return Machine()->SetState<ScrollState>();
  Machine()->SetState<DragState>();  // The machine hands the new state this step as well.
}

void IdleState::OnExternalDragBegan() { Machine()->SetState<ExternalDragState>(); }

// What lies under the mouse is asked now, since a popup may have opened or closed while it rested.
void IdleState::OnZoomWheel(Vector2 delta) {
  if (delta == Vector2{} || IsOverPopup(Machine()->ScreenPosition0())) return;
  Message::Input::Zoom::Begin::Publish();
  Message::Input::Zoom::Update::Publish(delta.Y / WHEEL_DELTA_PER_ZOOM);
  Message::Input::Zoom::End::Publish();
}

void IdleState::OnUpdate() {
  const auto listener = Machine()->GetInputListener();
  if (!listener) return;
  _updatingTime += Time::DeltaTime();

  if (listener->FastDraggable()) return Machine()->SetState<DragState>();
  if (_updatingTime < _grabDelay) return;
  if (listener->Draggable()) {
    if (MayGrab()) Machine()->SetState<GrabState>();
  } else if (listener->Holdable()) {
    Machine()->SetState<HoldState>();
  }
}

}  // namespace Tidewell
