#pragma once

#include <string>
#include <vector>

#include "engine/canvas/pointer/pointer_event.h"
#include "engine/render/sprite.h"
#include "game/location/input/pointer/input_queue_handler.h"
#include "game/mine/mine_grid.h"

namespace Tidewell {

class CanvasGroup;
class CompositeMineItemFactory;
class Image;
class MineEffect;
class MineField;
class MineItem;
class SkeletonGraphic;

// One picture of a tile's body, for the neighbour keys that begin its name.
struct MineTileSprite {
  std::string _name;
  Ref<Sprite> _sprite;

  STORED_RECORD(_name, _sprite);
};

// What the player sees of one cell: its rock, the item lying on it, cracks once it is hit, and a veil while it is
// out of sight. A tap on it goes to the field, which opens chests.
class MineTileView final : public SelfSustainableInputQueueHandler, public IMineTileView, public IPointerPressHandler {
public:
  const Ref<MineTileConfig>& MineTileConfig() const { return _mineTileConfig; }
  const Ref<MineTile>& Tile() const { return _tile; }
  const Ref<Tidewell::MineItem>& MineItem() const { return _mineItem; }
  const Ref<SceneObject>& ContentTransform() const { return _contentTransform; }
  const Ref<MineEffect>& DestroyMineEffectPrefab() const { return _destroyMineEffectPrefab; }
  Vector3 CenterWorldPosition() const;

  void Initialize(Ref<MineTile> tile, Weak<MineField> field, const Ref<CompositeMineItemFactory>& itemFactory);
  void Release();

  void Show(const MineTile& tile) override;
  void Place(Vector2Int cell, Vector3 localPosition) override;

  void OnPointerClick(const PointerEvent& event) override;

private:
  void OnValidate() override;
  void ShowBody(const std::string& key);
  void ShowBorders(const MineTile& tile);
  void ShowVisibility(bool hidden);

  Ref<CanvasGroup> _canvasGroup;
  Ref<Tidewell::MineTileConfig> _mineTileConfig;
  Ref<Image> _tileImage;
  std::vector<MineTileSprite> _tileSprites;
  Ref<Image> _topImage;
  Ref<Image> _cracksImage;
  Ref<SceneObject> _contentTransform;
  Ref<Image> _veilImage;
  Ref<Image> _topBorderImage;
  Ref<Image> _bottomBorderImage;
  Ref<Image> _leftBorderImage;
  Ref<Image> _rightBorderImage;
  Ref<MineEffect> _destroyMineEffectPrefab;

  Ref<MineTile> _tile;
  Weak<MineField> _mineField;
  Weak<CompositeMineItemFactory> _itemFactory;
  Ref<Tidewell::MineItem> _mineItem;
  std::string _spriteName;
  bool _hidden = false;

  STORED(MineTileView, SelfSustainableInputQueueHandler, _canvasGroup, _mineTileConfig, _tileImage, _tileSprites,
         _topImage, _cracksImage, _contentTransform, _veilImage, _topBorderImage, _bottomBorderImage, _leftBorderImage,
         _rightBorderImage, _destroyMineEffectPrefab);
};

// Something lying on a tile: a tool, some ore or a chest.
class MineItem : public Component {
public:
  virtual Ref<Tidewell::MineItemConfig> MineItemConfig() const = 0;
  virtual void Release() { _mineTile = {}; }
  virtual void SetVisible(bool) {}

  void Initialize(const Ref<MineTileView>& tile) { _mineTile = tile; }
  Ref<MineTileView> MineTile() const { return _mineTile.Lock(); }
  Vector3 CenterWorldPosition() const;

private:
  Weak<MineTileView> _mineTile;

  STORED(MineItem, Component);
};

class MineTool final : public MineItem {
public:
  Ref<Tidewell::MineItemConfig> MineItemConfig() const override { return _mineToolConfig; }
  void SetVisible(bool visible) override;

private:
  Ref<MineToolConfig> _mineToolConfig;
  Ref<Image> _image;

  STORED(MineTool, MineItem, _mineToolConfig, _image);
};

class MineResource final : public MineItem {
public:
  Ref<Tidewell::MineItemConfig> MineItemConfig() const override { return _mineResourceConfig; }
  void SetVisible(bool visible) override;

private:
  Ref<MineResourceConfig> _mineResourceConfig;
  Ref<Image> _image;

  STORED(MineResource, MineItem, _mineResourceConfig, _image);
};

// A chest keeps its look under the veil, so that the player sees what lies ahead.
class MineContainer final : public MineItem {
public:
  Ref<Tidewell::MineItemConfig> MineItemConfig() const override { return _mineContainerConfig; }
  void Release() override;

  const ConsumableInfo& Cost() const { return _mineContainerConfig->Cost(); }
  // Plays the opening; answers how long the caller waits before the chest pays.
  float TriggerOpening();

private:
  void OnStart() override;

  Ref<MineContainerConfig> _mineContainerConfig;
  Ref<SkeletonGraphic> _skeletonGraphic;
  std::string _idleAnimationName = "idle";
  std::string _openAnimationName = "open";
  float _openAnimationDuration = 1;

  STORED(MineContainer, MineItem, _mineContainerConfig, _skeletonGraphic, _idleAnimationName, _openAnimationName,
         _openAnimationDuration);
};

}  // namespace Tidewell
