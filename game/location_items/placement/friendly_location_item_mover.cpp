#include "game/location_items/placement/friendly_location_item_mover.h"

#include <algorithm>

#include "base/async/scope_guard.h"
#include "engine/loop/waits.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "engine/world/sprite_renderer.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/core/scene/renderer_controller.h"
#include "game/core/tasks/task_extensions.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/location_items/views/base_view.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

REGISTER_STORED(LocationMoverArrow);
REGISTER_STORED(FriendlyLocationItemMover);

void LocationMoverArrow::SetColor(Color color) const { Owner()->GetComponent<SpriteRenderer>()->SetColor(color); }

bool FriendlyLocationItemMover::SetModel(const Ref<FriendlyLocationItemMoverModel>& model) {
  _model = model;
  _locationGrid = Placement::Grid();
  const Ref<SceneObject> look = FindLook();
  if (!look) {
    Log::Error("FriendlyLocationItemMover Object " + model->LocationItemConfig->Uid() + " does not contain BaseView");
    return false;
  }

  const Ref<SceneObject> preview = Placement::CreatePreview(look, Owner());
  preview->SetLocalPosition({0, _yOffset, 0});
  _rendererController = preview->GetComponent<IRendererController>();
  for (const SortingLayer layer : _replaceLayers) _rendererController->ReplaceSortingLayers(layer, _targetLayer);

  CreateBackground();
  SubscribeToInput();
  model->PlaySuccessEffect = Bind(this, &FriendlyLocationItemMover::PlaySuccessEffect);
  // Held weakly: the model outlives the mover in the shop's popup.
  model->BringIntoView = [mover = this,
                          life = std::weak_ptr<const Object>(shared_from_this())](this auto) -> Task<bool> {
    const auto alive = life.lock();
    if (!alive) co_return false;
    co_return co_await mover->BringIntoView();
  };
  _isDrag = model->DragContinue;

  // Before anything is waited for, so that no step of a drag under way is lost.
  MoveTo(_locationGrid->GetWorldPosition(model->StartPosition));
  Run().Forget();
  return true;
}

void FriendlyLocationItemMover::MoveByClick(Vector2Int delta) {
  MoveTo(_locationGrid->GetWorldPosition(_locationGrid->GetAxialPosition(Owner()->Position()) - delta));
}

Ref<SceneObject> FriendlyLocationItemMover::FindLook() const {
  const auto view = Alive(_model->TargetObject) ? _model->TargetObject->GetComponent<BaseView>() : nullptr;
  if (view && view->Preview()) return view->Preview();
  const auto product = _model->LocationItemConfig->TryGetTrait<IShopProductTrait>();
  return product ? product->Preview() : nullptr;
}

void FriendlyLocationItemMover::CreateBackground() {
  _background = SceneObject::Create("background", Owner());
  _background->AddComponent<BoxCollider2D>()->SetSize(Vector2(Dimensions().X, Dimensions().Y));

  // It shows nothing, but its layer makes the finger take the mover and not an item under it.
  _background->AddComponent<SpriteRenderer>()->SetSortingLayer(_targetLayer);
  const auto listener = _background->AddComponent<InputListener>();
  listener->SetFastDraggable(true);
  listener->Initialize();
  for (int count = Dimensions().X * Dimensions().Y; count > 0; --count)
    _cells.push_back(Instantiate(_cellTemplate, _background));
}

void FriendlyLocationItemMover::SubscribeToInput() {
  using namespace Message::Input;
  WhileAlive(Drag::Begin::Subscribe(this, [this](const Drag::Begin& drag) {
    if (!_isDrag && drag.LocationItemId == 0) _isDrag = drag.SceneObject && drag.SceneObject->IsChildOf(*Owner());
  }));
  WhileAlive(Drag::Update::Subscribe(this, [this](const Drag::Update& drag) {
    if (_isDrag) MoveTo(Owner()->Position() + drag.DeltaWorldPosition);
  }));
  WhileAlive(Drag::End::Subscribe(this, [this] {
    _isDrag = false;
    MoveByClick({});
  }));
  WhileAlive(Click::Subscribe(this, [this](const Click& click) { OnClick(click.ClickTarget); }));
}

Task<> FriendlyLocationItemMover::Run() {
  if (_model->AutoCameraFocus) co_await FocusOnStart();
  PlayEffectCommand{_beginDragClip}.Execute().Forget();
  _dragEffectTemplate = co_await Load<SceneObject>(_effectTemplateReference);
}

// Where the player sees the whole of it, its arrows too, clear of the screen's buttons, the camera stays; where some of
// it shows, the camera goes the shortest way to bring it clear of them, so that what the player saw stays in sight, as
// the copy placed before; and from further off it comes onto its cell, and from there, where the map's edge stops it
// short, clear of the buttons.
Task<> FriendlyLocationItemMover::FocusOnStart() {
  const Rect offer = OfferRect();
  if (!IsSeen(offer)) co_await FocusOn(offer);
}

// A Yes is taken where the player sees the offer: clear of the buttons, or as far as the camera could bring it there
// and has stayed since. A Yes while the camera brings it is answered once it is there; one while the offer is out of
// sight, as after the player looked elsewhere, only brings it back.
Task<bool> FriendlyLocationItemMover::BringIntoView() {
  const Ref<FriendlyLocationItemMover> self(this);
  if (_isBringing &&
      !co_await SafeAwait(WaitUntil(Bind(this, [this] { return !_isBringing; }), Lifetime()), {}, LogFailure::No))
    co_return false;
  if (!Alive(Owner())) co_return false;
  if (IsSeenOrBrought()) co_return true;
  FocusOn(OfferRect()).Forget();
  co_return false;
}

