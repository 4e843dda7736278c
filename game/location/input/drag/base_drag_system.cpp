/*
 * Follows one placing at a time through its messages and shows it on the DragSelection. Prepare
 * takes the controller and shows its preview, Begin and Update move the selection and check its
 * validity again, and End hides it, may play the drop effect and lets the controller go.
 * Initialize has to come first, since it supplies the grid and the subscriptions.
 */
#include "game/location/input/drag/base_drag_system.h"

#include "engine/scene/scene_object.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/drag/drag_selection.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/placement/base_place_controller.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

REGISTER_STORED(BaseDragSystem);
REGISTER_STORED(LocationDragSystem);

Task<> BaseDragSystem::Initialize() {
  // Not awaited, so Initialize returns without the effect, and _dropEffect is filled in whenever
  // the load ends.
  LoadDropEffect().Forget();
  _dragSelection->SetVisible(false);
  _locationGrid = Placement::Grid();
  SetEnabled(true);
  // A second Initialize without a Release between must not subscribe twice, or each message would
  // be handled twice.
  if (_compositeDisposable.IsEmpty()) Subscribe();
  return {};
}

void BaseDragSystem::Release() {
  _compositeDisposable.Clear();
  _placeLocationItemController = nullptr;
  SetEnabled(false);
}

void BaseDragSystem::Subscribe() {
  using namespace Message::LocationItem::Placing;
  _compositeDisposable += Prepare::Subscribe(this, [this](const Prepare& placing) {
    // The first controller is kept until its End or a Release; a Prepare that comes meanwhile is
    // ignored.
    if (_placeLocationItemController) return;
    // Set before ShowSelection, because that checks validity, and LocationDragSystem reads the
    // controller's config for it.
    _placeLocationItemController = placing.PlaceLocationItem;
    ShowSelection(placing.PlaceLocationItem->Preview(), placing.WorldPosition, placing.PlaceLocationItem->Dimensions());
  });
  _compositeDisposable +=
      Begin::Subscribe(this, [this](const Begin& placing) { OnPlacingMoved(placing.WorldPosition, true); });
  _compositeDisposable +=
      Update::Subscribe(this, [this](const Update& placing) { OnPlacingMoved(placing.WorldPosition); });
  _compositeDisposable += End::Subscribe(this, [this](const End& placing) { OnPlacingEnd(placing.CreateEffect); });
}

void BaseDragSystem::ShowSelection(const Ref<SceneObject>& preview, Vector3 position, Vector2Int dimensions) const {
  _dragSelection->SetVisible(true);
  _dragSelection->CreatePreview(preview);
  // Comes after CreatePreview, since SetValid does nothing without a preview.
  MoveSelection(position, dimensions);
}

void BaseDragSystem::MoveSelection(Vector3 position, Vector2Int dimensions) const {
  _dragSelection->SetWorldPosition(position);
  _dragSelection->UpdateBackgroundContent(position, *_locationGrid, dimensions);
  _dragSelection->UpdateForegroundContent(position, *_locationGrid, dimensions);
  _dragSelection->SetValid(IsValidWorldPosition(position, dimensions));
}

void BaseDragSystem::HideSelection() const {
  _dragSelection->SetVisible(false);
  _dragSelection->DestroyPreview();
}

void BaseDragSystem::PlayDropEffect(Vector2Int cell, Vector2Int dimensions) const {
  Placement::PlayDropEffect(_dropEffect, *_locationGrid, cell, dimensions);
}

Task<> BaseDragSystem::LoadDropEffect() { _dropEffect = co_await Load<SceneObject>(_dropEffectReference); }

// A drag that begins again shows the selection, which an earlier end of a drag may have hidden.
void BaseDragSystem::OnPlacingMoved(Vector3 position, bool shows) const {
  if (!_placeLocationItemController) return;
  if (shows) _dragSelection->SetVisible(true);
  MoveSelection(position, _placeLocationItemController->Dimensions());
}

void BaseDragSystem::OnPlacingEnd(bool isPlaced) {
  HideSelection();
  // Read before the controller is cleared below, as the effect needs its cell and dimensions. An
  // End without a controller only hides the selection.
  if (_placeLocationItemController && EndsWithEffect(isPlaced))
    PlayDropEffect(_placeLocationItemController->AxialPosition(), _placeLocationItemController->Dimensions());
  _placeLocationItemController = nullptr;
}

// False when the current location is not tiled or has no tiles module. The dimensions go unused,
// because CanPlace is given the item's config instead. The controller must be set, which holds for
// the calls made through Prepare and OnPlacingMoved.
bool LocationDragSystem::IsValidWorldPosition(Vector3 worldPosition, Vector2Int) const {
  const auto logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
  const auto tiles = logic ? logic->LocationTilesModule() : nullptr;
  return tiles && tiles->CanPlace(_locationGrid->GetAxialPosition(worldPosition),
                                  _placeLocationItemController->LocationItemConfig());
}

}  // namespace Tidewell
