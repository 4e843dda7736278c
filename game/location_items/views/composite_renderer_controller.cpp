/*
 * Spreads one visibility, alpha and tint over a tree of renderers. Scan sorts the tree into
 * renderers driven directly and nested controllers driven through their interface, and the setters
 * then walk these two cached lists. Visibility and alpha are stored apart and meet in ApplyAlpha.
 * A changed tree is seen only after RefreshCache.
 */
#include "game/location_items/views/composite_renderer_controller.h"

#include "engine/animation/skeleton/skeleton.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"

namespace Tidewell {
namespace {

void WriteOverlay(Renderer& renderer, Color overlay) {
  // The overlay's alpha is the strength of the tint, not its transparency: red with alpha 0.5
  // becomes an opaque red fill at phase 0.5, and alpha 0 leaves the picture untinted.
  renderer.SetFillColor(overlay.WithAlpha(1));
  renderer.SetFillPhase(overlay.A);
}

// A renderer that is not drawn at all is held off, not disabled: its own flag is the view's, which hides parts of its
// picture so (the pier's papers of orders it has not got), and they stay hidden when the picture shows again.
void WriteAlpha(const Ref<Renderer>& renderer, float alpha) {
  if (const auto sprite = As<SpriteRenderer>(renderer)) sprite->SetColor(sprite->GetColor().WithAlpha(alpha));
  if (const auto figure = As<SkeletonRenderer>(renderer); figure && figure->GetSkeleton())
    figure->GetSkeleton()->SetAlpha(alpha);
  renderer->SetHeldOff(alpha <= 0);
}

}  // namespace

REGISTER_STORED(CompositeRendererController);
REGISTER_STORED(RendererController);

void CompositeRendererController::SetOverlayColor(Color color) {
  _overlayColor = color;
  for (const auto& renderer : _renderers) WriteOverlay(*renderer, color);
  for (const auto& nested : _rendererControllers) nested->SetOverlayColor(color);
}

void CompositeRendererController::SetVisible(bool isVisible) {
  _visible = isVisible;
  // Listeners run before the renderers change: they already read the new Visible(), while the
  // picture still has its old alpha.
  _visibleChangedEvent.Invoke(this, isVisible);
  ApplyAlpha();
}

void CompositeRendererController::SetVisibleAlpha(float alpha) {
  _visibleAlpha = std::clamp(alpha, 0.0f, 1.0f);
  ApplyAlpha();
}

void CompositeRendererController::ReplaceSortingLayers(SortingLayer source, SortingLayer target) {
  for (const auto& renderer : _renderers)
    if (renderer->GetSortingLayer() == source) renderer->SetSortingLayer(target);
  for (const auto& nested : _rendererControllers) nested->ReplaceSortingLayers(source, target);
}

void CompositeRendererController::RefreshCache() {
  _renderers.clear();
  _rendererControllers.clear();
  // The scan starts at the owner without testing it for a controller, as it would find this one
  // and nest it in itself.
  Scan(*Owner());
}

void CompositeRendererController::OnAwake() {
  RefreshCache();
  for (const auto& renderer : _renderers) WriteOverlay(*renderer, _overlayColor);
}

void CompositeRendererController::Scan(const SceneObject& object) {
  for (auto& renderer : object.GetComponents<Renderer>()) _renderers.push_back(std::move(renderer));
  for (const auto& child : object.Children()) {
    // A child with its own controller ends the descent there, so no renderer below it is driven
    // twice.
    if (auto nested = child->GetComponent<IRendererController>())
      _rendererControllers.push_back(std::move(nested));
    else
      Scan(*child);
  }
}

void CompositeRendererController::ApplyAlpha() {
  // Hiding leaves the stored alpha alone: a view at 0.6 is written as 0 while hidden and returns
  // to 0.6 when shown.
  const float alpha = _visible ? _visibleAlpha : 0;
  for (const auto& renderer : _renderers)
    if (Alive(renderer)) WriteAlpha(renderer, alpha);
  for (const auto& nested : _rendererControllers) nested->SetVisibleAlpha(alpha);
}

Color RendererController::OverlayColor() const {
  const auto renderer = Owner()->GetComponent<Renderer>();
  // The reverse of WriteOverlay: the fill phase comes back as the colour's alpha.
  return renderer->FillColor().WithAlpha(renderer->FillPhase());
}

void RendererController::SetOverlayColor(Color color) { WriteOverlay(*Owner()->GetComponent<Renderer>(), color); }

}  // namespace Tidewell
