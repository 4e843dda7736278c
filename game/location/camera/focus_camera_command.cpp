/*
 * Reduces each kind of target to a FocusToPosition message and leaves the moving to whoever
 * receives it. An element becomes the cell behind its centre; an item becomes its top pivot or,
 * without one, the middle of its footprint, for which its config is loaded first. A caller that
 * needs the move to be over can then await UntilCameraRests, which watches the controller and not
 * the request.
 */
#include "game/location/camera/focus_camera_command.h"

#include "engine/loop/waits.h"
#include "engine/scene/rect_transform.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_focus_trait.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/config_commands.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/service/ui_element_handler.h"

namespace Tidewell {

using Message::Camera::Position::FocusToPosition;

// The command is taken by value, so the coroutine owns its copy and a temporary command may end
// while an item's config still loads.
Task<> FocusCameraCommand::Execute(this FocusCameraCommand self) {
  const auto grid = Session::Service::Get<ILocationService>()->GetLocationGrid(LocationGridType::Default);
  // Without a grid nothing is published, not even a ready point that needs no cell.
  if (!Alive(grid)) co_return;

  if (const auto* element = std::get_if<Ref<IUiElementHandler>>(&self.Target))
    self.FocusOnElement(*element, *grid);
  else if (const auto* cell = std::get_if<Vector2Int>(&self.Target))
    FocusOnAxialPosition(*cell, *grid, self.ClearQuery);
  else if (const auto* request = std::get_if<FocusToPosition>(&self.Target))
    FocusToPosition::Publish(*request);
  else
    co_await self.FocusOnItem(std::get<Ref<ILocationItem>>(self.Target), grid);
}

void FocusCameraCommand::FocusOnAxialPosition(Vector2Int min, Vector2Int max, const ILocationGrid& grid,
                                              bool clearQuery) {
  FocusToPosition::Publish((grid.GetWorldPosition(min) + grid.GetWorldPosition(max)) / 2, false, false, clearQuery);
}

Task<bool> FocusCameraCommand::UntilCameraRests(CancellationToken token) {
  const auto container = CameraUtility::GetCameraContainer();
  const auto controller = container ? container->GetCameraController() : nullptr;
  constexpr int StillFrames = 5;
  constexpr int MostFrames = 600;
  // The still frames must follow one another: after three of them, one updating frame sets the
  // count back to 0 and five more are needed. Reaching the limit of frames ends the loop in the
  // same way as rest does.
  for (int still = 0, frame = 0; controller && still < StillFrames && frame < MostFrames; ++frame) {
    // A frame passes before the first look at the controller, so a focus asked for just now is not
    // taken for rest at once.
    if (!co_await SafeAwait(NextFrame(token), {}, LogFailure::No)) co_return false;
    still = controller->IsUpdating() ? 0 : still + 1;
  }
  // Without a controller no frame was awaited, so the token is still to be asked here.
  co_return !token.IsCancelled();
}

void FocusCameraCommand::FocusOnElement(const Ref<IUiElementHandler>& handler, const ILocationGrid& grid) const {
  if (!handler || !Alive(handler->View())) return;
  const Vector2 center = handler->View()->ScreenRect()->WorldRect().Center();
  // Going through the cell centres the camera on that cell and not on the exact point behind the
  // element.
  FocusOnAxialPosition(grid.GetAxialPosition(CameraUtility::GetWorldPositionFromUiToWorld(center)), grid, ClearQuery);
}

Task<> FocusCameraCommand::FocusOnItem(this FocusCameraCommand self, Ref<ILocationItem> item, Ref<ILocationGrid> grid) {
  const auto view = Alive(item) && item->ActiveState() ? item->ActiveState()->View() : nullptr;
  if (!Alive(view)) co_return;
  // The type is asked of the pivot that came back: one of another type does not count, and the
  // footprint is used instead.
  if (const auto pivot = view->GetPivot(PivotType::Top); pivot->GetPivotType() == PivotType::Top) {
    FocusToPosition::Publish(pivot->WorldPosition(), false, false, self.ClearQuery, self.LockCameraUntilCompete);
    co_return;
  }

  const auto model = item->Model();
  const auto config = co_await LoadLocationItemConfigCommand<BaseLocationItemConfig>(model->MigratedUid()).Execute();
  // The grid is asked again because the location may have gone while the config was loading.
  if (!config || !Alive(grid)) co_return;
  const auto trait = config->TryGetTrait<ICameraFocusTrait>();
  const Vector2Int min = model->AxialPosition() + (trait ? trait->FocusOffset() : Vector2Int{});
  // Both corners are cells of the item, hence the less one: 3 by 2 cells from (4, 7) end at (6,
  // 8), and a single cell ends where it starts. The trait's offset moves both corners alike.
  FocusOnAxialPosition(min, min + config->GetVisualSettings().Dimensions() - Vector2Int{1, 1}, *grid, self.ClearQuery);
}

}  // namespace Tidewell
