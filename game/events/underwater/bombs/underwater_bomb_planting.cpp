/*
 * Lets the player drag a bomb over a tiled map, confirm its cell in a popup and set it off. The
 * command checks that one is held, then gives a drag controller an actor that owns the dragged
 * view. Initialize must finish before the drag or Execute, since it fills in the config, the
 * modules and the view they use. Two cells are shared: the resting one, where the blast happens,
 * and the one under the finger, which drives the highlight. Release lets go of the view and the
 * map's modules. The button shows how many bombs are held.
 */
#include "game/events/underwater/bombs/underwater_bomb_planting.h"

#include "base/async/task_source.h"
#include "base/diagnostics/errors.h"
#include "engine/animation/animator.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/world/sprite_renderer.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/underwater/configs/underwater_configs.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/expeditions/explosions/expedition_items_explosion.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/sorting/renderable_component.h"
#include "game/location/tiles/location_tiles_module.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/placement/place_location_item_popup.h"
#include "game/location_items/selection/location_items_highlight_module.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/framework/commands/mark_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

REGISTER_STORED(UnderwaterBombDragView);
REGISTER_STORED(UiPlantUnderwaterBombAction);
REGISTER_STORED(UnderwaterBombUiElement);

namespace {}

// The dragged figure.

void UnderwaterBombDragView::TweenBody(Vector3 target) {
  // The earlier tween is killed first, or lifting and lowering would both drive the body's local
  // position after a quick press and release. The body moves relative to the view, so this doesn't
  // disturb MoveTo.
  if (_tweener) std::exchange(_tweener, nullptr)->Kill();
  if (_bombTransform) _tweener = Tweens::LocalMove(_bombTransform, target, _bombTargetDuration);
}

void UnderwaterBombDragView::StartDrag() {
  TweenBody(_bombTargetPosition);
  if (const auto& animator = GetAnimator(); animator && !_dragTrigger.empty()) animator->SetTrigger(_dragTrigger);
}

void UnderwaterBombDragView::StopDrag(bool force) {
  TweenBody({});
  // A forced stop goes straight to the idle trigger; Initialize uses it because no drag has taken
  // place whose end could be played.
  const std::string& trigger = force ? _idleTrigger : _endDragTrigger;
  if (const auto& animator = GetAnimator(); animator && !trigger.empty()) animator->SetTrigger(trigger);
}

void UnderwaterBombDragView::UpdateValid(bool valid) {
  for (const auto& sprite : _sprites)
    if (sprite) sprite->SetColor(valid ? _validColor : _invalidColor);
}

void UnderwaterBombDragView::MoveTo(Vector3 worldPosition) { Owner()->SetPosition(worldPosition); }

bool UnderwaterBombDragView::PointInRect(Vector3 worldPosition) const {
  // Without a renderable there is no area to press, so the bomb can't be grabbed. Points on the
  // edges count as inside.
  if (!_renderableComponent) return false;
  const Rect rect = _renderableComponent->GetWorldRect();
  return rect.X <= worldPosition.X && worldPosition.X <= rect.X + rect.Width && rect.Y <= worldPosition.Y &&
         worldPosition.Y <= rect.Y + rect.Height;
}

// Only the blast shows at the end.
void UnderwaterBombDragView::PreExplode() {
  for (const auto& sprite : _sprites)
    if (sprite) sprite->Owner()->SetActive(false);
}

// The planting.

UnderwaterBombDragActor::UnderwaterBombDragActor(AssetReference bombConfigReference, std::vector<std::string> uiMarks,
                                                 Action onBlast)
    : _bombConfigReference(std::move(bombConfigReference)), _uiMarks(std::move(uiMarks)), _onBlast(std::move(onBlast)) {
  if (!AssetReferenceIsValid(_bombConfigReference))
    throw Error("[SimpleDragController] 'bombConfigReference' is invalid!");
  // The task is kept in a field and awaited in Initialize; an invalid reference has already thrown
  // by then.
  _bombConfigLoad = Load<IUnderwaterBombConfig>(_bombConfigReference);
}

