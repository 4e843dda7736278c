#pragma once

#include "base/events/event.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "game/location/input/pointer/input_queue_handler.h"

namespace Tidewell {

class Button;
class Image;
class ScrollRect;

// Arrow buttons that page a scroll view by whole elements, and show only while there is more to see that way. An
// element is `elementsInScrollItem` children of the content. With a snap, a drag ends on the nearest element, whether
// the list still glides as the finger lets go or not. A content that fills or grows after the view is shown, as a list
// built by its popup, shows the arrows it then needs. It lies on the scroll view's own object, which takes the drags.
class ScrollRectButtons final : public SelfSustainableInputQueueHandler, public IDragHandler {
public:
  // The paging figures, for a content of so many page elements of which so many fit the viewport.
  static int GetTotalElementsCount(int childCount, int elementsInScrollItem);
  static int GetVisibleElementsCount(float contentLength, float viewportLength, int total);
  static float ElementIndexToNormalizedPosition(int index, int total, int visible);
  static int NormalizedPositionToElementIndex(float position, int total, int visible, float epsilon);

  void MoveUp();
  void MoveDown();
  void MoveLeft();
  void MoveRight();
  void MoveVertical(int index);
  void MoveHorizontal(int index);
  // Moves to a page as a popup opens, before its first layout pass: the content is laid out first, so that the
  // pages are counted against their real width rather than a content still as wide as the viewport.
  void ForceUpdatePosition(int index);
  float GetNormalizedPageWidth() const;
  float GetNormalizedPageHeight() const;
  void UpdateButtonsVisibility();
  bool IsMoving() const { return _isMoving; }

  // The element that a move goes to, as soon as it starts.
  Event<int> PageChangedEvent;

private:
  void OnEnable() override;
  void OnDisable() override;
  void OnValueChanged(Vector2 position);
  void OnEndDrag(const PointerEvent& event) override;
  void SnapToNearestElement();
  void WatchSizes();
  int TotalElements() const;
  int VisibleElements(Axis axis) const;
  int CurrentIndex(Axis axis) const;
  void Move(Axis axis, int index);
  static void SetShown(const Ref<Button>& button, bool isShown);

  Ref<Button> _upButton;
  Ref<Button> _downButton;
  Ref<Button> _leftButton;
  Ref<Button> _rightButton;
  Ref<Tidewell::ScrollRect> _scrollRect;
  float _scrollDuration = 1;
  int _elementsInScrollItem = 1;
  float _scrollPositionEpsilon = 0.01f;
  bool _snapHorizontal = false;
  bool _snapVertical = false;
  Ref<Image> _castTarget;

  bool _isMoving = false;
  Vector2 _contentSize;
  Vector2 _viewportSize;
  Subscriptions _listeners;

  STORED(ScrollRectButtons, SelfSustainableInputQueueHandler, _upButton, _downButton, _leftButton, _rightButton,
         _scrollRect, _scrollDuration, _elementsInScrollItem, _scrollPositionEpsilon, _snapHorizontal, _snapVertical,
         _castTarget);
};

}  // namespace Tidewell
