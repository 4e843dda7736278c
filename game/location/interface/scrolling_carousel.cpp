/*
 * Moves a scroll view's content so that one chosen element comes to rest in place. SetModel
 * collects the elements' rects, and from then on arrows, finished drags and the model's focus
 * event all end in SnapBy. SnapBy records the index, cancels the glide in progress and starts
 * Snap, which moves the content frame by frame. _snapping must be true before Snap starts, and
 * StopSnapping clears it when the player takes over. Scroll messages tell listeners when movement
 * starts and ends.
 */
#include "game/location/interface/scrolling_carousel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/layout/layout.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

namespace {

// Blends by 3t² - 2t³, which is flat at both ends: t = 0.5 gives 0.5, but t = 0.1 gives only
// 0.028. Clamping keeps the result between the two values.
float SmoothStep(float from, float to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

}  // namespace

void ScrollingCarouselModel::SetElement(Ref<IUiElement> element) {
  // Stored before the event fires, since the scroll messages sent during the snap read Element()
  // from the model.
  _element = std::move(element);
  FocusedOnElementEvent.Invoke(_element);
}

void ScrollingCarousel::SetModel(Ref<ScrollingCarouselModel> model) {
  // Dropped first, so that the old model can no longer move this carousel.
  _focus = {};
  _model = std::move(model);
  _elements.clear();
  if (!_model) return;
  // Elements without a scene object or a RectTransform are left out, as there is nothing to glide
  // to.
  for (const auto& element : _model->ContentElements)
    if (const auto object = element ? element->GetSceneObject() : nullptr)
      if (const auto rect = object->GetComponent<RectTransform>()) _elements.push_back(rect);
  // Snap reads the elements' local positions, so the layout has to place them before the first
  // snap.
  if (_scrollRect && _scrollRect->Content()) Layout::RebuildImmediate(_scrollRect->Content()->Owner());
  SnapTo(_model->Element());
  _focus = _model->FocusedOnElementEvent.Subscribe(this, &ScrollingCarousel::SnapTo);
}

void ScrollingCarousel::SnapTo(Ref<IUiElement> element) {
  int index = 0;
  if (_model) {
    const auto& content = _model->ContentElements;
    // An element that the model does not list leaves the index at 0, the first one.
    const auto found = std::ranges::find(content, element);
    if (found != content.end()) index = static_cast<int>(found - content.begin());
  }
  if (!_elements.empty() && index >= static_cast<int>(_elements.size())) index = static_cast<int>(_elements.size()) - 1;
  SnapBy(index);
}

void ScrollingCarousel::SnapBy(int index) {
  if (_elements.empty()) return;
  UpdateButtons(index);
  _currentElementIndex = index;
  // Set before the run, because Snap returns at once when it is false.
  _snapping = true;
  // With inertia on, the scroll view would keep moving the content while Snap sets its position.
  // BeginDrag turns it on again.
  if (_scrollRect) _scrollRect->SetInertia(false);
  PublishStart();
  _operation.Cancel();
  _operation
      .Run([self = Ref<ScrollingCarousel>(this), index](CancellationToken token) -> Task<> {
        return self->Snap(index, token);
      })
      .Forget();
}

void ScrollingCarousel::UpdateButtons(int index) const {
  const int count = static_cast<int>(_elements.size());
  if (_snapLeftButton) _snapLeftButton->Owner()->SetActive(index > 0);
  if (_snapRightButton) _snapRightButton->Owner()->SetActive(index < count - 1);
}

// Eases the content towards the element, a step each frame, and stops within a step of it.
Task<> ScrollingCarousel::Snap(int index, CancellationToken token) {
  if (!_snapping) co_return;
  const Ref<RectTransform> target =
      index >= 0 && index < static_cast<int>(_elements.size()) ? _elements[index] : nullptr;
  const Ref<RectTransform> content = _scrollRect ? _scrollRect->Content() : nullptr;
  if (target && Alive(target->Owner()) && content) {
    // The content moves against the element's offset: an element at 600 is in place when the
    // content stands at -600.
    const float targetX = -target->Owner()->LocalPosition().X;
    const Vector3 start = content->Owner()->LocalPosition();
    float x = start.X;
    // _snapSpeed is both the distance at which the glide stops and its rate, so a higher value
    // glides faster but rests less exactly.
    while (std::abs(x - targetX) >= _snapSpeed && Alive(content->Owner())) {
      // Eases from the current x and not from the start, so steps shrink near the target. At speed
      // 10 and a frame of 0.02 seconds, t is 0.2 and the blend 0.104: from 0 towards -600 the
      // first step reaches -62.4.
      x = SmoothStep(x, targetX, _snapSpeed * Time::DeltaTime());
      content->Owner()->SetLocalPosition({x, start.Y, start.Z});
      co_await NextFrame(token);
    }
  }
  // Also reached without a target or when already close enough, so listeners still get their
  // ScrollEnd.
  _snapping = false;
  PublishEnd();
}

void ScrollingCarousel::StopSnapping() {
  _operation.Cancel();
  _snapping = false;
}

void ScrollingCarousel::OnLeftClick() {
  StopSnapping();
  // At the first element a click only stops the glide.
  if (_currentElementIndex - 1 >= 0) SnapBy(_currentElementIndex - 1);
}

void ScrollingCarousel::OnRightClick() {
  StopSnapping();
  if (_currentElementIndex + 1 < static_cast<int>(_elements.size())) SnapBy(_currentElementIndex + 1);
}

void ScrollingCarousel::OnBeginDrag(const PointerEvent&) { QueueInput(Bind(this, &ScrollingCarousel::BeginDrag)); }

void ScrollingCarousel::OnEndDrag(const PointerEvent&) { QueueInput(Bind(this, &ScrollingCarousel::EndDrag)); }

void ScrollingCarousel::BeginDrag() {
  StopSnapping();
  if (_scrollRect) _scrollRect->SetInertia(true);
  // Sent again by SnapBy when the drag ends, so listeners can hear two starts before one end.
  PublishStart();
}

void ScrollingCarousel::EndDrag() { SnapBy(NearestIndex()); }

// The element whose place is nearest to where the content was let go; past either end, that end.
int ScrollingCarousel::NearestIndex() const {
  const Ref<RectTransform> content = _scrollRect ? _scrollRect->Content() : nullptr;
  if (!content || _elements.empty()) return 0;
  const float position = content->AnchoredPosition().X;
  const int last = static_cast<int>(_elements.size()) - 1;
  float best = std::numeric_limits<float>::max();
  int chosen = 0;
  for (int index = 0; index <= last; ++index) {
    const float x = _elements[index]->Owner()->LocalPosition().X;
    if (index == 0 && position > 0) return 0;
    if (index == last && position < -x) return last;
    // Positions have opposite signs, so their sum is the distance. With elements at 0, 600 and
    // 1200 and the content at -700, the distances are 600, 100 and 500, and index 1 is chosen. On
    // a tie the earlier one stays.
    const float distance = std::abs(x + position);
    if (distance < best) {
      best = distance;
      chosen = index;
    }
  }
  return chosen;
}

void ScrollingCarousel::PublishStart() const {
  Message::Ui::Scroll::ScrollingCarousel::ScrollStart::Publish(_model ? _model->Element() : nullptr);
}

void ScrollingCarousel::PublishEnd() const {
  Message::Ui::Scroll::ScrollingCarousel::ScrollEnd::Publish(_model ? _model->Element() : nullptr);
}

void ScrollingCarousel::OnEnable() {
  SelfSustainableInputQueueHandler::OnEnable();
  // Cleared first, so that each arrow has a single handler however often the carousel is enabled.
  _buttons.Clear();
  if (_snapLeftButton) _buttons += _snapLeftButton->OnClick.Subscribe(this, &ScrollingCarousel::OnLeftClick);
  if (_snapRightButton) _buttons += _snapRightButton->OnClick.Subscribe(this, &ScrollingCarousel::OnRightClick);
}

void ScrollingCarousel::OnDisable() {
  // The focus subscription stays until OnDestroy or another SetModel.
  _operation.Cancel();
  _buttons.Clear();
}

void ScrollingCarousel::OnDestroy() {
  StopSnapping();
  _focus = {};
  SelfSustainableInputQueueHandler::OnDestroy();
}

REGISTER_STORED(ScrollingCarousel);

}  // namespace Tidewell