Task<> UnderwaterBombDragActor::Initialize() {
  // Holds a reference to the actor for as long as the coroutine is suspended, so its fields stay
  // valid after each await.
  const Ref<UnderwaterBombDragActor> held = this;
  _underwaterConfig = co_await TryLoadAssetCommand<IUnderwaterConfig>().Execute();
  // The popup's prefab is requested ahead of time and the result dropped; ShowPlacePopup later
  // passes the same reference.
  if (_underwaterConfig) co_await TryLoad<Object>(_underwaterConfig->PlantBombPopupPrefabReference());
  _bombConfig = co_await _bombConfigLoad;

  _locationLogicProvider = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
  if (!_locationLogicProvider) throw Error("A bomb is planted only on a map of tiles");
  _highlightModule = _locationLogicProvider->LocationItemsHighlightModule();
  _explosionModule = _locationLogicProvider->LocationItemsExplosionModule();
  _cameraService = Session::Service::TryGet<ICameraService>();

  const Vector2Int centre =
      _locationLogicProvider->GetLocationPosition(_cameraService ? _cameraService->GetWorldCenter() : Vector3{});
  // The centre of the view is the starting cell, and it stays so when the map has no tiles module
  // to search for a valid one. Without a camera service the world origin stands in for the centre.
  _tilePosition = centre;
  if (const auto tiles = _locationLogicProvider->LocationTilesModule()) tiles->FindValidPosition(centre, _tilePosition);
  _dragTilePosition = _tilePosition;
  co_await FocusCameraCommand{.Target = _tilePosition}.Execute();

  const auto instance = co_await CustomInstantiate(_bombConfig->DragViewReference(), nullptr, true);
  _dragView = instance ? instance->GetComponentInChildren<UnderwaterBombDragView>() : nullptr;
  if (!_dragView) throw NotFoundError("The bomb's drag view has no UnderwaterBombDragView");
  _dragView->Subscribe();
  const Vector3 world = _locationLogicProvider->GetWorldPosition(_tilePosition);
  _dragView->MoveTo(world);
  _dragView->StopDrag(true);
  UpdateValid(world);
  UpdateHighlight();
}

// Only a press on the bomb itself takes it: one on the open water beside it leaves it where it rests.
bool UnderwaterBombDragActor::Grabs(Vector3 worldPosition) const {
  return _dragView && _dragView->PointInRect(worldPosition);
}

bool UnderwaterBombDragActor::PreStartDrag(Vector3 worldPosition) {
  // Once the blast has begun the bomb can't be picked up, so its resting cell can't change while
  // the explosion command is working on it.
  if (_explosionInProgress || !Grabs(worldPosition)) return false;
  _dragTilePosition = _tilePosition;
  _dragView->StartDrag();
  UpdateValid(worldPosition);
  UpdateHighlight();
  return true;
}

bool UnderwaterBombDragActor::StartDrag(Vector3 worldPosition, Vector3) {
  if (_explosionInProgress || !Grabs(worldPosition)) return false;
  // The drag starts from the resting cell, so MoveView sees a change, and renews the highlight, as
  // soon as the finger reaches another one.
  _dragTilePosition = _tilePosition;
  _dragView->MoveTo(worldPosition);
  UpdateValid(worldPosition);
  UpdateHighlight();
  return true;
}

void UnderwaterBombDragActor::UpdateDrag(Vector3 worldPosition, Vector3) {
  if (_explosionInProgress || !_dragView) return;
  _currentWorldPosition = worldPosition;
  // The first update of a drag sets the flag and starts the scroll loop; later updates find it set
  // and just pass on the newer position.
  if (!std::exchange(_dragging, true)) ProcessDrag().Forget();
  MoveView(worldPosition);
}

// While the bomb is dragged near the edge of the screen the map scrolls, and the bomb stays under the finger.
Task<> UnderwaterBombDragActor::ProcessDrag() {
  const Ref<UnderwaterBombDragActor> held = this;
  const CancellationToken token = _processDragTokenSource.Token();
  while (_dragging && !token.IsCancelled()) {
    // Each frame offers the finger's position to whatever scrolls the map and gets the shift back
    // through the callback. With the bomb at x = 10 and a shift of 0.5 it moves to 10.5, and that
    // becomes the position offered next. A shift that arrives after Release has cancelled the
    // token is dropped.
    Message::Input::DragScroll::Update::Publish(_currentWorldPosition, [this, token](Vector3 movement) {
      if (token.IsCancelled() || movement == Vector3{}) return;
      _currentWorldPosition = _currentWorldPosition + movement;
      MoveView(_currentWorldPosition);
    });
    if (!co_await SafeAwait(NextFrame(token), {}, LogFailure::No)) co_return;
  }
}

void UnderwaterBombDragActor::MoveView(Vector3 worldPosition) {
  if (!_dragView || !_locationLogicProvider) return;
  _dragView->MoveTo(worldPosition);
  UpdateValid(worldPosition);
  const Vector2Int cell = _locationLogicProvider->GetLocationPosition(worldPosition);
  // Collecting the items in reach is needed only when the cell changes, so moves within one cell
  // update just the position and the tint.
  if (cell != _dragTilePosition) {
    _dragTilePosition = cell;
    UpdateHighlight();
  }
}

