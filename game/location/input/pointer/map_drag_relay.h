#pragma once

#include "base/stored/stored.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "engine/scene/component.h"

namespace Tidewell {

// Scrolls the map with a drag that begins on this part of the interface and that no control nearer to the finger
// takes for itself. The bubble layer has one: a bubble stands on its item, and a finger that drags from there means
// the map under it, as it would from the item. A press that stays put is still the bubble's tap.
class MapDragRelay final : public Component, public IDragHandler {
public:
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

protected:
  void OnDisable() override { EndScroll(); }

private:
  void EndScroll();

  bool _isScrolling = false;

  STORED(MapDragRelay, Component);
};

}  // namespace Tidewell
