#pragma once

#include <vector>

#include "base/events/event.h"
#include "base/events/subscription.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "game/core/operations/cancellable_operation.h"
#include "game/location/input/pointer/input_queue_handler.h"

namespace Tidewell {

class Button;
class IUiElement;
class RectTransform;
class ScrollRect;

// What a carousel shows, and the element it should come to rest on.
class ScrollingCarouselModel final : public virtual Object {
public:
  const Ref<IUiElement>& Element() const { return _element; }
  void SetElement(Ref<IUiElement> element);

  std::vector<Ref<IUiElement>> ContentElements;
  Event<Ref<IUiElement>> FocusedOnElementEvent;

private:
  Ref<IUiElement> _element;
};

// Turns a horizontal scroll view into a carousel that always comes to rest on one element: the arrows step one, a
// drag ends by gliding to the nearest, and the model can ask for any.
class ScrollingCarousel final : public SelfSustainableInputQueueHandler, public IDragHandler {
public:
  const Ref<ScrollingCarouselModel>& Model() const { return _model; }
  void SetModel(Ref<ScrollingCarouselModel> model);

  void SnapTo(Ref<IUiElement> element);
  void SnapBy(int index);

  int CurrentElementIndex() const { return _currentElementIndex; }
  bool IsSnapping() const { return _snapping; }

  void OnBeginDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  Task<> Snap(int index, CancellationToken token);
  void StopSnapping();
  void UpdateButtons(int index) const;
  void OnLeftClick();
  void OnRightClick();
  void BeginDrag();
  void EndDrag();
  int NearestIndex() const;
  void PublishStart() const;
  void PublishEnd() const;

  Ref<ScrollRect> _scrollRect;
  float _snapSpeed = 10;
  Ref<Button> _snapLeftButton;
  Ref<Button> _snapRightButton;

  Ref<ScrollingCarouselModel> _model;
  std::vector<Ref<RectTransform>> _elements;
  int _currentElementIndex = 0;
  bool _snapping = false;
  CancellableOperation _operation;
  Subscription _focus;
  Subscriptions _buttons;

  STORED(ScrollingCarousel, SelfSustainableInputQueueHandler, _scrollRect, _snapSpeed, _snapLeftButton,
         _snapRightButton);
};

}  // namespace Tidewell
