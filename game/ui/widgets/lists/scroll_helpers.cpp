/*
 * Keeps scrolled content within bounds in two ways: after a drag, by clamping its position to a
 * gap past either end, and during a glide to a child, by clamping the normalized position at each
 * step.
 */
#include "game/ui/widgets/lists/scroll_helpers.h"

#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"

namespace Tidewell {

REGISTER_STORED(ScrollRectWithGap);

void ScrollRectWithGap::OnDrag(const PointerEvent&) {
  QueueInput([this] { KeepWithinGap(); });
}

void ScrollRectWithGap::KeepWithinGap() const {
  const Ref<RectTransform> content = _scrollRect->Content();
  const float overhang = std::max(content->Size().X - GetRect()->Size().X, 0.0f);
  const Vector2 position = content->AnchoredPosition();
  // Content 1000 wide in a view of 600 with a gap of 200 may lie from -600 to 200. Content
  // narrower than the view has no overhang and moves from -200 to 200.
  content->SetAnchoredPosition({Clamp(position.X, -overhang - _gap, _gap), position.Y});
}

Task<> ScrollToTarget(const Ref<ScrollRect>& scrollRect, const Ref<RectTransform>& child, float duration) {
  // The child's position is read below, so pending layout has to be done first.
  Layout::RebuildAllMarked();
  const Ref<SceneObject> viewport = scrollRect->Viewport()->Owner();
  // A viewport on the scroll view's own object has no offset within it; its local position would
  // be relative to the parent.
  const Vector3 viewportPosition = viewport == scrollRect->Owner() ? Vector3() : viewport->LocalPosition();
  const Vector2 end = -(viewportPosition + child->Owner()->LocalPosition()).XY();
  const auto keepInside = [scroll = scrollRect.Get()] {
    for (const Axis axis : EnumValues<Axis>())
      scroll->SetNormalizedPosition(axis, Clamp01(Along(scroll->NormalizedPosition(), axis)));
  };
  return Tweens::LocalMove(scrollRect->Content()->Owner(), end, duration)
      ->SetEase(Easing::OutCubic)
      ->OnUpdate(Bind(scrollRect, keepInside))
      ->WaitForEnd();
}

}  // namespace Tidewell
