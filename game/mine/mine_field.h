#pragma once

#include <vector>

#include "base/async/busy_flag.h"
#include "engine/scene/component.h"
#include "game/mine/mine_factories.h"
#include "game/mine/mine_grid.h"
#include "game/mine/mine_targets.h"

namespace Tidewell {

class AttachmentContainer;
class CanvasGroup;
class IMineConfig;
class IItemConsumableAttachment;
class IMineProgressModel;
class RawImage;
class RectTransform;

// The mine as the player digs it: tools dropped on tiles, chests tapped open, the window sliding down as the dug
// region goes deeper. It stays busy, and takes no drops, while its effects play.
class MineField final : public Component, public IMineTileViews {
public:
  static constexpr char CHEST_TOOL_UID[] = "chest";
  // Said at a tap on a cell that only a tool breaks.
  static constexpr char DRAG_TOOL_HINT_KEY[] = "popup.mine.drag_tool";
  static constexpr char DIG_OUT_HINT_KEY[] = "popup.mine.dig_out";
  // The line that names what a dig gave.
  static constexpr char DUG_OUT_KEY[] = "popup.mine.dug_out";

  void Setup(uint32_t seed, Ref<IMineConfig> mineConfig, Ref<IMineProgressModel> mineProgressModel);

  const Ref<Tidewell::MineGrid>& MineGrid() const { return _mineGrid; }
  bool IsProcessingApplyTool() const { return _isProcessingApplyTool; }
  bool IsInteractable() const;

  std::vector<MineTarget> GetTargets(const Ref<MineTileView>& tile, MineToolType type) const;
  std::vector<MineTarget> GetTargets(int column, int row, MineToolType type) const;
  std::vector<MineTarget> GetTargets(int column, int row, const MineToolConfig& config) const;

  // Answers whether the tool was applied: not while the field is busy, nor on a tile out of the grid.
  bool ApplyMineTool(const Ref<MineTileView>& tile, MineToolType type);
  void ApplyMineTool(int column, int row, MineToolType type);

  // A chest opens; any other cell says that a tool is dragged onto it.
  void ProcessClick(const Ref<MineTileView>& tile);

  void ShowHighlight(const Ref<MineTileView>& tile, MineToolType type);
  void ShowHighlight(int column, int row, const MineToolConfig& config);
  void HideHighlight();

  void UpdateIdleTime(float seconds);

  // A tool in the player's hand over the field: the rock does not slide deeper under it, so that it lands on the cell
  // the player sees. The slide waits for the end of the next application, or for the tool put down unused.
  void TakeTool();
  void PutToolDown();
  bool IsToolInHand() const { return _toolsInHand > 0; }

  // Tile pictures for the grid.
  Ref<IMineTileView> CreateView(const Ref<MineTile>& tile) override;
  void DestroyView(const Ref<IMineTileView>& view) override;

  std::optional<Vector2Int> FindCell(const Ref<MineTileView>& tile) const;
  Vector3 CellCenter(int column, int row) const;

  // The field's part of the screen: the lines said over its cells keep within its width, off the panels beside it.
  Ref<RectTransform> Area() const;

private:
  void ShowItemHint(const MineTileView& tile) const;
  void OnEnable() override;
  void OnDestroy() override;
  void OnFixedFrame();

  Ref<MineToolConfig> ToolConfig(MineToolType type) const;
  Task<> ApplyRoutine(int column, int row, MineToolType type);
  void AddDamages(int column, int row, Ref<MineToolConfig> config, MineToolType type, Ref<MineEffect> explosion);
  void AddDamage(int column, int row, int damage, float delay, MineToolType type, Ref<MineEffect> explosion);
  Task<> DamageRoutine(int column, int row, int damage, float delay, MineToolType type, Ref<MineEffect> explosion);
  Task<> AddDepth(int depth);
  Task<> AddPendingDepth();
  void CreateMineEffect(const Ref<MineEffect>& prefab, Vector3 worldPosition, const Ref<SceneObject>& parent);
  Task<> EffectRoutine(Ref<MineEffect> prefab, Vector3 worldPosition, Ref<SceneObject> parent);
  Task<> WaitIdleTime();
  Task<> PayAndOpen(Ref<MineTileView> tile, ConsumableInfo cost);
  Task<> OpenChest(Ref<MineTileView> tile);
  void EndApplication(MineToolType type);
  void TellDugOut(Vector3 worldPosition, const std::vector<Ref<AttachmentContainer>>& containers);
  Task<> SayDugOut();
  double Now() const;

  int _actionCount = 0;
  // What the application under way, or the chest being opened, has given so far, and the cell where it first did.
  std::vector<Ref<IItemConsumableAttachment>> _dugOut;
  Vector3 _dugOutAt;
  bool _isDugOutDue = false;
  int _toolsInHand = 0;
  double _idleTime = 0;
  std::vector<Ref<SceneObject>> _highlights;
  bool _isProcessingApplyTool = false;
  bool _isOpeningChest = false;
  BusyFlag _payingForChest;
  bool _interactable = true;

  Ref<CanvasGroup> _canvasGroup;
  Ref<SceneObject> _mineGridRectTransform;
  Ref<SceneObject> _internalEffectsTransform;
  Ref<SceneObject> _externalEffectsTransform;
  std::vector<Ref<RawImage>> _backgroundRawImages;
  float _pickaxeDelay = 1;
  Ref<MineEffect> _pickaxeMineEffectPrefab;
  Ref<MineToolConfig> _pickaxeMineToolConfig;
  float _smallDynamiteDelay = 1;
  Ref<MineEffect> _smallDynamiteMineEffectPrefab;
  Ref<MineToolConfig> _smallDynamiteMineToolConfig;
  float _bigDynamiteDelay = 1;
  Ref<MineEffect> _bigDynamiteMineEffectPrefab;
  Ref<MineToolConfig> _bigDynamiteMineToolConfig;
  Ref<MineToolConfig> _powderMineToolConfig;
  float _stepDelay = 0.1f;
  float _shiftDuration = 1;
  float _shiftProgress = 0.2f;
  Ref<MineEffect> _explosionMineEffectPrefab;
  HighlightFactory _highlightFactory;
  Ref<CompositeMineEffectFactory> _mineEffectFactory;
  Ref<CompositeMineTileFactory> _mineTileFactory;
  Ref<CompositeMineItemFactory> _mineItemFactory;
  Ref<MineTileConfig> _openedMineTileConfig;
  Ref<MineTileConfig> _hardMineTileConfig;

  Ref<Tidewell::MineGrid> _mineGrid;
  Subscriptions _subscriptions;

  STORED(MineField, Component, _canvasGroup, _mineGridRectTransform, _internalEffectsTransform,
         _externalEffectsTransform, _backgroundRawImages, _pickaxeDelay, _pickaxeMineEffectPrefab,
         _pickaxeMineToolConfig, _smallDynamiteDelay, _smallDynamiteMineEffectPrefab, _smallDynamiteMineToolConfig,
         _bigDynamiteDelay, _bigDynamiteMineEffectPrefab, _bigDynamiteMineToolConfig, _powderMineToolConfig, _stepDelay,
         _shiftDuration, _shiftProgress, _explosionMineEffectPrefab, _highlightFactory, _mineEffectFactory,
         _mineTileFactory, _mineItemFactory, _openedMineTileConfig, _hardMineTileConfig);
};

}  // namespace Tidewell
