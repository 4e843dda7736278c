#pragma once

#include "base/async/task.h"
#include "base/math/color.h"
#include "base/math/vector.h"
#include "engine/scene/component.h"
#include "game/location/sorting/wrapped_sorting_layer.h"

namespace Tidewell {

class ILocationGrid;
class SpriteRenderer;

// What follows the finger while an item is placed: its lifted look, an overlay on each of its cells, and four arrows,
// all tinted by whether it may stand there. It knows nothing of the rules.
class DragSelection final : public Component {
public:
  void SetVisible(bool isVisible);
  Vector3 WorldPosition() const;
  void SetWorldPosition(Vector3 position) const;

  // Nothing while there is no preview.
  void SetValid(bool isValid);

  void CreatePreview(const Ref<SceneObject>& previewPrefab);
  Task<> CreatePreview(AssetReference previewReference);
  void DestroyPreview();

  // The overlays, and the arrows.
  void UpdateBackgroundContent(Vector3 worldPosition, const ILocationGrid& grid, Vector2Int dimensions);
  void UpdateForegroundContent(Vector3 worldPosition, const ILocationGrid& grid, Vector2Int dimensions) const;

  // When it is set, the overlays of the single cells that fail it turn red.
  std::function<bool(Vector3 worldPosition, Vector2Int dimensions)> IsValidWorldPosition;

private:
  struct SortingLayerReplacement {
    WrappedSortingLayer _sourceWrappedSortingLayer;
    WrappedSortingLayer _targetWrappedSortingLayer;

    STORED_RECORD(_sourceWrappedSortingLayer, _targetWrappedSortingLayer);
  };

  void SetOverlayCount(size_t count) const;

  std::vector<Ref<SceneObject>> _arrowTransforms;
  Ref<SceneObject> _backgroundTransform;
  Ref<SceneObject> _foregroundTransform;
  Ref<SpriteRenderer> _cellTemplate;
  bool _oneSelectionCell = false;  // One stretched overlay for the whole footprint.
  float _selectionCellSize = 0.5f;
  Vector3 _selectionCellOffset;
  Color _validOverlayColor{1, 1, 1, 0.125f};
  Color _invalidOverlayColor{1, 0, 0, 0.25f};
  Color _validArrowsColor{0, 1, 0, 1};
  Color _invalidArrowsColor{1, 0, 0, 1};
  Color _fieldNotValidColor{1, 0, 0, 0.25f};
  std::vector<SortingLayerReplacement> _sortingLayerReplacements;
  Vector3 _offset;
  float _duration = 0;
  float _liftingHeight = 0.5f;
  float _liftingDuration = 0.5f;

  Ref<SceneObject> _preview;
  std::optional<bool> _validCached;

  STORED(DragSelection, Component, _arrowTransforms, _backgroundTransform, _foregroundTransform, _cellTemplate,
         _oneSelectionCell, _selectionCellSize, _selectionCellOffset, _validOverlayColor, _invalidOverlayColor,
         _validArrowsColor, _invalidArrowsColor, _fieldNotValidColor, _sortingLayerReplacements, _offset, _duration,
         _liftingHeight, _liftingDuration);
};

}  // namespace Tidewell
