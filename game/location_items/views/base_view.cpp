/*
 * Serves an item's view from the parts on its object: OnValidate finds the input listener, the
 * renderer controller and, when none are listed, the pivots, while OnAwake collects the colliders.
 * Fading goes through the renderer controller and switches the colliders along with it. The two
 * free functions work on any IView and count only parts that are alive, active and enabled.
 */
#include "game/location_items/views/base_view.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "game/core/collections/lists.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/location/sorting/sortable_component.h"
#include "game/location_items/views/composite_renderer_controller.h"

namespace Tidewell {

REGISTER_STORED(BaseView);

std::optional<Rect> TapOutline(const IView& view) {
  std::optional<Rect> outline;
  for (const auto& collider : view.Colliders())
    if (Alive(collider) && collider->IsActiveAndEnabled())
      outline = outline ? outline->Union(collider->Bounds()) : collider->Bounds();
  return outline;
}

bool IsDrawnAt(const IView& view, Vector2 world) {
  const auto controller = view.GetRendererController();
  return controller && std::ranges::any_of(controller->Renderers(), [&](const Ref<Renderer>& renderer) {
           return Alive(renderer) && renderer->IsActiveAndEnabled() && renderer->Bounds().Contains(world) &&
                  renderer->IsDrawnAt(world);
         });
}

Ref<IRendererController> BaseView::GetRendererController() const { return _rendererController; }

Ref<IInputListener> BaseView::GetInputListener() const { return _inputListener; }

void BaseView::SetEnableColliders(bool isEnabled) {
  for (const auto& collider : _colliders) collider->SetEnabled(isEnabled);
}

float BaseView::VisibleAlpha() const { return _rendererController->VisibleAlpha(); }

void BaseView::SetVisibleAlpha(float alpha) {
  _rendererController->SetVisibleAlpha(alpha);
  // The limit is full alpha: at 0.99 the colliders are off, at 1 they are on.
  SetEnableColliders(alpha >= 1);
}

Ref<IPivot> BaseView::GetPivot(PivotType type, const std::string& pivotId) {
  const auto firstOf = [&](PivotType wanted) {
    return Find(_pivots, [&](const Ref<Pivot>& pivot) {
      return Alive(pivot) && pivot->GetPivotType() == wanted && (pivotId.empty() || pivot->PivotId() == pivotId);
    });
  };
  Ref<Pivot> pivot = firstOf(type);
  // The id still counts in the fallback: Pointer with id "a" looks for a Pointer "a", then a Top
  // "a", and then gives the view itself. A destroyed pivot is passed over at both steps.
  if (!pivot && type == PivotType::Pointer) pivot = firstOf(PivotType::Top);
  return pivot ? Ref<IPivot>(pivot) : Ref<IPivot>(this);
}

void BaseView::RemovePivot(const Ref<Pivot>& pivot) { Remove(_pivots, pivot); }

Vector3 BaseView::WorldPosition() const { return Owner()->Position(); }

Vector3 BaseView::GetOffset(const Ref<SceneObject>& object) const {
  return object ? object->Position() - WorldPosition() : Vector3();
}

std::optional<int> BaseView::TryGetSortingOrder() const {
  const auto sortable = Owner()->GetComponent<SortableComponent>();
  return sortable ? std::optional(sortable->CurrentSortingOrder()) : std::nullopt;
}

void BaseView::SetSortingOrder(int order) {
  if (const auto sortable = Owner()->GetComponent<SortableComponent>()) sortable->SetSortingOrder(order);
}

void BaseView::OnInitialize() {
  if (_inputListener) _inputListener->Initialize();
  // Fragments are started in list order but not awaited, so one that suspends may still be
  // initializing when this returns.
  for (const auto& fragment : _fragments) fragment->Initialize().Forget();
}

void BaseView::OnRelease() {
  if (_inputListener) _inputListener->Release();
  for (const auto& fragment : _fragments) fragment->Release();
}

void BaseView::OnValidate() {
  _inputListener = Owner()->GetComponent<InputListener>();
  _rendererController = Owner()->GetComponent<CompositeRendererController>();
  // Pivots already listed are kept; the search runs only for an empty list. Below, a pivot that
  // has a root of its own keeps it.
  if (_pivots.empty()) _pivots = Owner()->GetComponentsInChildren<Pivot>(Inactive::Include);
  for (const auto& pivot : _pivots)
    if (pivot && !pivot->RootGameObject()) pivot->SetRootGameObject(Owner());
}

// Inactive objects are included, so that SetEnableColliders also reaches colliders that are not
// showing yet.
void BaseView::OnAwake() { _colliders = Owner()->GetComponentsInChildren<Collider2D>(Inactive::Include); }

}  // namespace Tidewell
