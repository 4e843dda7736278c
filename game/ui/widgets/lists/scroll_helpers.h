#pragma once

#include "base/async/task.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "game/location/input/pointer/input_queue_handler.h"

namespace Tidewell {

class ScrollRect;

// Lets a horizontal scroll view on the same object be dragged only a fixed gap beyond its ends.
class ScrollRectWithGap final : public SelfSustainableInputQueueHandler, public IDragHandler {
public:
  void OnDrag(const PointerEvent&) override;

private:
  void KeepWithinGap() const;

  Ref<ScrollRect> _scrollRect;
  float _gap = 200;

  STORED(ScrollRectWithGap, SelfSustainableInputQueueHandler, _scrollRect, _gap);
};

// Glides until the child is in view, and never beyond the content's ends.
Task<> ScrollToTarget(const Ref<ScrollRect>& scrollRect, const Ref<RectTransform>& child, float duration);

}  // namespace Tidewell
