/*
 * Runs the blasts of the underwater map one after another. A blast waits until no completion
 * source is set, collects its items into a record, sets its own source and then has the item
 * commands remove or wear down what was collected. The source is both the sign that a blast runs
 * and what the waiting ones await, while the set of processed items keeps one item from being
 * handled twice at a time.
 */
#include "game/events/underwater/explosions/underwater_items_explosion.h"

#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/events/underwater/map/underwater_location_logic.h"
#include "game/expeditions/explosions/expedition_items_explosion.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/state.h"
#include "game/location_items/states/state_abilities.h"

namespace Tidewell {

UnderwaterItemsExplosionModule::UnderwaterItemsExplosionModule(Ref<Tidewell::Context> context,
                                                               Ref<IUnderwaterLocationLogic>,
                                                               Ref<ILocationItemsProvider> locationItemsProvider)
    : _context(std::move(context)), _locationItemsProvider(std::move(locationItemsProvider)) {}

// Without the provider, collecting returns at once. The source is taken out of the member before
// it is cancelled, so code woken by the cancel finds no running blast.
void UnderwaterItemsExplosionModule::Release() {
  _locationItemsProvider = nullptr;
  if (const auto source = std::exchange(_completionSource, std::nullopt)) source->Cancel();
  _processedLocationItems.clear();
}

void UnderwaterItemsExplosionModule::CollectItemsForExplosion(Vector2Int axialPosition, uint32_t damage,
                                                              const Ref<LocationExplodingItems>& result) {
  if (!result || !_locationItemsProvider) return;
  const auto suitable = [](const Ref<ILocationItem>& item) {
    return item && IsUsable(*item) && HasFlag(item->LogicFlags(), LocationItemLogicFlags::SuitableForDynamite);
  };
  // The damage still unspent is carried from item to item, and a false answer ends the walk. With
  // damage 5 and items that take 2, 2 and 3, the first two are cleared and the third is worn down
  // by the last 1.
  uint32_t left = damage;
  for (const auto& item : _locationItemsProvider->GetOrdererLocationItems(axialPosition, suitable))
    if (!SpendBlastOnResource(item, left, *result)) return;
}

void UnderwaterItemsExplosionModule::Explode(Vector2Int axialPosition, uint32_t damage,
                                             const Ref<ILocationItemModel>&) {
  ExplodeFromPool(axialPosition, damage).Forget();
}

void UnderwaterItemsExplosionModule::Explode(Vector2Int axialPosition, uint32_t damage,
                                             const Ref<LocationExplodingItems>& result,
                                             const Ref<ILocationItemModel>&) {
  if (result) DoExplode(axialPosition, damage, result).Forget();
}

// The record stays with the blast until the blast has ended, also when it had to wait for its turn; only one that
// nothing was collected into goes back to the pool.
Task<> UnderwaterItemsExplosionModule::ExplodeFromPool(Vector2Int axialPosition, uint32_t damage) {
  // The caller forgets this task, so the coroutine itself has to keep the module alive across its
  // awaits.
  const Ref<UnderwaterItemsExplosionModule> held = this;
  Ref<LocationExplodingItems> record;
  if (auto pooled = _recordPool.TryPop()) {
    record = std::move(*pooled);
    // The count moves only when a pop or a push succeeded, which keeps it in step with the pool.
    --_pooledRecords;
  } else {
    record = New<LocationExplodingItems>();
  }
  co_await DoExplode(axialPosition, damage, record);
  if (record->IsEmpty() && _recordPool.TryPush(record)) ++_pooledRecords;
}

Task<> UnderwaterItemsExplosionModule::DoExplode(Vector2Int axialPosition, uint32_t damage,
                                                 Ref<LocationExplodingItems> result) {
  const Ref<UnderwaterItemsExplosionModule> held = this;
  // Each waiting blast wakes when the running one ends; the first to wake runs, the others wait for it in turn.
  while (_completionSource) co_await _completionSource->GetTask();
  // Collected only after the wait, because the blast before may have removed or worn down the same
  // items.
  CollectItemsForExplosion(axialPosition, damage, result);
  if (result->IsEmpty()) co_return;
  const TaskSource<> source;
  // Marks which blast set the source last; it is compared again after the await.
  const uint64_t serial = ++_explosionSerial;
  _completionSource = source;
  co_await SafeAwait(ExplodeProcess(result), Session::Token());
  // A release meanwhile has cancelled this blast's source, and a later blast may have set its own.
  if (_completionSource && _explosionSerial == serial) _completionSource.reset();
  // Comes after the member was cleared: a waiting blast tests the member again when it wakes and
  // must find it empty to run.
  source.Complete();
}

Task<> UnderwaterItemsExplosionModule::ExplodeProcess(Ref<LocationExplodingItems> result) {
  const Ref<UnderwaterItemsExplosionModule> held = this;
  std::vector<Ref<ILocationItem>> remove;
  // The insert succeeds only for an item not yet in the set, so one listed twice, or still being
  // handled, is removed once.
  for (const auto& item : result->ItemsToRemove())
    if (_processedLocationItems.insert(item).second) remove.push_back(item);
  // A local copy, so the reset below leaves the record as collected. An item that is also due for
  // removal is only removed.
  auto change = result->ItemToChangeResource;
  if (change && !_processedLocationItems.insert(change->Item).second) change.reset();

  if (!remove.empty()) co_await RemoveLocationItemCommand{_context, remove, true}.Execute();
  if (change) {
    co_await UpdateLocationItemResourceCommand{change->Item, ToStoredResource(change->Resource)}.Execute();
    _processedLocationItems.erase(change->Item);
  }
  // The marks last until the commands have ended; after a release has emptied the set, erasing
  // finds nothing and does no harm.
  for (const auto& item : remove) _processedLocationItems.erase(item);
}

}  // namespace Tidewell
