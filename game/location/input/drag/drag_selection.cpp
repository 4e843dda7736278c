/*
 * Draws the item being placed: a lifted preview under the foreground, overlays under the
 * background, and arrows around the footprint. A caller shows the selection, creates the preview,
 * then updates position, contents and validity as the drag moves. World positions are turned into
 * cells by the grid, so overlays and arrows sit on cells while the owner follows the exact
 * position.
 */
#include "game/location/input/drag/drag_selection.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/world/sprite_renderer.h"
#include "game/core/animation/tween_utility.h"
#include "game/core/log/log.h"
#include "game/core/scene/renderer_controller.h"
#include "game/location/grid/location_grid.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

REGISTER_STORED(DragSelection);

void DragSelection::SetVisible(bool isVisible) {
  // A move still running would otherwise go on changing the position set below. Hiding puts the
  // foreground back at zero, so the next showing rises from there to _offset.
  Tweens::Kill(_foregroundTransform);
  if (isVisible)
    Tweens::LocalMove(_foregroundTransform, _offset, _duration);
  else
    _foregroundTransform->SetLocalPosition({});
  Owner()->SetActive(isVisible);
}

Vector3 DragSelection::WorldPosition() const { return Owner()->Position(); }

void DragSelection::SetWorldPosition(Vector3 position) const { Owner()->SetPosition(position); }

void DragSelection::SetValid(bool isValid) {
  // Repeated calls with the same validity stop here, so the tint is redone only on a change. An
  // empty cache differs from both true and false. Without a preview the cache is left untouched.
  if (!_preview || std::exchange(_validCached, isValid) == isValid) return;
  const Color tint = isValid ? _validOverlayColor : _invalidOverlayColor;
  for (const auto& overlay : _backgroundTransform->GetComponentsInChildren<IRendererController>())
    overlay->SetOverlayColor(tint);
  for (const auto& arrow : _arrowTransforms)
    arrow->GetComponentInChildren<SpriteRenderer>()->SetColor(isValid ? _validArrowsColor : _invalidArrowsColor);
  TweenUtility::DoOverlayStop(_preview);
  TweenUtility::DoOverlayStart(_preview, tint, 0);
}

void DragSelection::CreatePreview(const Ref<SceneObject>& previewPrefab) {
  // Returns before DestroyPreview, so a null prefab leaves the current preview in place.
  if (!previewPrefab) return Log::Warning("Argument \"previewPrefab\" is null!");
  DestroyPreview();
  _preview = Placement::CreatePreview(previewPrefab, _foregroundTransform);
  // Needs _preview to be set and the cache emptied by DestroyPreview; the preview then starts out
  // tinted as valid until a check says otherwise.
  SetValid(true);
  for (const SortingLayerReplacement& layers : _sortingLayerReplacements)
    _preview->GetComponent<IRendererController>()->ReplaceSortingLayers(
        layers._sourceWrappedSortingLayer.SortingLayerId(), layers._targetWrappedSortingLayer.SortingLayerId());
  Tweens::LocalMove(_preview, {0, _liftingHeight, 0}, _liftingDuration)->SetEase(Easing::OutCubic);
}

Task<> DragSelection::CreatePreview(AssetReference previewReference) {
  if (!previewReference.IsSet()) co_return Log::Warning("Argument \"previewReference\" is null!");
  const Ref<SceneObject> look = co_await Load<SceneObject>(previewReference);
  // The drag may have ended during the load, so the look is used only if this component is alive
  // and its owner still active.
  if (IsAlive() && Owner()->IsActiveInHierarchy()) CreatePreview(look);
}

// The next preview is tinted by its first validity, even one equal to the last preview's.
void DragSelection::DestroyPreview() {
  _validCached.reset();
  if (const auto preview = std::exchange(_preview, nullptr)) preview->Destroy();
}

void DragSelection::UpdateBackgroundContent(Vector3 worldPosition, const ILocationGrid& grid, Vector2Int dimensions) {
  const Vector2Int origin = grid.GetAxialPosition(worldPosition);
  const Vector2 size(dimensions.X, dimensions.Y);
  if (_oneSelectionCell) {
    SetOverlayCount(1);
    const Ref<SceneObject> overlay = _backgroundTransform->Children().at(0);
    // The vertical offset grows with the footprint's height. For dimensions 2 by 3 and a cell size
    // of 0.5, the offset's Y is tripled and the scale becomes (1, 1.5, 1).
    overlay->SetPosition(grid.GetWorldPosition(origin) + _selectionCellOffset * Vector3(1, size.Y, 1));
    return overlay->SetLocalScale({size * _selectionCellSize, 1});
  }

  const std::vector<Vector2Int> cells = FootprintCells(origin, dimensions);
  // Makes one overlay per cell, so that the index below stays within the cells.
  SetOverlayCount(cells.size());
  for (size_t index = 0; const auto& overlay : _backgroundTransform->Children()) {
    overlay->SetPosition(grid.GetWorldPosition(cells.at(index++)));
    const bool isRefused = IsValidWorldPosition && !IsValidWorldPosition(overlay->Position(), {1, 1});
    // The template's color is set again on each update, or an overlay once refused would stay red
    // on a valid cell.
    overlay->GetComponent<SpriteRenderer>()->SetColor(isRefused ? _fieldNotValidColor : _cellTemplate->GetColor());
  }
}

void DragSelection::UpdateForegroundContent(Vector3 worldPosition, const ILocationGrid& grid,
                                            Vector2Int dimensions) const {
  const auto places = Placement::ArrowPositions(grid, grid.GetAxialPosition(worldPosition), dimensions);
  // There must be at least as many arrows as places, or at() throws.
  for (size_t index = 0; index < places.size(); ++index) _arrowTransforms.at(index)->SetPosition(places[index]);
}

void DragSelection::SetOverlayCount(size_t count) const {
  // A reference to the live list, so both loops see it shrink or grow. Removal has to be immediate
  // for the first loop to end, and the Ref copy holds the overlay while it leaves the list.
  const auto& overlays = _backgroundTransform->Children();
  while (overlays.size() > count) Ref(overlays.back())->DestroyImmediate();
  while (overlays.size() < count) _cellTemplate->Owner()->Instantiate(_backgroundTransform);
}

}  // namespace Tidewell
