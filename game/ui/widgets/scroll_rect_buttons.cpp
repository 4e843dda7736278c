/*
 * Converts between element indices and scroll positions from 0 to 1, and moves a scroll view by
 * tweening its position. An arrow click reads the index from the live position, shifts it by the
 * number of elements that fit the viewport, and ends in Move, as does the snap after a drag.
 * Scroll events, a size check in each frame and the end of a move lead to UpdateButtonsVisibility,
 * which sets the arrows. Element counts are worked out anew for each move, so they follow changes
 * in the content.
 */
#include "game/ui/widgets/scroll_rect_buttons.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/loop.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/scene/rect_transforms.h"

namespace Tidewell {

int ScrollRectButtons::GetTotalElementsCount(int childCount, int elementsInScrollItem) {
  const int perElement = std::max(1, elementsInScrollItem);
  // Rounds up, so a last element that is only partly filled still counts: 7 children at 3 per
  // element make 3.
  return (childCount + perElement - 1) / perElement;
}

int ScrollRectButtons::GetVisibleElementsCount(float contentLength, float viewportLength, int total) {
  if (total <= 0 || contentLength <= 0) return 0;
  // Divides the viewport by the average length of an element and rounds: a content of 1000 with 10
  // elements in a viewport of 300 shows 3.
  return static_cast<int>(std::lround(viewportLength / (contentLength / static_cast<float>(total))));
}

float ScrollRectButtons::ElementIndexToNormalizedPosition(int index, int total, int visible) {
  // With 10 elements of which 3 fit there are 7 steps, so index 3 lies at 3/7. When everything
  // fits, the step of 1 avoids a division by zero.
  const float step = total == visible || total - visible <= 0 ? 1.f : 1.f / static_cast<float>(total - visible);
  // An index past the last stop is allowed and ends at 1: index 8 of those 7 steps would otherwise
  // give 8/7.
  return std::clamp(step * static_cast<float>(index), 0.f, 1.f);
}

int ScrollRectButtons::NormalizedPositionToElementIndex(float position, int total, int visible, float epsilon) {
  const int last = total - visible;
  // Everything fits, so there is no stop to search for. The result may be negative, which
  // ElementIndexToNormalizedPosition turns into position 0.
  if (last < 1) return last;
  // The border between two stops lies half way, moved up by epsilon. With 7 steps and an epsilon
  // of 0.01, position 0.45 is above 2.5/7 + 0.01 but below 3.5/7 + 0.01, which gives index 3.
  for (int index = 0; index < last; ++index)
    if (position < (static_cast<float>(index) + 0.5f) / static_cast<float>(last) + epsilon) return index;
  return last;
}

void ScrollRectButtons::OnEnable() {
  SelfSustainableInputQueueHandler::OnEnable();
  // Enabling starts from an empty list, so no handler is subscribed twice.
  _listeners.Clear();
  const std::pair<Ref<Button>, void (ScrollRectButtons::*)()> buttons[] = {
      {_upButton, &ScrollRectButtons::MoveUp},
      {_downButton, &ScrollRectButtons::MoveDown},
      {_leftButton, &ScrollRectButtons::MoveLeft},
      {_rightButton, &ScrollRectButtons::MoveRight}};
  for (const auto& [button, move] : buttons)
    if (button) _listeners += button->OnClick.Subscribe(this, move);
  if (_scrollRect) _listeners += _scrollRect->OnValueChanged.Subscribe(this, &ScrollRectButtons::OnValueChanged);
  _listeners += Loop::On(Stage::Frame).Subscribe(this, &ScrollRectButtons::WatchSizes);
  UpdateButtonsVisibility();
}

// The scroll view tells of moves only: a content that is filled in or laid out again, or a viewport resized with the
// screen, keeps its place, yet may now have more to see, or none.
void ScrollRectButtons::WatchSizes() {
  if (!_scrollRect || !_scrollRect->Content() || !_scrollRect->Viewport()) return;
  const Vector2 content = _scrollRect->Content()->Size();
  const Vector2 viewport = _scrollRect->Viewport()->Size();
  // Runs in every frame, so the arrows are set again only when a size has really changed.
  if (content == _contentSize && viewport == _viewportSize) return;
  _contentSize = content;
  _viewportSize = viewport;
  UpdateButtonsVisibility();
}

void ScrollRectButtons::OnDisable() { _listeners.Clear(); }

void ScrollRectButtons::OnValueChanged(Vector2) { UpdateButtonsVisibility(); }

void ScrollRectButtons::OnEndDrag(const PointerEvent&) {
  QueueInput(Bind(this, &ScrollRectButtons::SnapToNearestElement));
}

void ScrollRectButtons::SnapToNearestElement() {
  if (!_scrollRect || !(_snapHorizontal || _snapVertical)) return;
  // The snap takes the list from where it stands; a glide left running would carry it on past the element.
  _scrollRect->StopMovement();
  const Vector2 position = _scrollRect->NormalizedPosition();
  const int total = TotalElements();
  if (_snapHorizontal)
    MoveHorizontal(
        NormalizedPositionToElementIndex(position.X, total, VisibleElements(Axis::Horizontal), _scrollPositionEpsilon));
  if (_snapVertical)
    MoveVertical(
        NormalizedPositionToElementIndex(position.Y, total, VisibleElements(Axis::Vertical), _scrollPositionEpsilon));
}

float ScrollRectButtons::GetNormalizedPageWidth() const {
  if (!_scrollRect || !_scrollRect->Content()) return 1;
  const float content = _scrollRect->Content()->Size().X;
  // The share of the content that the viewport shows. A missing or empty content counts as fully
  // shown, which hides the arrows of that axis.
  return content <= 0 ? 1 : std::clamp(_scrollRect->Viewport()->Size().X / content, 0.f, 1.f);
}

float ScrollRectButtons::GetNormalizedPageHeight() const {
  if (!_scrollRect || !_scrollRect->Content()) return 1;
  const float content = _scrollRect->Content()->Size().Y;
  return content <= 0 ? 1 : std::clamp(_scrollRect->Viewport()->Size().Y / content, 0.f, 1.f);
}

void ScrollRectButtons::SetShown(const Ref<Button>& button, bool isShown) {
  if (button) button->Owner()->SetActive(isShown);
}

void ScrollRectButtons::UpdateButtonsVisibility() {
  if (!_scrollRect) return;
  const Vector2 position = _scrollRect->NormalizedPosition();
  const float epsilon = _scrollPositionEpsilon;
  const bool tall = GetNormalizedPageHeight() < 1;
  const bool wide = GetNormalizedPageWidth() < 1;
  const bool down = tall && position.Y > epsilon;
  // Vertical position 1 is the top, so vertical indices count from the bottom: MoveUp adds and
  // MoveDown subtracts. Epsilon keeps an arrow from lingering when the list rests almost at its
  // end.
  const bool up = tall && position.Y < 1 - epsilon;
  const bool left = wide && position.X > epsilon;
  const bool right = wide && position.X < 1 - epsilon;
  SetShown(_downButton, down);
  SetShown(_upButton, up);
  SetShown(_leftButton, left);
  SetShown(_rightButton, right);
  // The image takes raycasts only while at least one arrow shows.
  if (_castTarget) _castTarget->SetRaycastTarget(down || up || left || right);
}

int ScrollRectButtons::TotalElements() const {
  if (!_scrollRect || !_scrollRect->Content()) return 0;
  return GetTotalElementsCount(static_cast<int>(_scrollRect->Content()->Owner()->Children().size()),
                               _elementsInScrollItem);
}

int ScrollRectButtons::VisibleElements(Axis axis) const {
  if (!_scrollRect || !_scrollRect->Content()) return 0;
  return GetVisibleElementsCount(Along(_scrollRect->Content()->Size(), axis),
                                 Along(_scrollRect->Viewport()->Size(), axis), TotalElements());
}

int ScrollRectButtons::CurrentIndex(Axis axis) const {
  // Taken from where the list stands now, not from the last move, so scrolling by hand counts too.
  // Callers check `_scrollRect` first.
  return NormalizedPositionToElementIndex(Along(_scrollRect->NormalizedPosition(), axis), TotalElements(),
                                          VisibleElements(axis), _scrollPositionEpsilon);
}

void ScrollRectButtons::MoveUp() {
  // Clicks during a move are dropped, since the index would be read from a position still on its
  // way.
  if (_isMoving || !_scrollRect) return;
  // From index 5 with 10 elements and 3 visible this asks for 8, and the clamped position takes
  // the list to the top.
  MoveVertical(std::min(CurrentIndex(Axis::Vertical) + VisibleElements(Axis::Vertical), TotalElements()));
}

void ScrollRectButtons::MoveDown() {
  if (_isMoving || !_scrollRect) return;
  MoveVertical(std::max(CurrentIndex(Axis::Vertical) - VisibleElements(Axis::Vertical), 0));
}

void ScrollRectButtons::MoveRight() {
  if (_isMoving || !_scrollRect) return;
  MoveHorizontal(std::min(CurrentIndex(Axis::Horizontal) + VisibleElements(Axis::Horizontal), TotalElements()));
}

void ScrollRectButtons::MoveLeft() {
  if (_isMoving || !_scrollRect) return;
  MoveHorizontal(std::max(CurrentIndex(Axis::Horizontal) - VisibleElements(Axis::Horizontal), 0));
}

void ScrollRectButtons::ForceUpdatePosition(int index) {
  if (_scrollRect && _scrollRect->Content()) ForceRebuildLayoutImmediate(_scrollRect->Content());
  MoveHorizontal(index);
}

void ScrollRectButtons::MoveVertical(int index) { Move(Axis::Vertical, index); }
void ScrollRectButtons::MoveHorizontal(int index) { Move(Axis::Horizontal, index); }

void ScrollRectButtons::Move(Axis axis, int index) {
  if (!_scrollRect) return;
  const float end = ElementIndexToNormalizedPosition(index, TotalElements(), VisibleElements(axis));
  // The getter and setter hold their own reference to the scroll view and don't go through `this`.
  const Ref<Tidewell::ScrollRect> scroll = _scrollRect;
  _isMoving = true;
  Tweens::To<float>(
      Ref<Object>(this), [scroll, axis] { return Along(scroll->NormalizedPosition(), axis); },
      [scroll, axis](float position) { scroll->SetNormalizedPosition(axis, position); }, end, _scrollDuration)
      ->OnComplete(Bind(this, [this] {
        // The arrows accept clicks again only from here, and their visibility is checked at the
        // final position.
        _isMoving = false;
        UpdateButtonsVisibility();
      }));
  PageChangedEvent.Invoke(index);
}

REGISTER_STORED(ScrollRectButtons);

}  // namespace Tidewell
