#pragma once

#include <vector>

#include "engine/canvas/pointer/pointer_event.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/location/input/pointer/input_queue_handler.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/mine/mine_tool_type.h"

namespace Tidewell {

class CanvasGroup;
class ItemConsumableConfig;
class MineField;
class MineTileConfig;
class MineTileView;
class TextTarget;

// One slot of the mine's tool bar. The player drags its tool over the field, which marks what it would hit, and
// drops it on a tile to use one. A slot with none left offers more.
class MineToolHolder final : public SelfSustainableInputQueueHandler,
                             public IClickable,
                             public IDraggable,
                             public IPointerPressHandler,
                             public IDragHandler,
                             public IPointerHoverHandler {
public:
  static constexpr char WRONG_TILE_LOCALIZATION_KEY[] = "popup.mine.no_destructibles";
  // Said at a drop on a cell still in the dark, which the dug region does not reach yet.
  static constexpr char OUT_OF_REACH_LOCALIZATION_KEY[] = "popup.mine.out_of_reach";

  const Ref<ItemConsumableConfig>& ToolConfig() const { return _consumableConfig; }
  MineToolType GetMineToolType() const { return _mineToolType; }
  bool HasEnoughConsumable() const { return GetConsumableCount() > 0; }
  int GetConsumableCount() const;
  void UpdateCountText();
  void CheckConsumableCount();
  void SpendConsumable();
  bool IsValidMineTile(const Ref<MineTileView>& tile) const;
  bool HasTargets(const Ref<MineTileView>& tile) const;
  void SkipClick() {}

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

private:
  void OnAwake() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnValidate() override;

  void HandleBeginDrag(const PointerEvent& event);
  void HandleDrag(const PointerEvent& event);
  void HandleEndDrag(const PointerEvent& event);
  void Drop(Vector2 screenPosition);
  Ref<MineTileView> TileUnder(Vector2 screenPosition) const;
  // A cell in the dark lets the pointer through, and is found by its place.
  Ref<MineTileView> VeiledTileUnder(Vector2 screenPosition) const;
  void Say(const char* key, const MineTileView& tile) const;
  void OnConsumablesChanged(const Message::Other::UpdateConsumables& message);
  void OnToolEffectImplemented(MineToolType type);

  Subscriptions _compositeDisposable;
  Vector3 _worldPosition;
  Ref<CanvasGroup> _arrowCanvasGroup;
  Ref<SceneObject> _arrowRectTransfrom;
  Ref<CanvasGroup> _canvasGroup;
  Ref<SceneObject> _countTextGameObject;
  Ref<TextTarget> _countText;
  Ref<SceneObject> _iconTransform;
  Ref<ItemConsumableConfig> _consumableConfig;
  std::vector<Ref<MineTileConfig>> _mineTileConfigs;
  MineToolType _mineToolType = MineToolType::Pickaxe;
  Ref<MineField> _mineField;
  bool _dragging = false;

  STORED(MineToolHolder, SelfSustainableInputQueueHandler, _arrowCanvasGroup, _arrowRectTransfrom, _canvasGroup,
         _countTextGameObject, _countText, _iconTransform, _consumableConfig, _mineTileConfigs, _mineToolType,
         _mineField);
};

}  // namespace Tidewell
