/*
 * Defines the vocabulary in which pointer and gesture code speaks to the rest of the game over the
 * message bus: small data structs, each a message type of its own through BaseMessage. Longer
 * gestures are split into phases such as Begin, Update and End, and the updates carry a movement
 * in world space, a zoom step or a progress value. The messages that name an item by
 * LocationItemId also implement Targets, which offers that id as the event key.
 */
#pragma once

#include "base/events/bind.h"
#include "base/math/vector.h"
#include "game/core/bus/base_message.h"

namespace Tidewell {
// Forward declarations are enough because the messages hold these types through Ref or name them
// in a callback's signature. Code that uses a member of one of them must include its full header.
class DragSelection;
class IClickTarget;
class IUiElement;
class InputPointer;
class SceneObject;
class StateMachine;
}  // namespace Tidewell

// An item is moved on the map, from the shop or from where it stood, and then let go; the shop and the interface
// step aside meanwhile.
namespace Tidewell::Message::Shop {
struct FriendlyMoveStart : BaseMessage<FriendlyMoveStart> {};
struct FriendlyMoveEnd : BaseMessage<FriendlyMoveEnd> {};
}  // namespace Tidewell::Message::Shop

// Gestures on the map, and switches of the gesture state machine.
namespace Tidewell::Message::Input {

struct Click : BaseMessage<Click> { Ref<IClickTarget> ClickTarget; bool AllowOutsideScreen = false; };
struct DoubleClick : BaseMessage<DoubleClick> { Ref<IClickTarget> ClickTarget; };
struct Back : BaseMessage<Back> {};
struct Set : BaseMessage<Set> { bool HasInput = false; };
struct IgnoreCloseWindow : BaseMessage<IgnoreCloseWindow> { bool Ignore = false; };
struct PointerDown : BaseMessage<PointerDown> { Ref<IUiElement> PointedElement; };
namespace State {
struct LocationDrag : BaseMessage<LocationDrag> {};
struct IdleState : BaseMessage<IdleState> {};
struct MoveState : BaseMessage<MoveState> {};
struct OnDoubleClick : BaseMessage<OnDoubleClick> {
  // The type is written with its namespace because the member bears the same name; unqualified,
  // the name would change its meaning inside the struct, which C++ does not allow.
  Ref<InputPointer> Pointer; Ref<Tidewell::StateMachine> StateMachine;
};
struct OnPointerDown : BaseMessage<OnPointerDown> {
  Ref<InputPointer> Pointer; Ref<Tidewell::StateMachine> StateMachine;
};
struct OnPointerUp : BaseMessage<OnPointerUp> { Ref<InputPointer> Pointer; Ref<Tidewell::StateMachine> StateMachine; };
}  // namespace State

namespace SimpleDrag {
struct Enter : BaseMessage<Enter> {};
struct Exit : BaseMessage<Exit> {};
struct PreBegin : BaseMessage<PreBegin> { Vector3 CurrentWorldPosition; };
struct End : BaseMessage<End> { Vector3 CurrentWorldPosition; };
// Both fields have the same type, so values given in the wrong order still compile: the movement
// comes first, the position second.
struct Begin : BaseMessage<Begin> { Vector3 DeltaWorldPosition; Vector3 CurrentWorldPosition; };
struct Update : BaseMessage<Update> { Vector3 DeltaWorldPosition; Vector3 CurrentWorldPosition; };
}  // namespace SimpleDrag

namespace MovePointer {
struct PreBegin : BaseMessage<PreBegin> { Vector3 DeltaWorldPosition; Vector3 CurrentWorldPosition; };
struct Begin : BaseMessage<Begin> { Vector3 DeltaWorldPosition; Vector3 CurrentWorldPosition; };
struct Update : BaseMessage<Update> { Vector3 DeltaWorldPosition; Vector3 CurrentWorldPosition; };
struct End : BaseMessage<End> { bool IsValid = false; Vector3 CurrentWorldPosition; };
}  // namespace MovePointer

namespace Drag {
// Aimed at the item lifted or let go.
struct Begin : BaseMessage<Begin> {
  Ref<Tidewell::SceneObject> SceneObject; uint32_t LocationItemId = 0; bool FakeLocationItem = false;
  // The span points at this message's own field, so it must not be kept longer than the message.
  // It always holds one key: an id left at 0 gives the key 0, not an empty list. The field must
  // keep the very type of EventKey, or the pointer no longer converts.
  std::span<const EventKey> Targets() const { return {&LocationItemId, 1}; }
};
struct Update : BaseMessage<Update> { Vector3 DeltaWorldPosition; };
struct End : BaseMessage<End> {
  Ref<Tidewell::SceneObject> SceneObject; uint32_t LocationItemId = 0; bool FakeLocationItem = false;
  // Takes the selection, the verdict on its position and two callbacks for the outcome. It is
  // empty unless the sender fills it, and calling an empty std::function throws, so test it first.
  std::function<void(Ref<DragSelection>, bool isValidPosition, Action onComplete, Action onFailure)> Validate;
  std::span<const EventKey> Targets() const { return {&LocationItemId, 1}; }
};
}  // namespace Drag

namespace Grab {
struct Begin : BaseMessage<Begin> { Vector3 WorldPosition; };
struct Update : BaseMessage<Update> { float Progress = 0; };
struct End : BaseMessage<End> {};
}  // namespace Grab

namespace Hold {
struct Begin : BaseMessage<Begin> {
  uint32_t LocationItemId = 0;
  std::span<const EventKey> Targets() const { return {&LocationItemId, 1}; }
};
struct End : BaseMessage<End> {
  uint32_t LocationItemId = 0;
  std::span<const EventKey> Targets() const { return {&LocationItemId, 1}; }
};
}  // namespace Hold

namespace Scroll {
struct Begin : BaseMessage<Begin> {};
struct End : BaseMessage<End> {};
struct Update : BaseMessage<Update> { Vector3 DeltaWorldPosition; };
}  // namespace Scroll

namespace DragScroll {
struct Update : BaseMessage<Update> { Vector3 TargetWorldPosition; std::function<void(Vector3)> OnCameraCorrected; };
}  // namespace DragScroll

namespace Zoom {
struct Begin : BaseMessage<Begin> {};
struct End : BaseMessage<End> {};
struct Update : BaseMessage<Update> { float DeltaZoom = 0; };
}  // namespace Zoom

}  // namespace Tidewell::Message::Input