bool UnderwaterBombDragActor::IsValid(Vector3 worldPosition) const {
  const auto tiles = _locationLogicProvider ? _locationLogicProvider->LocationTilesModule() : nullptr;
  // The check is made for the whole cell that contains the point, so any point of a cell gives the
  // same answer. Without a map, as after Release, nothing is valid.
  return tiles && tiles->CanPlace(_locationLogicProvider->GetLocationPosition(worldPosition));
}

void UnderwaterBombDragActor::UpdateValid(Vector3 worldPosition) {
  if (_dragView) _dragView->UpdateValid(IsValid(worldPosition));
}

void UnderwaterBombDragActor::UpdateHighlight() {
  // The old highlight goes before the checks below, so none is left behind when a module or the
  // config is absent.
  HideHighlight();
  if (!_highlightModule || !_explosionModule || !_bombConfig) return;
  const auto record = New<LocationExplodingItems>();
  // Uses the same cell and damage as the drag shows, and only collects into the record. Negative
  // damage is raised to 0 before the cast, since -1 would otherwise become 4294967295.
  _explosionModule->CollectItemsForExplosion(_dragTilePosition,
                                             static_cast<uint32_t>(std::max(0, _bombConfig->Damage())), record);
  _highlightModule->Show(this, record->GetAllItems());
}

void UnderwaterBombDragActor::HideHighlight() {
  if (_highlightModule) _highlightModule->Hide(this);
}

// Set down where it is let go, or back on its last cell when that one is no good.
void UnderwaterBombDragActor::EndDrag(std::optional<Vector3> worldPosition) {
  // Clearing the flag ends the loop in ProcessDrag at its next check.
  _dragging = false;
  if (_dragView) _dragView->StopDrag(false);
  if (!worldPosition || !_dragView || !_locationLogicProvider) return;
  Vector2Int cell = _locationLogicProvider->GetLocationPosition(*worldPosition);
  Vector3 snapped = _locationLogicProvider->GetWorldPosition(cell);
  // For example, a bomb resting on (2, 3) and let go over (5, 1), where placing is refused, takes
  // (2, 3) again and the view snaps back there.
  if (!IsValid(snapped)) {
    cell = _tilePosition;
    snapped = _locationLogicProvider->GetWorldPosition(cell);
  }
  _dragView->MoveTo(snapped);
  // Both cells are made equal, so the highlight and the cell that Execute blows up agree.
  _tilePosition = _dragTilePosition = cell;
  UpdateValid(snapped);
  UpdateHighlight();
  Message::Camera::Position::FocusToPosition::Publish(snapped, false, false, false, false);
}

Task<bool> UnderwaterBombDragActor::ShowPlacePopup() {
  // Both buttons' closures hold a copy of this source, so it outlives the call. The caller waits
  // for the answer and not for the popup, whose own task is forgotten.
  const TaskSource<bool> answer;
  const auto popup = New<PlaceLocationItemPopupModel>();
  popup->HeaderLocalizationKey = "panel.place_dynamite.title";
  popup->OkAction = [answer] {
    answer.Complete(true);
    Message::Underwater::Bomb::Place::Submit::Publish();
  };
  popup->CancelAction = [answer] {
    answer.Complete(false);
    Message::Underwater::Bomb::Place::Cancel::Publish();
  };
  ShowElementCommand(popup, true,
                     _underwaterConfig ? _underwaterConfig->PlantBombPopupPrefabReference() : AssetReference{})
      .Execute()
      .Forget();
  return answer.GetTask();
}

Task<bool> UnderwaterBombDragActor::Execute() {
  const Ref<UnderwaterBombDragActor> held = this;
  bool planted = false;
  // C++ doesn't allow co_await inside a catch handler, so a failure is kept here and rethrown
  // after the UI has been shown again.
  std::exception_ptr failure;
  try {
    co_await SetTargetsVisibilityCommand(false, _uiMarks, true).Execute();
    if (co_await ShowPlacePopup()) {
      _explosionInProgress = true;
      const TaskSource<> blast;
      // The explosion runs on while this method waits for the moment of the blast. At that moment
      // the bomb is spent first, then the items are removed, and last the rest of the clip is
      // awaited.
      const Task<> explosion = _dragView->Explode([blast] { blast.Complete(); });
      co_await blast.GetTask();
      if (_onBlast) _onBlast();
      co_await UnderwaterBombExplodeCommand(_tilePosition, _bombConfig).Execute();
      co_await explosion;
      planted = true;
    }
  } catch (const CancelledError&) {
    // A cancelled planting isn't treated as a failure: the caller gets false and no exception.
    planted = false;
  } catch (...) {
    failure = std::current_exception();
  }
  // Yes, no, cancellation and failure all pass through here, so the highlight goes and the hidden
  // UI marks come back in each case.
  HideHighlight();
  co_await SetTargetsVisibilityCommand(true, _uiMarks, true).Execute();
  if (failure) std::rethrow_exception(failure);
  co_return planted;
}

