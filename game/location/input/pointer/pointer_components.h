#pragma once

#include "base/events/event.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "game/location/input/pointer/input_queue_handler.h"

namespace Tidewell {

// A source of pointer events that a model hands to its presenter.
class IObserverComponent : public virtual Object {};

class IClickable : public virtual IObserverComponent {
public:
  Event<PointerEvent> PointerEnterEvent;
  Event<PointerEvent> PointerExitEvent;
  Event<PointerEvent> PointerClickEvent;
  Event<PointerEvent> PointerDownEvent;
  Event<PointerEvent> PointerUpEvent;
};

class IDraggable : public virtual IObserverComponent {
public:
  Event<PointerEvent> BeginDragEvent;
  Event<PointerEvent> DragEvent;
  Event<PointerEvent> EndDragEvent;
};

// Raises the pointer's presses on a canvas object as events, through its queue.
class PointerClickable : public SelfSustainableInputQueueHandler,
                         public IClickable,
                         public IPointerPressHandler,
                         public IPointerHoverHandler {
public:
  void OnPointerEnter(const PointerEvent& event) override { Queue(PointerEnterEvent, event); }
  void OnPointerExit(const PointerEvent& event) override { Queue(PointerExitEvent, event); }
  void OnPointerDown(const PointerEvent& event) override { Queue(PointerDownEvent, event); }
  void OnPointerUp(const PointerEvent& event) override { Queue(PointerUpEvent, event); }
  void OnPointerClick(const PointerEvent& event) override { Queue(PointerClickEvent, event); }

private:
  void Queue(const Event<PointerEvent>& ownEvent, const PointerEvent& event);

  STORED(PointerClickable, SelfSustainableInputQueueHandler);
};

// The same for drags. Their beginning and end are queued; the steps between are raised at once.
class PointerDraggable : public SelfSustainableInputQueueHandler, public IDraggable, public IDragHandler {
public:
  // For code that ends a drag itself.
  void EndDrag(const PointerEvent& event) const { EndDragEvent.Invoke(event); }

  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override { DragEvent.Invoke(event); }
  void OnEndDrag(const PointerEvent& event) override;

  STORED(PointerDraggable, SelfSustainableInputQueueHandler);
};

inline Vector3 GetCurrentWorldPosition(const PointerEvent& event) { return event.CurrentRaycast.WorldPosition; }
inline Vector3 GetPressedWorldPosition(const PointerEvent& event) { return event.PressRaycast.WorldPosition; }
// The pointer's last move, as the camera of the pressed object sees it.
Vector3 GetDeltaWorldPosition(const PointerEvent& event);

}  // namespace Tidewell
