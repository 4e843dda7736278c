/*
 * Declares the pooled factories for the mine's tiles, items, effects and drag markers. The small
 * factories are stored records that each hold a prefab and a pool made at run time; the composites
 * are scene components that own lists of them and choose one per request. Whatever a Create hands
 * out goes back through Destroy of the same object. When a composite is destroyed it calls Forget
 * on its factories, which lets go of their pools.
 */
#pragma once

#include <tuple>
#include <vector>

#include "engine/scene/component.h"
#include "game/core/pools/factories.h"

namespace Tidewell {

class CompositeMineItemFactory;
class MineField;
class MineItem;
class MineItemConfig;
class MineTile;
class MineTileConfig;
class MineTileView;
class SkeletonGraphic;

// Tile pictures of one kind of rock, kept for reuse while the mine is open.
class MineTileFactory final {
public:
  // What a picture needs to show a tile. The field is held weakly, so a model doesn't keep it
  // alive; the item factory is passed on to the picture's Initialize.
  struct Model {
    Ref<MineTile> Tile;
    Weak<MineField> Field;
    Ref<CompositeMineItemFactory> Items;
  };

  Ref<Tidewell::MineTileConfig> MineTileConfig() const;
  Ref<MineTileView> Create(const Model& model, const Ref<SceneObject>& parent);
  void Destroy(const Ref<MineTileView>& tile);

  // Also decides the kind of rock, since MineTileConfig reads it from here.
  Ref<MineTileView> _mineTilePrefab;

  STORED_RECORD(_mineTilePrefab);

private:
  Ref<SmartFactory<Ref<MineTileView>, Model>> Factory(const Ref<SceneObject>& parent);

public:
  // The pooled pictures hold their factory's object in turn: they go with it.
  void Forget() { _mineTileFactory = nullptr; }

private:
  // Null until the first Create and again after Forget.
  Ref<SmartFactory<Ref<MineTileView>, Model>> _mineTileFactory;
  Weak<SceneObject> _parent;
};

// Item pictures of one item on one kind of rock.
class MineItemFactory final {
public:
  Ref<Tidewell::MineItemConfig> MineItemConfig() const;
  const Ref<MineTileConfig>& ValidMineTileConfig() const { return _validMineTileConfig; }
  Ref<MineItem> Create(const Ref<MineTileView>& tile);
  void Destroy(const Ref<MineItem>& item);

  Ref<MineItem> _mineItemPrefab;
  // The kind of rock these pictures are meant for. It is set by hand, while the item's config
  // comes from the prefab.
  Ref<MineTileConfig> _validMineTileConfig;

  STORED_RECORD(_mineItemPrefab, _validMineTileConfig);

  void Forget() { _mineItemFactory = nullptr; }

private:
  Ref<SmartFactory<Ref<MineItem>, Ref<MineTileView>>> _mineItemFactory;
};

// Picks the factory of a tile's kind. Pictures given back wait under this object.
class CompositeMineTileFactory final : public Component {
public:
  Ref<MineTileView> Create(const MineTileFactory::Model& model, const Ref<SceneObject>& gridObject);
  void Destroy(const Ref<MineTileView>& tile);

private:
  MineTileFactory* TryGetMineTileFactory(const Ref<MineTileConfig>& config);
  // The factories are members and live as long as the component does, so their pools have to be
  // dropped here by hand.
  void OnDestroy() override {
    for (MineTileFactory& factory : _mineTileFactories) factory.Forget();
  }

  std::vector<MineTileFactory> _mineTileFactories;

  STORED(CompositeMineTileFactory, Component, _mineTileFactories);
};

// Holds one factory for each pairing of rock and item. Items given back wait under this
// component's object, away from the tile they lay on.
class CompositeMineItemFactory final : public Component {
public:
  Ref<MineItem> Create(const Ref<MineTileView>& tile, const Ref<MineItemConfig>& config);
  void Destroy(const Ref<MineItem>& item);

private:
  MineItemFactory* TryGetMineItemFactory(const Ref<MineTileConfig>& tileConfig, const Ref<MineItemConfig>& config);

  void OnDestroy() override {
    for (MineItemFactory& factory : _mineItemFactories) factory.Forget();
  }

  std::vector<MineItemFactory> _mineItemFactories;

  STORED(CompositeMineItemFactory, Component, _mineItemFactories);
};

// A short animation of the mine: a swinging pickaxe, a fuse, a blast, falling rubble.
class MineEffect final : public Component {
public:
  float Duration() const { return _duration; }
  // The prefab this copy was made from, by which it finds its way back to the right pool.
  const Ref<MineEffect>& MineEffectPrefab() const { return _mineEffectPrefab; }
  void SetMineEffectPrefab(Ref<MineEffect> prefab) { _mineEffectPrefab = std::move(prefab); }

  // Plays once, for its duration of game time.
  Task<> PlayRoutine();

private:
  std::string _idleAnimationName = "animation";
  // In seconds; PlayRoutine waits this long before it hides the skeleton.
  float _duration = 1;
  Ref<SkeletonGraphic> _skeletonGraphic;
  // Set on each copy when it is made, so it is not among the stored fields.
  Ref<MineEffect> _mineEffectPrefab;

  STORED(MineEffect, Component, _idleAnimationName, _duration, _skeletonGraphic);
};

// Effects of one prefab. The model holds, in this order, the prefab, the position and the parent;
// the code reads them by index, so a new order must be followed there too.
class MineEffectFactory final {
public:
  using Model = std::tuple<Ref<MineEffect>, Vector3, Ref<SceneObject>>;

  const Ref<MineEffect>& MineEffectPrefab() const { return _mineEffectPrefab; }
  Ref<MineEffect> Create(const Model& model);
  void Destroy(const Ref<MineEffect>& effect);

  Ref<MineEffect> _mineEffectPrefab;

  STORED_RECORD(_mineEffectPrefab);

  void Forget() { _mineEffectFactory = nullptr; }

private:
  Ref<SmartFactory<Ref<MineEffect>, Model>> _mineEffectFactory;
};

class CompositeMineEffectFactory final : public Component {
public:
  Ref<MineEffect> Create(const MineEffectFactory::Model& model);
  void Destroy(const Ref<MineEffect>& effect);
  // Returns null and logs an error when no factory has this prefab.
  MineEffectFactory* TryGetMineEffectFactory(const Ref<MineEffect>& prefab);

private:
  void OnDestroy() override {
    for (MineEffectFactory& factory : _mineEffectFactories) factory.Forget();
  }

  std::vector<MineEffectFactory> _mineEffectFactories;

  STORED(CompositeMineEffectFactory, Component, _mineEffectFactories);
};

// The markers of the cells that a dragged tool would hit.
class HighlightFactory final {
public:
  Ref<SceneObject> Create(Vector3 worldPosition);
  void Destroy(const Ref<SceneObject>& highlight);

  Ref<SceneObject> _highlightPrefab;
  // Markers hang here both while shown and while they wait in the pool.
  Ref<SceneObject> _parentTransform;

  STORED_RECORD(_highlightPrefab, _parentTransform);

  // This record gets no destroy call of its own, so dropping the pool is up to whoever holds it.
  void Forget() { _highlightFactory = nullptr; }

private:
  Ref<SmartFactory<Ref<SceneObject>, Vector3>> _highlightFactory;
};

}  // namespace Tidewell
