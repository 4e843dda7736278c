#pragma once

#include <optional>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/math/rect.h"
#include "game/ui/targets/base_ui_handler.h"

namespace Tidewell {

class IUiElement;

// Marks the part of a bubble that the camera brings on screen when the bubble opens.
class CameraFocusTarget final : public BaseUiTarget {
public:
  Rect WorldRect() const;
  // Whether its parts stand where they stay: for one whose parts find their places only once its show is over, not
  // before then.
  bool IsLaidOut() const;
  bool IsPlacedAfterShow() const { return _placedAfterShow; }
  // Those of its parts that are given, each on its own; none when the whole rectangle is what counts.
  std::vector<Rect> WorldParts() const;

private:
  std::vector<Rect> PartsWithin() const;
  Rect ToWorld(const Rect& withinOwner) const;

  // What of the bubble must be seen, where that is not its own rectangle: a factory's strip of products above the
  // factory and its queue below, not the room between them that the factory shows through.
  std::vector<Ref<SceneObject>> _parts;
  // Its parts are placed once its show is over, as a factory's strip is set on the factory's roof: until then their
  // rectangles say nothing of where they will stand.
  bool _placedAfterShow = false;

  STORED(CameraFocusTarget, BaseUiTarget, _parts, _placedAfterShow);
};

// Brings a bubble that a tap has just opened whole into view, clear of the screen's buttons, as a camera focus target
// does: once it has been laid out, or as it stands after a short while. For one whose template has no such target.
Task<> FocusOnOpenedBubble(Ref<SceneObject> bubble, CancellationToken token);

// Where a bubble that follows something on the map stands over it, in world units, as it would were it not slid off
// the screen's buttons or its edge: what the camera brings into view with the item, so that the bubble finds its own
// place there. None for one not on the screen.
std::optional<Rect> UnslidOnMap(const IUiElement& bubble);

class CameraFocusHandler final : public BaseUiHandler<CameraFocusTarget> {
public:
  void AddTarget(const Ref<CameraFocusTarget>& target) override;

private:
  Task<> FocusOnceLaidOut(Ref<CameraFocusTarget> target);

  STORED(CameraFocusHandler, UiHandlerCore);
};

}  // namespace Tidewell
