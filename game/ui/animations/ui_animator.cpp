/*
 * Slides a target and its extra panels between the centre and a point off the screen. An animation
 * name becomes a pair of unit directions, which WayOff scales to a distance, and a tween covers
 * the way between them. Only the main target carries the callback; the panels start right after it
 * and report nothing.
 */
#include "game/ui/animations/ui_animator.h"

#include "engine/canvas/canvas.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"

namespace Tidewell {

namespace {

// How far a panel must go, sideways and upwards, to be off the screen.
Vector2 WayOff(const Ref<Canvas>& canvas) {
  constexpr float MULTIPLIER = 1.1f;
  constexpr float MIN_HEIGHT = 1536;
  const auto scaler = canvas ? canvas->Owner()->GetComponent<CanvasScaler>() : nullptr;
  // The width has a tenth to spare, but a scaler's reference height is used as it is. A canvas
  // 2000 wide with reference height 1536 gives {2200, 1536}; without a scaler the height is 1536 *
  // 1.1 = 1689.6.
  return {(canvas ? canvas->GetRect()->Size().X : Screen::Area().Width) * MULTIPLIER,
          scaler ? scaler->ReferenceResolution().Y : MIN_HEIGHT * MULTIPLIER};
}

struct Slide {
  Vector2 From;
  Vector2 To;
};

Slide DirectionsOf(UIAnimation animation) {
  switch (animation) {
    case UIAnimation::TopToCenter:
      // Empty braces are the zero vector, the centre.
      return {{0, 1}, {}};
    case UIAnimation::BottomToCenter:
      return {{0, -1}, {}};
    case UIAnimation::LeftToCenter:
      return {{-1, 0}, {}};
    case UIAnimation::RightToCenter:
      return {{1, 0}, {}};
    case UIAnimation::CenterToTop:
      return {{}, {0, 1}};
    case UIAnimation::CenterToBottom:
      return {{}, {0, -1}};
    case UIAnimation::CenterToLeft:
      return {{}, {-1, 0}};
    case UIAnimation::CenterToRight:
      return {{}, {1, 0}};
    default:
      // Both ends are the centre: the target is put there and stays, and the callback still comes
      // after the full duration.
      return {};
  }
}

}  // namespace

void UiAnimator::Show(const Ref<RectTransform>& target, const Ref<Canvas>& canvas, Action callback) const {
  Animate(target, canvas, ShowAnimation, std::move(callback));
  for (const UIPanelAnimation& panel : _panels) Animate(panel.PanelRect, canvas, panel.ShowAnimation);
}

void UiAnimator::Hide(const Ref<RectTransform>& target, const Ref<Canvas>& canvas, Action callback) const {
  Animate(target, canvas, HideAnimation, std::move(callback));
  for (const UIPanelAnimation& panel : _panels) Animate(panel.PanelRect, canvas, panel.HideAnimation);
}

void UiAnimator::Animate(const Ref<RectTransform>& target, const Ref<Canvas>& canvas, UIAnimation animation,
                         Action callback) {
  const Slide slide = DirectionsOf(animation);
  // Multiplied axis by axis: LeftToCenter with a way off of {2200, 1536} starts at {-2200, 0} and
  // ends at {0, 0}.
  Animate(target, slide.From * WayOff(canvas), slide.To * WayOff(canvas), DURATION, std::move(callback));
}

void UiAnimator::Animate(const Ref<RectTransform>& target, Vector2 from, Vector2 to, float duration, Action callback) {
  // The tween starts from the present position, so the target must be put at `from` first.
  target->SetAnchoredPosition(from);
  Tweens::AnchorPos(target, to, duration)->SetEase(Easing::InOutSine)->OnComplete(std::move(callback));
}

REGISTER_STORED(UiAnimator);

}  // namespace Tidewell
