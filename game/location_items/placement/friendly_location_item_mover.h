#pragma once

#include <optional>
#include <utility>

#include "base/async/task.h"
#include "base/math/color.h"
#include "base/math/rect.h"
#include "base/math/vector.h"
#include "engine/render/sorting_layer.h"
#include "engine/scene/component.h"
#include "game/services/audio/audio_commands.h"

namespace Tidewell {

class IClickTarget;
class ILocationGrid;
class ILocationItemConfig;
class IRendererController;
class SpriteRenderer;

class FriendlyLocationItemMoverModel final : public virtual Object {
public:
  Ref<ILocationItemConfig> LocationItemConfig;
  Ref<SceneObject> TargetObject;  // The item's view, when it stands on the map already.
  Vector2Int StartPosition;
  bool DragContinue = false;  // The drag that is under way moves it.
  bool AutoCameraFocus = false;
  std::function<void(bool isValid, Vector2Int cell)> OnUpdatePosition;

  // Filled in by the mover.
  bool IsValid = false;
  Action PlaySuccessEffect;
  // True once the player sees the offer whole, clear of the screen's buttons; false where it was out of sight, and the
  // camera sets out to bring it there.
  std::function<Task<bool>()> BringIntoView;
};

class LocationMoverArrow final : public Component {
public:
  void SetColor(Color color) const;

  STORED(LocationMoverArrow, Component);
};

// Lets the player pick a cell for an item, by dragging its preview or tapping the map. It reports after every move
// whether the item fits, and places nothing itself.
class FriendlyLocationItemMover final : public Component {
public:
  // False when the item has no look to show.
  bool SetModel(const Ref<FriendlyLocationItemMoverModel>& model);

  // Snaps to the cell under it, less `delta`.
  void MoveByClick(Vector2Int delta);

private:
  Ref<SceneObject> FindLook() const;
  void CreateBackground();
  void SubscribeToInput();
  Task<> Run();
  Task<> FocusOnStart();
  Task<bool> BringIntoView();
  bool IsSeenOrBrought() const;
  Rect OfferRect() const;
  bool IsSeen(const Rect& offer) const;
  Task<> FocusOn(Rect offer);
  void OnClick(const Ref<IClickTarget>& target);
  void MoveTo(Vector3 worldPosition);
  void UpdateCells(Vector2Int cell);
  void PlaySuccessEffect() const;
  Vector2Int Dimensions() const;

  Ref<SpriteRenderer> _cellTemplate;
  Color _colorNotValid{1, 0, 0, 0.25f};
  Color _colorArrowNotValid{1, 0, 0, 1};
  Color _colorArrowValid{0, 1, 0, 1};
  std::vector<Ref<LocationMoverArrow>> _arrows;
  float _yOffset = 0;
  std::vector<SortingLayer> _replaceLayers;
  SortingLayer _targetLayer;
  AssetReference _effectTemplateReference;
  AssetReferenceAudioClip _endDragClip;
  AssetReferenceAudioClip _beginDragClip;
  Color _validOverlayColor{1, 1, 1, 0.125f};
  Color _invalidOverlayColor{1, 0, 0, 0.25f};

  Ref<FriendlyLocationItemMoverModel> _model;
  Ref<ILocationGrid> _locationGrid;
  Ref<SceneObject> _background;
  std::vector<Ref<SpriteRenderer>> _cells;
  Ref<IRendererController> _rendererController;
  bool _isBringing = false;
  std::optional<std::pair<Vector2Int, Vector3>> _broughtTo;  // The cell and where the camera stopped with it in view.
  Ref<SceneObject> _dragEffectTemplate;
  Vector2Int _oldPosition;
  bool _isDrag = false;

  STORED(FriendlyLocationItemMover, Component, _cellTemplate, _colorNotValid, _colorArrowNotValid, _colorArrowValid,
         _arrows, _yOffset, _replaceLayers, _targetLayer, _effectTemplateReference, _endDragClip, _beginDragClip,
         _validOverlayColor, _invalidOverlayColor);
};

}  // namespace Tidewell
