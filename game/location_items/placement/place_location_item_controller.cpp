/*
 * Lets the player drag a preview over the map and confirm or cancel it in a popup, then creates
 * the item and, if its state is explosive, sets it off. StartDrag waits on `_completionTask`,
 * which Confirm, Cancel or OnItemArrived completes, and then on `_releaseTask` if an explosion is
 * pending. The consumable is only owed while the item is being created, and is spent when that
 * item's own explosion ends.
 */
#include "game/location_items/placement/place_location_item_controller.h"

#include "engine/loop/waits.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/expeditions/expedition_messages.h"
#include "game/expeditions/items/lit_dynamite_ledger.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/commands/create_item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/placement/place_location_item_popup.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/profile/items/location_item_model.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"

namespace Tidewell {

PlaceLocationItemController::PlaceLocationItemController(Ref<BaseLocationItemConfig> locationItemConfig,
                                                         std::vector<std::string> uiMarks)
    : BasePlaceController(std::move(locationItemConfig), std::move(uiMarks)),
      _locationLogicProvider(As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic())) {
  // The preview starts where the camera stands, with the camera's depth dropped.
  SetWorldPosition(CameraUtility::WorldCamera()->Owner()->Position().XY());
}

Task<bool> PlaceLocationItemController::Place(OnCompleteCallback onComplete,
                                              Ref<ItemConsumableConfig> itemConsumableConfig,
                                              std::string analyticReason) {
  return StartDrag(std::move(onComplete), std::move(itemConsumableConfig), std::move(analyticReason));
}

Task<bool> PlaceLocationItemController::StartDrag(OnCompleteCallback onComplete,
                                                  Ref<ItemConsumableConfig> itemConsumableConfig,
                                                  std::string analyticReason) {
  _currentItemConsumableConfig = std::move(itemConsumableConfig);
  _currentIAnalyticReason = std::move(analyticReason);
  SetMarkedPartsVisible(false);
  co_await PreloadView();
  // Dispose may have run during the preload and cancelled the completion; without this check a
  // popup would open for a controller that has been shut down.
  if (_completionTask.IsDone()) throw CancelledError();

  SubscribeToDrags();
  Message::Input::State::LocationDrag::Publish();
  ShowPopup();
  const bool isPlaced = co_await _completionTask.GetTask();
  // The callback hears the result as soon as it is known, while the caller of StartDrag resumes
  // only after a pending explosion has released the controller.
  if (onComplete) onComplete(isPlaced);
  if (_releaseTask) co_await _releaseTask->GetTask();
  co_return isPlaced;
}

void PlaceLocationItemController::TryDispose() {
  // While a release is pending this does nothing, since the subscription that hears the explosion
  // end must survive; OnOwnExplosionEnd then calls Dispose itself.
  if (!_releaseTask) Dispose();
}

void PlaceLocationItemController::Dispose() {
  // Clearing the subscriptions or completing the tasks can let go of other references to this
  // controller, so it holds one to itself until the function returns.
  const Ref<PlaceLocationItemController> held = this;
  SetMarkedPartsVisible(true);
  _compositeDisposable.Clear();
  _createdItemDisposable.Reset();
  // The popup is still active only if the player has neither confirmed nor cancelled, so the
  // placing is ended as not placed.
  if (_popupActive) {
    EndPlacing(false);
    HideElementSafeCommand(_popup).Execute().Forget();
  }
  LitDynamiteLedger::Settle(this);
  _completionTask.Cancel();
  // The member is emptied before the task is completed, so code that resumes from it finds no
  // release pending and cannot complete it again.
  if (const auto release = std::exchange(_releaseTask, std::nullopt)) release->Complete();
}

bool PlaceLocationItemController::WorldPositionIsValid(Vector3 worldPosition) const {
  // Without a tiled location there is no tiles module, and every position counts as invalid.
  const auto tiles = _locationLogicProvider ? _locationLogicProvider->LocationTilesModule() : nullptr;
  return tiles && tiles->CanPlace(LocationGrid()->GetAxialPosition(worldPosition), LocationItemConfig());
}

void PlaceLocationItemController::SubscribeToDrags() {
  using namespace Message::Input;
  using Message::Expedition::Explosion::End;
  // The drag subscriptions outlive the popup, because they share a disposable with the explosion
  // handler below, so the flag is what stops drags from moving the preview after the choice is
  // made.
  _compositeDisposable += SimpleDrag::Begin::Subscribe(this, [this](const SimpleDrag::Begin& drag) {
    if (_popupActive) BeginAt(drag.DeltaWorldPosition, drag.CurrentWorldPosition);
  });
  _compositeDisposable += SimpleDrag::Update::Subscribe(this, [this](const SimpleDrag::Update& drag) {
    if (_popupActive) OnDragUpdate(drag.DeltaWorldPosition, drag.CurrentWorldPosition);
  });
  _compositeDisposable += SimpleDrag::End::Subscribe(this, &PlaceLocationItemController::OnDragEnd);
  _compositeDisposable += End::Subscribe(this, [this](const End& explosion) {
    // Other explosions are reported here too; only the one whose record is the very object made in
    // CreateItem counts.
    if (_locationItemModel && explosion.LocationItemModel == _locationItemModel) OnOwnExplosionEnd();
  });
}