bool FriendlyLocationItemMover::IsSeenOrBrought() const {
  const Ref<Camera> camera = CameraUtility::WorldCamera();
  if (!camera || IsSeen(OfferRect())) return true;
  return _broughtTo && _broughtTo->first == _oldPosition &&
         (camera->Owner()->Position() - _broughtTo->second).Length() < 0.01f;
}

// The footprint and all that is drawn of the preview and its arrows.
Rect FriendlyLocationItemMover::OfferRect() const {
  Rect whole = Placement::FootprintRect(*_locationGrid, _oldPosition, Dimensions());
  for (const auto& renderer : Owner()->GetComponentsInChildren<Renderer>())
    if (renderer->IsEnabled() && renderer->LocalBounds().Width > 0) whole = whole.Union(renderer->Bounds());
  return whole;
}

namespace {

// The camera stops a hair short of where it was sent, so a little slack is allowed.
bool Holds(const Rect& free, const Rect& offer) {
  const float slack = 0.02f * std::max(free.Width, free.Height);
  return offer.X >= free.X - slack && offer.Y >= free.Y - slack && offer.Max().X <= free.Max().X + slack &&
         offer.Max().Y <= free.Max().Y + slack;
}

}  // namespace

bool FriendlyLocationItemMover::IsSeen(const Rect& offer) const {
  const Ref<Camera> camera = CameraUtility::WorldCamera();
  return !camera || Holds(GetFreeWorldRect(*camera), offer);
}

// Until the camera has stopped where it was sent, which is where the offer stays in sight from then on.
Task<> FriendlyLocationItemMover::FocusOn(Rect offer) {
  const Ref<FriendlyLocationItemMover> self(this);
  _isBringing = true;
  const ScopeGuard done([this] { _isBringing = false; });
  const Ref<Camera> camera = CameraUtility::WorldCamera();
  const bool isNear = camera && camera->WorldRect().Overlaps(offer);
  const Vector2Int cell = _oldPosition;
  if (!isNear) co_await FocusCameraCommand{.Target = cell, .ClearQuery = true}.Execute();
  Message::Camera::Position::FocusToRect::Publish({.WorldRect = offer, .ClearQuery = isNear});
  if (!co_await FocusCameraCommand::UntilCameraRests(Lifetime())) co_return;
  if (Alive(Owner()) && camera) _broughtTo = {cell, camera->Owner()->Position()};
}

void FriendlyLocationItemMover::OnClick(const Ref<IClickTarget>& target) {
  const auto ground = As<WorldClickTarget>(target);
  const auto object = As<GameObjectClickTarget>(target);
  if (!ground && !object) return;
  const Vector3 point = ground ? ground->WorldPosition : object->WorldPosition;
  if (_locationGrid->GetAxialPosition(point) == _oldPosition) return;
  MoveTo(_locationGrid->GetWorldPosition(point));
  Message::Camera::Position::FocusToPosition focus;
  focus.WorldPosition = point;
  focus.ClearQuery = true;
  FocusCameraCommand{.Target = focus}.Execute().Forget();
}

void FriendlyLocationItemMover::MoveTo(Vector3 worldPosition) {
  Owner()->SetPosition(worldPosition);
  _oldPosition = _locationGrid->GetAxialPosition(worldPosition);
  _model->IsValid = Placement::Fits(_locationGrid, _oldPosition, Dimensions());
  UpdateCells(_oldPosition);

  const auto places = Placement::ArrowPositions(*_locationGrid, _oldPosition, Dimensions());
  for (size_t index = 0; index < _arrows.size(); ++index) {
    if (index < places.size()) _arrows[index]->Owner()->SetPosition(places[index]);
    _arrows[index]->SetColor(_model->IsValid ? _colorArrowValid : _colorArrowNotValid);
  }
  _rendererController->SetOverlayColor(_model->IsValid ? _validOverlayColor : _invalidOverlayColor);
  if (_model->OnUpdatePosition) _model->OnUpdatePosition(_model->IsValid, _oldPosition);
}

// A cell that is taken is drawn over the preview, a free one under it.
void FriendlyLocationItemMover::UpdateCells(Vector2Int origin) {
  for (size_t index = 0; const Vector2Int cell : FootprintCells(origin, Dimensions())) {
    SpriteRenderer& overlay = *_cells.at(index++);
    const bool isFree = Placement::Fits(_locationGrid, cell, {1, 1});
    overlay.Owner()->SetPosition(_locationGrid->GetWorldPosition(cell));
    overlay.SetColor(isFree ? _cellTemplate->GetColor() : _colorNotValid);
    overlay.SetSortingOrder(isFree ? -1 : 999);
  }
}

void FriendlyLocationItemMover::PlaySuccessEffect() const {
  Placement::PlayDropEffect(_dragEffectTemplate, *_locationGrid, _oldPosition, Dimensions());
  PlayEffectCommand{_endDragClip}.Execute().Forget();
}

Vector2Int FriendlyLocationItemMover::Dimensions() const {
  return _model->LocationItemConfig->GetVisualSettings().Dimensions();
}

}  // namespace Tidewell
