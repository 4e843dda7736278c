#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "base/async/task_source.h"
#include "game/core/pools/simple_pool.h"
#include "game/location/tiles/tiled_location_logic.h"

namespace Tidewell {

class Context;
class ILocationItem;
class ILocationItemsProvider;
class IUnderwaterLocationLogic;

// The blasts of the underwater map. A blast spends its damage on the nearest items that bombs may clear: it removes
// them whole while the damage lasts and wears down the first one that the rest cannot clear. One blast runs at a
// time; the others wait for their turn and collect afresh when it comes.
class UnderwaterItemsExplosionModule final : public ILocationItemsExplosionModule {
public:
  UnderwaterItemsExplosionModule(Ref<Tidewell::Context> context, Ref<IUnderwaterLocationLogic> logic,
                                 Ref<ILocationItemsProvider> locationItemsProvider);

  Task<> Initialize() override { return {}; }
  // Blasts waiting for their turn end, cancelled.
  void Release() override;

  // The item model of the bomb plays no part on this map.
  void Explode(Vector2Int axialPosition, uint32_t damage, const Ref<ILocationItemModel>& itemModel) override;
  // When no blast runs, `result` holds what this one takes as the call returns; else when its turn comes.
  void Explode(Vector2Int axialPosition, uint32_t damage, const Ref<LocationExplodingItems>& result,
               const Ref<ILocationItemModel>& itemModel) override;
  // What a blast there would take; changes nothing.
  void CollectItemsForExplosion(Vector2Int axialPosition, uint32_t damage,
                                const Ref<LocationExplodingItems>& result) override;

  bool IsExploding() const { return _completionSource.has_value(); }
  // Records waiting in the pool for the next blast.
  size_t PooledRecords() const { return _pooledRecords; }

private:
  Task<> ExplodeFromPool(Vector2Int axialPosition, uint32_t damage);
  Task<> DoExplode(Vector2Int axialPosition, uint32_t damage, Ref<LocationExplodingItems> result);
  Task<> ExplodeProcess(Ref<LocationExplodingItems> result);

  Ref<Tidewell::Context> _context;
  Ref<ILocationItemsProvider> _locationItemsProvider;
  std::unordered_set<Ref<ILocationItem>> _processedLocationItems;
  std::optional<TaskSource<>> _completionSource;
  uint64_t _explosionSerial = 0;
  SimplePool<Ref<LocationExplodingItems>> _recordPool;
  size_t _pooledRecords = 0;
};

}  // namespace Tidewell