void UnderwaterBombDragActor::Release() {
  // Has to come before the highlight module is cleared, because it hides through that pointer.
  HideHighlight();
  _locationLogicProvider = nullptr;
  _cameraService = nullptr;
  _explosionModule = nullptr;
  _highlightModule = nullptr;
  _underwaterConfig = nullptr;
  // Wakes and ends a scroll loop that is still waiting for its next frame.
  _processDragTokenSource.Cancel();
  _dragging = false;
  // Taking the view out of the field makes a second Release harmless to it, and the Alive check
  // skips a view that has already been destroyed.
  if (const auto view = std::exchange(_dragView, nullptr); view && Alive(view)) {
    view->Unsubscribe();
    view->Owner()->Destroy();
  }
}

Task<> UnderwaterPlantBombCommand::Execute(this UnderwaterPlantBombCommand self) {
  const auto bombConfig = co_await Load<IUnderwaterBombConfig>(self._bombConfigReference);
  const auto consumable = co_await Load<ItemConsumableConfig>(bombConfig->BombConsumableConfigReference());
  // With none held the player is offered a purchase and the command ends there, whatever its
  // outcome; planting takes another call.
  if (ConsumableUtility::GetConsumableCount(consumable->Uid()) <= 0) {
    co_await SafeAwait(BuyBankConsumableCommand{consumable}.Execute(), {}, LogFailure::No);
    co_return;
  }
  // The bomb is spent as it blows, together with what it takes: a map or a game that ends during the rest of the
  // blast must not leave the items gone and the bomb still held.
  const auto spend = [uid = consumable->Uid()] {
    SpendConsumablesCommand{.ConsumableUid = uid,
                            .ConsumableCount = 1,
                            .SpendReason = Global::Analytics::ChangeResourceReasons::DYNAMITE_USE,
                            .SpendObjectName = uid}
        .Execute()
        .Forget();
  };
  const auto controller =
      New<SimpleDragController>(New<UnderwaterBombDragActor>(self._bombConfigReference, self._uiMarks, spend));
  try {
    co_await controller->Execute();
  } catch (...) {
    // The controller is disposed on this path as well as on the normal one, and the exception then
    // goes on to the caller.
    controller->Dispose();
    throw;
  }
  controller->Dispose();
}

Task<> UiPlantUnderwaterBombAction::Execute() {
  return UnderwaterPlantBombCommand(_bombConfigReference, _uiMarks).Execute();
}

std::vector<AssetUid> UiPlantUnderwaterBombAction::GetAssets() const { return ValidAssets({_bombConfigReference}); }

// The bomb button.

Task<> UnderwaterBombUiElement::OnCreateElement() {
  co_await ClickableUiElement::OnCreateElement();
  // The label is filled once here, since the subscription below reacts only to later changes.
  UpdateCounter();
  _disposable = Message::Other::UpdateConsumables::Subscribe(
      this,
      [this](const Message::Other::UpdateConsumables& update) {
        if (!_consumableConfig) return;
        // Stops at the first change that concerns this bomb, because UpdateCounter reads the
        // current total itself and doesn't add up the changes.
        for (const auto& change : update.Consumables)
          if (change.Config && change.Config->Uid() == _consumableConfig->Uid()) return UpdateCounter();
      },
      0);
}

Task<> UnderwaterBombUiElement::OnDestroyElement() {
  _disposable.Reset();
  return ClickableUiElement::OnDestroyElement();
}

void UnderwaterBombUiElement::UpdateCounter() {
  if (!_counter || !_consumableConfig) return;
  const int held = ConsumableUtility::GetConsumableCount(_consumableConfig->Uid());
  // Three bombs show as "3"; with none left the label turns into "+".
  _counter->SetText(held < 1 ? "+" : std::to_string(held));
}

}  // namespace Tidewell
