#pragma once

#include "base/math/vector.h"
#include "game/ui/targets/base_ui_handler.h"

namespace Tidewell {

class ListTarget;
class ScrollRect;

// A scroll view whose content is a ListTarget.
class ScrollTarget final : public BaseUiTarget {
public:
  const Ref<ListTarget>& ContentTarget() const { return _contentTarget; }
  const Ref<ScrollRect>& GetScrollRect() const { return _scrollRect; }

  // Jumps to an element; an index out of range means the nearest end.
  void FocusOnElement(int elementIndex, Vector2 offset = {}) const {
    OnElementFocusedEvent.Invoke(elementIndex, offset);
  }

  // Tests again which elements of a virtual list are in view.
  void UpdateElements() const { OnScrolledEvent.Invoke(); }

  void Initialize() override;
  void Release() override { _subscriptions.Clear(); }

  Event<> OnScrolledEvent;
  Event<> OnContentElementsUpdatedEvent;
  Event<int, Vector2> OnElementFocusedEvent;

private:
  void OnValidate() override;
  void OnScrollRectValueChanged();
  bool IsCrossedDeltaThreshold();

  Ref<ListTarget> _contentTarget;
  Ref<ScrollRect> _scrollRect;
  Vector2 _previousPosition;
  Subscriptions _subscriptions;

  STORED(ScrollTarget, BaseUiTarget, _contentTarget, _scrollRect);
};

// Gives real elements to those placeholders of a virtual list that are in view.
class ScrollHandler final : public BaseUiHandler<ScrollTarget> {
public:
  void AddTarget(const Ref<ScrollTarget>& target) override;

private:
  static void UpdateVirtualElementActivity(const ScrollTarget& target);
  static void FocusOnElement(const ScrollTarget& target, int elementIndex, Vector2 offset);

  STORED(ScrollHandler, BaseUiHandler);
};

}  // namespace Tidewell