void PlaceLocationItemController::ShowPopup() {
  _popup = New<PlaceLocationItemPopupModel>();
  _popup->HeaderLocalizationKey = "panel.place_dynamite.title";
  _popup->OkAction = Bind(this, &PlaceLocationItemController::Confirm);
  _popup->CancelAction = Bind(this, &PlaceLocationItemController::Cancel);
  _popupActive = true;
  Message::LocationItem::Placing::Prepare::Publish(this, WorldPosition());
  ShowElementCommand(_popup, true).Execute().Forget();
}

void PlaceLocationItemController::OnDragUpdate(Vector3 delta, Vector3 position) {
  UpdateTo(delta, position);
  // Scrolling starts with the first movement and is subscribed once per drag. It runs every frame,
  // so the map can go on scrolling while the finger rests at the edge and sends no updates.
  if (!_edgeScrolling)
    _edgeScrolling = Loop::On(Stage::Frame).Subscribe(this, &PlaceLocationItemController::ScrollAtEdge);
}

// The end of a drag has sent the input back to idle, and the next drag must be reported too.
Task<> PlaceLocationItemController::OnDragEnd() {
  _edgeScrolling.Reset();
  co_await WaitForStage(Stage::EndOfFrame, Session::Token());
  // The popup may have closed during the wait, and publishing the drag state then would undo the
  // idle state that EndPlacing has set.
  if (_popupActive) Message::Input::State::LocationDrag::Publish();
}

void PlaceLocationItemController::ScrollAtEdge() {
  // The receiver hands back how far to shift, and the preview moves along. With the preview at (3,
  // 2, 0), a shift of (0.5, 0, 0) takes it to (3.5, 2, 0); a zero shift is skipped.
  const std::function<void(Vector3)> follow = Bind(this, [this](Vector3 shift) {
    if (shift != Vector3()) UpdateTo(shift, WorldPosition() + shift);
  });
  Message::Input::DragScroll::Update::Publish(WorldPosition(), follow);
}

void PlaceLocationItemController::Confirm() {
  if (!_popupActive) return;
  const bool isValid = WorldPositionIsValid(WorldPosition());
  EndPlacing(isValid);
  // On a valid place `_completionTask` stays open here, and OnItemArrived completes it once the
  // item has been created.
  if (isValid) return CreateItem();
  Placement::ShowRefusal("popup.dynamits.enable", WorldPosition());
  _completionTask.Complete(false);
  Message::LocationItem::Place::Fail::Publish(LocationItemConfig());
}

void PlaceLocationItemController::Cancel() {
  if (!_popupActive) return;
  EndPlacing(false);
  _completionTask.Complete(false);
}

void PlaceLocationItemController::EndPlacing(bool isPlaced) {
  // The flag falls before the messages go out, so a handler that calls back into Confirm or Cancel
  // returns at once.
  _popupActive = false;
  _edgeScrolling.Reset();
  Message::Input::State::IdleState::Publish();
  Message::LocationItem::Placing::End::Publish(this, WorldPosition(), isPlaced);
}

void PlaceLocationItemController::CreateItem() {
  using Message::LocationItem::Created;
  // The location logic cannot be null here, since Confirm comes this way only after
  // WorldPositionIsValid, which fails without it.
  _locationItemModel =
      NewItemRecord(LocationItemConfig()->Uid(), _locationLogicProvider->GetLocationPosition(WorldPosition()),
                    LocationItemConfig()->StartStateId());
  // What the player holds must not place a second one before this one has been paid for.
  if (_currentItemConsumableConfig) LitDynamiteLedger::Owe(this, _currentItemConsumableConfig->Uid(), 1);
  // The subscription precedes the Create message, so an answer sent while that is being published
  // is not missed. Items are matched by id, as others may be created meanwhile.
  _createdItemDisposable = Created::Subscribe(this, [this](const Created& created) {
    if (created.LocationItemModel->ItemId() == _locationItemModel->ItemId()) OnItemArrived();
  });
  Message::LocationItem::Create::Publish(_locationItemModel);
}

void PlaceLocationItemController::OnItemArrived() {
  _createdItemDisposable.Reset();
  const Ref<ILocationItem> item = LocationItemsUtility::Provider()->GetLocationItem(_locationItemModel->ItemId());
  if (item) {
    Session::Provider::Get<IInteractionProvider>()->PlayBlinkAnimation(item->ActiveState()->View()->GameObject());
    if (const auto explosive = As<IExplosiveState>(item->RawState())) ExplodeAtEndOfFrame(explosive).Forget();
  }
  // A missing item completes the placing as false. For an explosive one, `_releaseTask` has been
  // set by now, so StartDrag finds it when it resumes.
  _completionTask.Complete(item != nullptr);
  if (item) Message::LocationItem::Place::Submit::Publish(item);
}

Task<> PlaceLocationItemController::ExplodeAtEndOfFrame(Ref<IExplosiveState> state) {
  state->Place();
  _releaseTask.emplace();
  // Waiting for the end of the frame lets OnItemArrived finish and announce the placed item before
  // it explodes.
  co_await WaitForStage(Stage::EndOfFrame, Session::Token());
  state->Explode(false);
}

void PlaceLocationItemController::OnOwnExplosionEnd() {
  LitDynamiteLedger::Settle(this);
  // Taking the consumable out of the member means that a second end message finds nothing left to
  // spend.
  if (const auto consumable = std::exchange(_currentItemConsumableConfig, nullptr))
    SpendConsumablesCommand{.Consumables = {{consumable, 1}}, .SpendReason = _currentIAnalyticReason}
        .Execute()
        .Forget();
  if (_releaseTask) Dispose();
}

}  // namespace Tidewell
