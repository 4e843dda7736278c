/*
 * Runs one drag of a placement preview and answers whether it was dropped where the item fits.
 * StartDrag loads the preview, subscribes to the pointer and then waits on `_completionTask`; the
 * handlers pass positions on to the base class until End completes that task.
 */
#include "game/location_items/placement/move_location_item_controller.h"

#include "game/core/messages/input_messages.h"
#include "game/location/grid/location_grid.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/placement/placement_preview.h"

namespace Tidewell {

Task<bool> MoveLocationItemController::StartDrag(OnCompleteCallback, Ref<ItemConsumableConfig>, std::string) {
  // Each drag gets a new completion, so the result of an earlier drag cannot answer this one.
  _completionTask = {};
  co_await PreloadView();
  Message::Input::State::IdleState::Publish();
  SubscribeToPointer();
  Message::Input::State::MoveState::Publish();
  SetMarkedPartsVisible(false);
  const bool isPlaced = co_await _completionTask.GetTask();
  SetMarkedPartsVisible(true);
  co_return isPlaced;
}

bool MoveLocationItemController::WorldPositionIsValid(Vector3 worldPosition) const {
  return Placement::Fits(LocationGrid(), LocationGrid()->GetAxialPosition(worldPosition), Dimensions());
}

void MoveLocationItemController::SubscribeToPointer() {
  using namespace Message::Input;
  _compositeDisposable += MovePointer::PreBegin::Subscribe(this, [this](const MovePointer::PreBegin& move) {
    SetWorldPosition(move.CurrentWorldPosition);
    Message::LocationItem::Placing::Prepare::Publish(this, WorldPosition());
  });
  _compositeDisposable += MovePointer::Begin::Subscribe(
      this, [this](const MovePointer::Begin& move) { BeginAt(move.DeltaWorldPosition, move.CurrentWorldPosition); });
  _compositeDisposable += MovePointer::Update::Subscribe(
      this, [this](const MovePointer::Update& move) { UpdateTo(move.DeltaWorldPosition, move.CurrentWorldPosition); });
  _compositeDisposable += MovePointer::End::Subscribe(this, [this](const MovePointer::End& move) {
    // The drop position is stored first, because the check below reads it back through
    // WorldPosition().
    SetWorldPosition(move.CurrentWorldPosition);
    End(move.IsValid && WorldPositionIsValid(WorldPosition()));
  });
  _compositeDisposable += PointerDown::Subscribe(this, [this](const PointerDown& down) {
    // A press on an element gives the drag up as not placed; other presses change nothing.
    if (down.PointedElement) End(false);
  });
}

void MoveLocationItemController::End(bool isPlaced) {
  // Unsubscribing comes before the messages and the completion, so that a later pointer event
  // cannot end the same drag twice.
  _compositeDisposable.Clear();
  if (!isPlaced) Placement::ShowRefusal("not_enough_space", WorldPosition());
  Message::LocationItem::Placing::End::Publish(this, WorldPosition(), true);
  _completionTask.Complete(isPlaced);
}

}  // namespace Tidewell
