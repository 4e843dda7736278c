#pragma once

#include <optional>
#include <vector>

#include "base/events/bind.h"
#include "base/events/subscription.h"
#include "base/math/vector.h"
#include "base/object/enum.h"
#include "base/object/ref.h"
#include "engine/scene/component.h"

namespace Tidewell {

class Camera;
class Component;
class SceneObject;
class IUiElementHandler;
class RectTransform;

// Auto tries top, bottom, left and right. Left and right slide into the screen, except in AutoTopLeftRightBottom.
// `AutoBottomFirst` is `Auto` with below tried before above, in a popup also where the box runs out over the frame's
// foot: for a target that has what it is about right above it. It comes last, so that a side stored by its number
// keeps its meaning.
enum class BoundSnapType { Auto, AutoTopLeftRightBottom, Top, Bottom, Left, Right, AutoBottomFirst };
ENUM_NAMES(BoundSnapType, Auto, AutoTopLeftRightBottom, Top, Bottom, Left, Right, AutoBottomFirst);

enum class Align { Left, Right };

// What a tooltip leaves uncovered while another side of its target is free, such as a popup's title.
class TooltipObstacle final : public Component {
  STORED(TooltipObstacle, Component);
};

struct TooltipParams {
  Ref<RectTransform> SourceRect;  // The tooltip.
  Ref<RectTransform> TargetRect;  // What it explains.
  Ref<Tidewell::Camera> Camera;
  float Offset = 0;  // The gap between them, in units of the interface's layout.
  Tidewell::BoundSnapType BoundSnapType = Tidewell::BoundSnapType::Auto;
};

// Finds the world point for a tooltip's centre, beside its target and inside the screen; nothing when it fits nowhere.
struct TooltipUtility {
  struct Placement {
    Vector3 WorldPosition;
    Align Alignment;
  };

  static std::optional<Vector3> TryGetAlignedWorldPosition(const TooltipParams& parameters);

  // Below the target, or above it, with one side `offset.X` beyond the target's middle, in units of the interface's
  // layout, and `offset.Y` from the target's edge.
  static std::optional<Placement> TryGetHorizontalAlignedWorldPosition(const Ref<RectTransform>& source,
                                                                       const Ref<RectTransform>& target,
                                                                       const Ref<Camera>& camera, Vector2 offset);
  static std::optional<Placement> TryGetHorizontalTopAlignedWorldPosition(const Ref<RectTransform>& source,
                                                                          const Ref<RectTransform>& target,
                                                                          const Ref<Camera>& camera, Vector2 offset);
};

// Moves a tooltip beside its target. Without a target, or a place that fits, it stays where it is.
void PlaceBeside(const Component& tooltip, const Ref<RectTransform>& target, float offset,
                 BoundSnapType side = BoundSnapType::Auto);

// Shows the tail of a placed tooltip on the side that faces its target, turned to the target's middle as far as the
// tooltip's width allows: `down` over a target below, `up` under a target above. A tooltip that stands beside its
// target, or has no target, shows neither.
void PointTailAt(const Component& tooltip, const Ref<RectTransform>& target, const Ref<SceneObject>& up,
                 const Ref<SceneObject>& down);

// Runs `place` again once the interface has been laid out for a new size of the screen, or once the screen's buttons
// and counters have come, gone or moved, as a quest's notice that slides out and back, for as long as the handle is
// held: a tooltip is placed when it opens, keeps clear of what stands then, and the screen may change while it is
// open. `place` is a Bind.
Subscription PlaceAgainOnScreenChanges(Action place);

std::vector<Vector2> GetOnScreenCorners(const Ref<IUiElementHandler>& handler);
bool IsOutsideOfScreenBounds(const Ref<IUiElementHandler>& handler);

}  // namespace Tidewell
