/*
 * Makes the mine's pictures, effects and markers, and takes them back for reuse. A composite finds
 * the factory that fits a config or prefab; that factory builds its pool on the first Create and
 * serves later calls from it. Tiles, items and effects are moved under their user's object when
 * handed out and back under the composite when returned. The return repeats the lookup from what
 * the object itself remembers, so it must still know its config or prefab at that point.
 */
#include "game/mine/mine_factories.h"

#include "engine/animation/skeleton_graphic.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/animation/skeletal_animation_utility.h"
#include "game/core/log/log.h"
#include "game/mine/mine_views.h"

namespace Tidewell {
namespace {

// Joins the two delegates with a fresh pool. Callers name both template arguments, since they
// can't be deduced from a lambda passed as a std::function. OnPop and OnPush are set by the caller
// afterwards.
template <class TInstance, class TModel>
Ref<SmartFactory<TInstance, TModel>> MakePooled(std::function<TInstance(const TModel&)> create,
                                                std::function<void(const TInstance&)> destroy) {
  return New<SmartFactory<TInstance, TModel>>(New<DelegateFactory<TInstance, TModel>>(create, destroy),
                                              New<SimplePool<TInstance>>());
}

}  // namespace

REGISTER_STORED(CompositeMineTileFactory);
REGISTER_STORED(CompositeMineItemFactory);
REGISTER_STORED(MineEffect);
REGISTER_STORED(CompositeMineEffectFactory);

Ref<MineTileConfig> MineTileFactory::MineTileConfig() const {
  return _mineTilePrefab ? _mineTilePrefab->MineTileConfig() : nullptr;
}

// The parent counts only on the call that builds the pool; later calls get the same pool back,
// whatever parent they pass.
Ref<SmartFactory<Ref<MineTileView>, MineTileFactory::Model>> MineTileFactory::Factory(const Ref<SceneObject>& parent) {
  if (_mineTileFactory) return _mineTileFactory;
  const Ref<MineTileView> prefab = _mineTilePrefab;
  // Held weakly because the pool keeps this closure: a strong reference would tie the parent to a
  // pool that its own component owns.
  const Weak<SceneObject> home = parent;
  _mineTileFactory = MakePooled<Ref<MineTileView>, Model>(
      [prefab, home](const Model& model) {
        const auto tile = Instantiate(prefab, home.Lock());
        tile->Owner()->SetName(prefab->Owner()->Name());
        tile->Initialize(model.Tile, model.Field, model.Items);
        return tile;
      },
      [](const Ref<MineTileView>& tile) { tile->Owner()->Destroy(); });
  // A reused picture goes through the same Initialize as a new one, with the model of its next
  // tile.
  _mineTileFactory->OnPop = [](const Ref<MineTileView>& tile, const Model& model) {
    tile->Initialize(model.Tile, model.Field, model.Items);
  };
  _mineTileFactory->OnPush = [](const Ref<MineTileView>& tile) { tile->Release(); };
  return _mineTileFactory;
}

Ref<MineTileView> MineTileFactory::Create(const Model& model, const Ref<SceneObject>& parent) {
  return Factory(parent)->Create(model);
}

// Does nothing before the first Create or after Forget, when there is no pool.
void MineTileFactory::Destroy(const Ref<MineTileView>& tile) {
  if (_mineTileFactory) _mineTileFactory->Destroy(tile);
}

Ref<MineItemConfig> MineItemFactory::MineItemConfig() const {
  return _mineItemPrefab ? _mineItemPrefab->MineItemConfig() : nullptr;
}

// The tile is the pool's model, so one pool serves items for many tiles. A new item starts under
// its tile's content; a reused one is only initialized here and gets its parent from the
// composite's Create.
Ref<MineItem> MineItemFactory::Create(const Ref<MineTileView>& tile) {
  if (!_mineItemFactory) {
    const Ref<MineItem> prefab = _mineItemPrefab;
    _mineItemFactory = MakePooled<Ref<MineItem>, Ref<MineTileView>>(
        [prefab](const Ref<MineTileView>& tile) {
          const auto item = Instantiate(prefab, tile->ContentTransform());
          item->Owner()->SetName(prefab->Owner()->Name());
          item->Initialize(tile);
          return item;
        },
        [](const Ref<MineItem>& item) { item->Owner()->Destroy(); });
    _mineItemFactory->OnPop = [](const Ref<MineItem>& item, const Ref<MineTileView>& tile) { item->Initialize(tile); };
    _mineItemFactory->OnPush = [](const Ref<MineItem>& item) { item->Release(); };
  }
  return _mineItemFactory->Create(tile);
}

void MineItemFactory::Destroy(const Ref<MineItem>& item) {
  if (_mineItemFactory) _mineItemFactory->Destroy(item);
}

// Compares config references, not Uids. The pointer returned leads into the vector and holds only
// while the vector isn't resized.
MineTileFactory* CompositeMineTileFactory::TryGetMineTileFactory(const Ref<MineTileConfig>& config) {
  // Without the test for null, a null config would match a factory that has no prefab.
  for (MineTileFactory& factory : _mineTileFactories)
    if (config && factory.MineTileConfig() == config) return &factory;
  Log::Error("Cannot find MineTileFactory!");
  return nullptr;
}

Ref<MineTileView> CompositeMineTileFactory::Create(const MineTileFactory::Model& model,
                                                   const Ref<SceneObject>& gridObject) {
  // model.Tile must be set, as its config chooses the factory.
  MineTileFactory* factory = TryGetMineTileFactory(model.Tile->Config());
  if (!factory) return nullptr;
  // The factory gets this component's object as parent, not the grid, because the pool remembers
  // the first parent it is given.
  const Ref<MineTileView> view = factory->Create(model, Owner());
  view->Owner()->SetParent(gridObject, KeepWorldPose::No);
  return view;
}

void CompositeMineTileFactory::Destroy(const Ref<MineTileView>& tile) {
  MineTileFactory* factory = TryGetMineTileFactory(tile->MineTileConfig());
  if (!factory) return;
  // Taken off the grid before it is pooled, so that a grid destroyed later doesn't take the
  // waiting picture with it.
  tile->Owner()->SetParent(Owner(), KeepWorldPose::No);
  factory->Destroy(tile);
}

// Both the rock and the item must match, by Uid. An item that can lie in two kinds of rock
// therefore needs two entries, one for each. If either config is null, nothing matches.
MineItemFactory* CompositeMineItemFactory::TryGetMineItemFactory(const Ref<MineTileConfig>& tileConfig,
                                                                 const Ref<MineItemConfig>& config) {
  for (MineItemFactory& factory : _mineItemFactories) {
    const auto valid = factory.ValidMineTileConfig();
    const auto made = factory.MineItemConfig();
    if (valid && tileConfig && made && config && valid->Uid() == tileConfig->Uid() && made->Uid() == config->Uid())
      return &factory;
  }
  Log::Error(fmt::format("Cannot find {0} for {1}({2}) selfAlive={3} mifCount={4}!", "MineItemFactory",
                         "MineItemConfig", config ? config->Uid() : std::string("none"), IsAlive(),
                         _mineItemFactories.size()));
  return nullptr;
}

Ref<MineItem> CompositeMineItemFactory::Create(const Ref<MineTileView>& tile, const Ref<MineItemConfig>& config) {
  MineItemFactory* factory = TryGetMineItemFactory(tile->MineTileConfig(), config);
  if (!factory) return nullptr;
  const Ref<MineItem> item = factory->Create(tile);
  item->Owner()->SetParent(tile->ContentTransform(), KeepWorldPose::No);
  return item;
}

// Call this while the item still knows its tile: the rock is half of the lookup key, and without
// it the item is neither moved nor pooled.
void CompositeMineItemFactory::Destroy(const Ref<MineItem>& item) {
  const auto tile = item->MineTile();
  MineItemFactory* factory = TryGetMineItemFactory(tile ? tile->MineTileConfig() : nullptr, item->MineItemConfig());
  if (!factory) return;
  item->Owner()->SetParent(Owner(), KeepWorldPose::No);
  factory->Destroy(item);
}

// The length comes from the duration field, not from the animation. An effect without a skeleton
// waits just as long, so callers can rely on the same timing.
Task<> MineEffect::PlayRoutine() {
  if (_skeletonGraphic) {
    _skeletonGraphic->SetEnabled(true);
    PlayAnimations(_skeletonGraphic->State(), false, {_idleAnimationName});
  }
  co_await Delay(FromSeconds(_duration), Lifetime());
  // Hidden again at the end, so the last frame doesn't stay on screen.
  if (_skeletonGraphic) _skeletonGraphic->SetEnabled(false);
}

Ref<MineEffect> MineEffectFactory::Create(const Model& model) {
  if (!_mineEffectFactory) {
    _mineEffectFactory = MakePooled<Ref<MineEffect>, Model>(
        [](const Model& model) {
          // The copy is made from the model's prefab, not from the factory's own field; the
          // composite's lookup sees to it that the two are the same.
          const auto& [prefab, position, parent] = model;
          const auto effect = Instantiate(prefab, parent);
          effect->Owner()->SetName(prefab->Owner()->Name());
          effect->Owner()->SetPosition(position);
          // Remembered on the copy because the composite's Destroy finds the factory by it.
          effect->SetMineEffectPrefab(prefab);
          return effect;
        },
        [](const Ref<MineEffect>& effect) { effect->Owner()->Destroy(); });
    _mineEffectFactory->OnPop = [](const Ref<MineEffect>& effect, const Model& model) {
      effect->Owner()->SetParent(std::get<2>(model), KeepWorldPose::Yes);
      effect->Owner()->SetPosition(std::get<1>(model));
    };
  }
  return _mineEffectFactory->Create(model);
}

void MineEffectFactory::Destroy(const Ref<MineEffect>& effect) {
  if (_mineEffectFactory) _mineEffectFactory->Destroy(effect);
}

MineEffectFactory* CompositeMineEffectFactory::TryGetMineEffectFactory(const Ref<MineEffect>& prefab) {
  // Matched by reference, so the prefab asked for must be the very one set in the list.
  for (MineEffectFactory& factory : _mineEffectFactories)
    if (prefab && factory.MineEffectPrefab() == prefab) return &factory;
  Log::Error("Cannot find MineEffectFactory!");
  return nullptr;
}

Ref<MineEffect> CompositeMineEffectFactory::Create(const MineEffectFactory::Model& model) {
  MineEffectFactory* factory = TryGetMineEffectFactory(std::get<0>(model));
  if (!factory) return nullptr;
  const Ref<MineEffect> effect = factory->Create(model);
  effect->Owner()->SetParent(std::get<2>(model), KeepWorldPose::No);
  // Set after the change of parent, which does not keep the world pose and could shift the effect.
  effect->Owner()->SetPosition(std::get<1>(model));
  return effect;
}

void CompositeMineEffectFactory::Destroy(const Ref<MineEffect>& effect) {
  MineEffectFactory* factory = TryGetMineEffectFactory(effect->MineEffectPrefab());
  if (!factory) return;
  effect->Owner()->SetParent(Owner(), KeepWorldPose::No);
  factory->Destroy(effect);
}

// Markers stay under one parent for good and are shown and hidden by their active flag. Prefab and
// parent are read when the pool is built, so changing the fields later has no effect on it.
Ref<SceneObject> HighlightFactory::Create(Vector3 worldPosition) {
  if (!_highlightFactory) {
    const Ref<SceneObject> prefab = _highlightPrefab;
    const Weak<SceneObject> parent = _parentTransform;
    _highlightFactory = MakePooled<Ref<SceneObject>, Vector3>(
        [prefab, parent](const Vector3& position) {
          const auto marker = prefab->Instantiate(parent.Lock());
          marker->SetName(prefab->Name());
          marker->SetPosition(position);
          // Switched on explicitly, so a prefab saved as inactive still gives a visible marker.
          marker->SetActive(true);
          return marker;
        },
        [](const Ref<SceneObject>& marker) { marker->Destroy(); });
    _highlightFactory->OnPop = [](const Ref<SceneObject>& marker, const Vector3& position) {
      marker->SetActive(true);
      marker->SetPosition(position);
    };
    _highlightFactory->OnPush = [](const Ref<SceneObject>& marker) { marker->SetActive(false); };
  }
  return _highlightFactory->Create(worldPosition);
}

void HighlightFactory::Destroy(const Ref<SceneObject>& highlight) {
  if (_highlightFactory) _highlightFactory->Destroy(highlight);
}

}  // namespace Tidewell
