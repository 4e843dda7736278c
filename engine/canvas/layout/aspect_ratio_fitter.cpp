/*
 * Sizes a rectangle to a fixed ratio of width to height, from one of its own sides or from its
 * parent. SizeAlong works out the size for an axis, or none where the mode leaves that axis alone,
 * and SetLayout applies it.
 */
#include "engine/canvas/layout/aspect_ratio_fitter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/method_call.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(AspectRatioFitter);
REGISTER_METHOD(AspectRatioFitter, SetDirty);

void AspectRatioFitter::SetAspectMode(AspectMode mode) {
  _aspectMode = mode;
  // Run again because the new mode may need the stretched anchors.
  OnEnable();
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
  _aspectRatio = ratio;
  SetDirty();
}

// Filling or covering the parent follows the parent's size, which only a stretched rectangle hears of.
void AspectRatioFitter::OnEnable() {
  if (GetRect() && (_aspectMode == AspectMode::FitInParent || _aspectMode == AspectMode::EnvelopeParent)) {
    GetRect()->SetAnchors({0, 0}, {1, 1});
    GetRect()->SetAnchoredPosition({});
  }
  SetDirty();
}

void AspectRatioFitter::SetLayout(Axis axis) {
  if (const auto size = SizeAlong(axis)) SetOwnSize(axis, *size);
}

std::optional<float> AspectRatioFitter::SizeAlong(Axis axis) const {
  // A ratio of zero or less, NaN or infinity leaves the size untouched, and guards the divisions
  // below.
  if (!(_aspectRatio > 0) || !std::isfinite(_aspectRatio) || !GetRect()) return std::nullopt;
  const Vector2 own = GetRect()->Size();
  switch (_aspectMode) {
    case AspectMode::None:
      return std::nullopt;
    case AspectMode::WidthControlsHeight:
      // Only the height is set: a width of 300 at a ratio of 1.5 gives 200.
      return axis == Axis::Vertical ? std::optional(own.X / _aspectRatio) : std::nullopt;
    case AspectMode::HeightControlsWidth:
      return axis == Axis::Horizontal ? std::optional(own.Y * _aspectRatio) : std::nullopt;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      const auto parent = Owner()->Parent() ? Owner()->Parent()->GetRect() : nullptr;
      if (!parent) return std::nullopt;
      const Vector2 room = parent->Size();
      const bool wider = room.X > room.Y * _aspectRatio;  // The parent is wider than the ratio.
      // In a parent of 400 by 100 with a ratio of 2, fitting goes by the height and gives 200 by
      // 100; enveloping goes by the width and gives 400 by 200.
      const bool byHeight = wider == (_aspectMode == AspectMode::FitInParent);
      const Vector2 size = byHeight ? Vector2{room.Y * _aspectRatio, room.Y} : Vector2{room.X, room.X / _aspectRatio};
      return Along(size, axis);
    }
  }
  return std::nullopt;
}

}  // namespace Tidewell
