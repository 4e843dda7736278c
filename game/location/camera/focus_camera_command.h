#pragma once

#include <variant>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "game/core/messages/camera_messages.h"

namespace Tidewell {

class ILocationGrid;
class ILocationItem;
class IUiElementHandler;

// Asks the camera to move to a cell, an item, the cell behind an element, or a point. It ends once it has asked, and
// asks nothing for a thing that is gone.
struct FocusCameraCommand {
  std::variant<Vector2Int, Ref<ILocationItem>, Ref<IUiElementHandler>, Message::Camera::Position::FocusToPosition>
      Target;
  bool ClearQuery = false;              // A point brings both flags with it.
  bool LockCameraUntilCompete = false;  // Only for an item.

  Task<> Execute(this FocusCameraCommand self);

  // On the middle between two cells.
  static void FocusOnAxialPosition(Vector2Int min, Vector2Int max, const ILocationGrid& grid, bool clearQuery);
  static void FocusOnAxialPosition(Vector2Int cell, const ILocationGrid& grid, bool clearQuery) {
    FocusOnAxialPosition(cell, cell, grid, clearQuery);
  }

  // Ends once the map's camera has stood still for a few frames, as a focus just asked for starts a frame or two
  // later (at once without a camera, after some ten seconds of a camera that never rests). False when the token ends
  // first.
  static Task<bool> UntilCameraRests(CancellationToken token);

private:
  void FocusOnElement(const Ref<IUiElementHandler>& handler, const ILocationGrid& grid) const;
  Task<> FocusOnItem(this FocusCameraCommand self, Ref<ILocationItem> item, Ref<ILocationGrid> grid);
};

}  // namespace Tidewell
