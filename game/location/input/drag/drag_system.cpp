/*
 * Turns the drag messages for an item pulled out of the interface into a moving selection and, at
 * the end, a placed item. Begin stores the dragged config and shows the preview, Update shifts it,
 * and End leads to Place or Clear. _draggedConfig is the state they share: while it is null,
 * updates and ends do nothing here.
 */
#include "game/location/input/drag/drag_system.h"

#include "base/async/scope_guard.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/drag/drag_interceptor.h"
#include "game/location/input/drag/drag_selection.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/placement/base_place_controller.h"
#include "game/location_items/placement/place_commands.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"

namespace Tidewell {

REGISTER_STORED(DragSystem);

void DragSystem::Subscribe() {
  using namespace Message::Input;
  BaseDragSystem::Subscribe();
  _dragSelection->IsValidWorldPosition = Bind(this, &DragSystem::IsValidWorldPosition);
  _compositeDisposable += Drag::Begin::Subscribe(this, [this](const Drag::Begin& drag) {
    // Without the flag or the interceptor no config is stored, so the later messages of such a
    // drag fall through the null checks below.
    if (const auto dragged = drag.FakeLocationItem ? drag.SceneObject->GetComponent<DragInterceptor>() : nullptr)
      BeginDrag(*dragged);
  });
  _compositeDisposable += Drag::Update::Subscribe(this, [this](const Drag::Update& drag) {
    if (!_draggedConfig) return;
    MoveDrag(drag.DeltaWorldPosition);
    DragScroll::Update::Publish(_dragSelection->WorldPosition(),
                                std::function<void(Vector3)>(Bind(this, &DragSystem::MoveDrag)));
  });
  _compositeDisposable += Drag::End::Subscribe(this, [this](const Drag::End& drag) {
    if (!_draggedConfig) return;
    if (!drag.Validate) return Place().Forget();
    // The sender of End gets both outcomes to choose from. Until Place or Clear runs,
    // _draggedConfig stays set and the drag counts as open.
    drag.Validate(_dragSelection, IsValidWorldPosition(_dragSelection->WorldPosition(), _draggedConfig->Dimensions()),
                  Bind(this, &DragSystem::Place), Bind(this, &DragSystem::Clear));
  });
}

bool DragSystem::IsValidWorldPosition(Vector3 worldPosition, Vector2Int dimensions) const {
  return _locationGrid && Placement::Fits(_locationGrid, _locationGrid->GetAxialPosition(worldPosition), dimensions);
}

bool DragSystem::EndsWithEffect(bool) const {
  return IsValidWorldPosition(_placeLocationItemController->WorldPosition(),
                              _placeLocationItemController->Dimensions());
}

void DragSystem::BeginDrag(const DragInterceptor& dragged) {
  _draggedConfig = dragged.LocationItemConfig;
  ShowSelection(dragged.Preview, dragged.Owner()->Position(), _draggedConfig->Dimensions());
}

void DragSystem::MoveDrag(Vector3 delta) const {
  if (_draggedConfig) MoveSelection(_dragSelection->WorldPosition() + delta, _draggedConfig->Dimensions());
}

Task<> DragSystem::Place() {
  // The local reference keeps the config for the whole coroutine, even if Clear resets the member
  // during the await.
  const Ref<BaseLocationItemConfig> config = _draggedConfig;
  if (!config) co_return;
  // From here on each way out, an invalid position or an exception included, drops the config and
  // hides the selection.
  const ScopeGuard clear([this] { Clear(); });
  const Vector3 position = _dragSelection->WorldPosition();
  if (!IsValidWorldPosition(position, config->Dimensions()))
    co_return Message::LocationItem::MoveInvalid::Publish(_dragSelection, position);

  const Vector2Int cell = _locationGrid->GetAxialPosition(position);
  PlayEffectCommand{_endDragClip}.Execute().Forget();
  co_await PlaceLocationItemCommand{LocationItemsUtility::Provider()->GetContext(), config, nullptr, cell}.Execute();
  PlayDropEffect(cell, config->Dimensions());
}

void DragSystem::Clear() {
  _draggedConfig = nullptr;
  // Place may finish after an await, when this component can already be gone, so the selection is
  // touched only while it lives.
  if (IsAlive()) HideSelection();
}

}  // namespace Tidewell
