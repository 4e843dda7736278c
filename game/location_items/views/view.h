#pragma once

#include <optional>
#include <vector>

#include "base/math/rect.h"
#include "game/location_items/pivots/pivot.h"

namespace Tidewell {

class Collider2D;
class IInputListener;
class IRendererController;

// How the rest of the game reaches an item on the map.
class IView : public virtual Object {
public:
  virtual Event<>& ClickEvent() = 0;
  virtual Ref<IRendererController> GetRendererController() const = 0;
  virtual float VisibleAlpha() const = 0;
  virtual void SetVisibleAlpha(float alpha) = 0;
  virtual Ref<SceneObject> GameObject() const = 0;
  virtual const std::vector<Ref<Collider2D>>& Colliders() const = 0;
  virtual Ref<IInputListener> GetInputListener() const = 0;  // May be null.

  // An empty id matches every pivot.
  virtual Ref<IPivot> GetPivot(PivotType type, const std::string& pivotId = {}) = 0;
};

// Where the view takes its taps on the map, in world units: its shown colliders together, which is what the camera
// brings clear of the screen's buttons when it brings the item into sight. None while it shows none.
std::optional<Rect> TapOutline(const IView& view);
// Whether the view's shown art leaves colour at the world point, where a transparent part of it, or the rest of where
// it takes its taps, does not.
bool IsDrawnAt(const IView& view, Vector2 world);

}  // namespace Tidewell
