#pragma once

#include "engine/canvas/pointer/pointer_event.h"
#include "game/location/input/pointer/input_queue_handler.h"

namespace Tidewell {

class BaseLocationItemConfig;
class DragSelection;

// Takes over a drag that began in the interface, and carries it on over the map as drag messages. It destroys its
// object at the drag's end.
class DragInterceptor final : public SelfSustainableInputQueueHandler, public IDragHandler {
public:
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

  Ref<BaseLocationItemConfig> LocationItemConfig;
  Ref<SceneObject> Preview;

  // Decides at the drop, by running one of the two actions. Without it, the item is placed.
  std::function<void(Ref<DragSelection> selection, bool isValid, Action place, Action clear)> Validate;

  STORED(DragInterceptor, SelfSustainableInputQueueHandler);
};

}  // namespace Tidewell
