/*
 * Holds the settings and entry points for sliding interface rectangles. A component stores one
 * animation for showing and one for hiding, and a list of panels that carry a pair of their own.
 * Show and Hide take no animation argument, while the static overloads are told by the caller what
 * to play and need no component.
 */
#pragma once

#include <vector>

#include "base/events/bind.h"
#include "base/math/vector.h"
#include "engine/scene/component.h"

namespace Tidewell {

class Canvas;

enum class UIAnimation {
  None,
  TopToCenter,
  BottomToCenter,
  LeftToCenter,
  RightToCenter,
  CenterToTop,
  CenterToBottom,
  CenterToLeft,
  CenterToRight,
  CenterToCenter
};
// Repeats the enumerators by hand in the order of the declaration, so a value added above has to
// be added here as well.
ENUM_NAMES(UIAnimation, None, TopToCenter, BottomToCenter, LeftToCenter, RightToCenter, CenterToTop, CenterToBottom,
           CenterToLeft, CenterToRight, CenterToCenter);

struct UIPanelAnimation {
  Ref<RectTransform> PanelRect;
  UIAnimation ShowAnimation = UIAnimation::None;
  UIAnimation HideAnimation = UIAnimation::None;

  STORED_RECORD(PanelRect, ShowAnimation, HideAnimation);
};

// Slides a rectangle, and further panels with it, onto the screen and off it. The canvas may be null.
class UiAnimator final : public Component {
public:
  static constexpr float DURATION = 0.15f;

  void Show(const Ref<RectTransform>& target, const Ref<Canvas>& canvas, Action callback = nullptr) const;
  void Hide(const Ref<RectTransform>& target, const Ref<Canvas>& canvas, Action callback = nullptr) const;
  // Being static, both overloads see neither the stored animations nor the panels. Only the one
  // with two points lets the caller choose a duration.
  static void Animate(const Ref<RectTransform>& target, const Ref<Canvas>& canvas, UIAnimation animation,
                      Action callback = nullptr);
  static void Animate(const Ref<RectTransform>& target, Vector2 from, Vector2 to, float duration = DURATION,
                      Action callback = nullptr);

  UIAnimation ShowAnimation = UIAnimation::None;
  UIAnimation HideAnimation = UIAnimation::None;

private:
  std::vector<UIPanelAnimation> _panels;

  STORED(UiAnimator, Component, ShowAnimation, HideAnimation, _panels);
};

}  // namespace Tidewell
