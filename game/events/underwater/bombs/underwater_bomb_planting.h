#pragma once

#include <optional>

#include "base/async/cancellation.h"
#include "base/math/color.h"
#include "game/events/underwater/bombs/underwater_bomb.h"
#include "game/location/input/drag/simple_drag_controller.h"
#include "game/ui/framework/element/ui_action.h"
#include "game/ui/widgets/buttons/clickable_ui_element.h"

namespace Tidewell {

class ICameraService;
class ITiledLocationLogic;
class ItemConsumableConfig;
class RenderableComponent;
class SpriteRenderer;
class TextTarget;
class Tween;

// The bomb that the player drags over the map to plant it: lifted while it moves, white over a cell it may go off on
// and red elsewhere.
class UnderwaterBombDragView final : public UnderwaterBombView {
public:
  void StartDrag();
  void StopDrag(bool force);
  void UpdateValid(bool valid);
  void MoveTo(Vector3 worldPosition);
  // Within the bomb's grab area, its edges included.
  bool PointInRect(Vector3 worldPosition) const;

protected:
  void PreExplode() override;

private:
  void TweenBody(Vector3 target);

  std::vector<Ref<SpriteRenderer>> _sprites;
  Ref<SceneObject> _bombTransform;
  Vector3 _bombTargetPosition{0, 1.4F, 0};
  float _bombTargetDuration = 0.75F;
  Ref<RenderableComponent> _renderableComponent;
  Color _validColor = Color::White();
  Color _invalidColor{1, 0, 0, 1};
  std::string _endDragTrigger;
  std::string _dragTrigger;
  std::string _idleTrigger;
  Ref<Tween> _tweener;

  STORED(UnderwaterBombDragView, UnderwaterBombView, _sprites, _bombTransform, _bombTargetPosition, _bombTargetDuration,
         _renderableComponent, _validColor, _invalidColor, _endDragTrigger, _dragTrigger, _idleTrigger);
};

// One planting, from the bomb set down near the middle of the screen to its blast or its cancel. The marked parts of
// the interface are hidden meanwhile.
class UnderwaterBombDragActor final : public IDragActor {
public:
  // `onBlast` runs at the moment the bomb goes off, whatever ends the placement after.
  UnderwaterBombDragActor(AssetReference bombConfigReference, std::vector<std::string> uiMarks, Action onBlast = {});

  Task<> Initialize() override;
  Task<bool> Execute() override;
  void Release() override;
  void Prepare() override {}
  bool PreStartDrag(Vector3 worldPosition) override;
  bool StartDrag(Vector3 worldPosition, Vector3 worldDelta) override;
  void UpdateDrag(Vector3 worldPosition, Vector3 worldDelta) override;
  void EndDrag(std::optional<Vector3> worldPosition) override;

  Vector2Int TilePosition() const { return _tilePosition; }
  const Ref<UnderwaterBombDragView>& DragView() const { return _dragView; }

private:
  Task<bool> ShowPlacePopup();
  Task<> ProcessDrag();
  bool Grabs(Vector3 worldPosition) const;
  void MoveView(Vector3 worldPosition);
  void UpdateValid(Vector3 worldPosition);
  bool IsValid(Vector3 worldPosition) const;
  void UpdateHighlight();
  void HideHighlight();

  AssetReference _bombConfigReference;
  std::vector<std::string> _uiMarks;
  Action _onBlast;
  Task<Ref<IUnderwaterBombConfig>> _bombConfigLoad;
  Ref<UnderwaterBombDragView> _dragView;
  Ref<ITiledLocationLogic> _locationLogicProvider;
  Ref<ICameraService> _cameraService;
  Ref<ILocationItemsExplosionModule> _explosionModule;
  Ref<ILocationItemsHighlightModule> _highlightModule;
  Ref<IUnderwaterConfig> _underwaterConfig;
  Ref<IUnderwaterBombConfig> _bombConfig;
  Vector2Int _tilePosition;
  Vector2Int _dragTilePosition;
  bool _explosionInProgress = false;
  bool _dragging = false;
  Vector3 _currentWorldPosition;
  CancellationSource _processDragTokenSource;
};

// Plants one bomb of the player's, or offers bombs in the bank to a player who has none.
struct UnderwaterPlantBombCommand {
  UnderwaterPlantBombCommand(AssetReference bombConfigReference, const std::vector<std::string>& uiMarks)
      : _bombConfigReference(std::move(bombConfigReference)), _uiMarks(uiMarks) {}

  Task<> Execute(this UnderwaterPlantBombCommand self);

private:
  AssetReference _bombConfigReference;
  std::vector<std::string> _uiMarks;
};

// The click of the bomb button.
class UiPlantUnderwaterBombAction final : public IUiAction, public IAssetsHolder {
public:
  Task<> Execute() override;
  std::vector<AssetUid> GetAssets() const override;

private:
  AssetReference _bombConfigReference;
  std::vector<std::string> _uiMarks;

  STORED(UiPlantUnderwaterBombAction, Object, _bombConfigReference, _uiMarks);
};

// The bomb button's count of bombs held; "+" with none.
class UnderwaterBombUiElement final : public ClickableUiElement {
public:
  void UpdateCounter();

protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  Ref<TextTarget> _counter;
  Ref<ItemConsumableConfig> _consumableConfig;
  Subscription _disposable;

  STORED(UnderwaterBombUiElement, ClickableUiElement, _counter, _consumableConfig);
};

}  // namespace Tidewell
