/*
 * Turns one base order into orders for all the renderers of a map object. On awake the renderers
 * below the object are collected along with the orders they were authored with; SetSortingOrder
 * then lays them out from the base it is given, and disabling puts the authored orders back. The
 * authored orders are remembered because the renderers themselves are overwritten.
 */
#include "game/location/sorting/sortable_component.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "game/location_items/views/view.h"

namespace Tidewell {

REGISTER_STORED(SortableComponent);

SortingElementData SortableComponent::GetSortingData() {
  const Vector2 position = Owner()->Position().XY();
  SortingElementData data{.WorldSizeRect = GetWorldRect(),
                          .Type = _sortType,
                          .SortingPoint1 = position + _sortPositionOffset1,
                          .SortingCenterOffset = _sortCenterOffset};
  if (_sortType == SortType::Point) return data;
  data.SortingPoint2 = position + _sortPositionOffset2;
  data.SortingPoint3 = position + _sortPositionOffset3;
  return data;
}

// The range reaches as far as the highest authored order among the renderers still there: one that has gone frees its
// place. A lone renderer takes the first order of the range.
int SortableComponent::SetSortingOrder(int order) {
  _currentSortingOrder = order;
  _maxLocalSortingOrder = 0;
  const auto shadow = SortingLayer::Named(ShadowLayer);
  for (const auto& [renderer, authoredOrder] : _renderers) {
    if (!Alive(renderer)) continue;
    _maxLocalSortingOrder = std::max(_maxLocalSortingOrder, authoredOrder);
    // The count includes renderers that have gone, so when one of two is gone the other still
    // keeps its authored offset.
    if (_renderers.size() == 1)
      renderer->SetSortingOrder(order);
    else if (renderer->GetSortingLayer() != shadow)
      renderer->SetSortingOrder(order + authoredOrder);
  }
  // From 10 on, authored orders 0 and 3 become 10 and 13, and the answer is 14.
  return order + _maxLocalSortingOrder + 1;
}

void SortableComponent::RestoreAuthoredOrders() const {
  for (const auto& [renderer, authoredOrder] : _renderers)
    if (Alive(renderer)) renderer->SetSortingOrder(authoredOrder);
}

void SortableComponent::RefreshRenderers() {
  // Collecting takes a renderer's present order for its authored one, so the authored orders must
  // be back first: a 3 that now stands at 13 would otherwise be remembered as 13.
  RestoreAuthoredOrders();
  _renderers.clear();
  CollectRenderers(*Owner());
  SetSortingOrder(_currentSortingOrder);
}

bool SortableComponent::IsVisible() const {
  return IsShown() && std::ranges::any_of(_renderers, [](const auto& sorted) {
           return Alive(sorted.Target) && sorted.Target->IsVisible();
         });
}

void SortableComponent::OnAwake() {
  RenderableComponent::OnAwake();
  CollectRenderers(*Owner());
  // The weak reference keeps this component from holding the view alive; once the view is gone,
  // the adapter answers false.
  if (const auto view = Owner()->GetComponentInParent<IView>())
    VisibilityAdapter = [view = Weak<IView>(view)] { return Alive(view) && view->VisibleAlpha() > 0; };
}

void SortableComponent::OnDisable() {
  RenderableComponent::OnDisable();
  RestoreAuthoredOrders();
  _currentSortingOrder = 0;
}

// A child with a renderable of its own is sorted by itself.
void SortableComponent::CollectRenderers(const SceneObject& object) {
  if (&object != Owner().Get() && object.GetComponent<RenderableComponent>()) return;
  if (const auto renderer = object.GetComponent<Renderer>()) {
    if (renderer->GetSortingLayer() == SortingLayer::Named(ShadowLayer)) return;
    _renderers.push_back({renderer, renderer->SortingOrder()});
  }
  for (const auto& child : object.Children()) CollectRenderers(*child);
}

}  // namespace Tidewell
