/*
 * Works out what a blast takes and carries it out. The collecting function walks the usable items
 * from the nearest outwards and spends the damage on them, while BearBlast settles those that are
 * not explosive. The module gets that collection through the map's logic, leaves out items held by
 * another blast, and runs the rest as a task: removals first, then explosions, then the one
 * worn-down item. All blasts under way share _processedLocationItems, which an item must leave
 * before a later blast can take it.
 */
#include "game/expeditions/explosions/expedition_items_explosion.h"

#include <algorithm>

#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/selection/location_items_highlight_module.h"
#include "game/location_items/states/state.h"
#include "game/location_items/states/state_abilities.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

LocationExplodingItems::Items LocationExplodingItems::GetAllItems() const {
  Items all = _itemsToRemove;
  all.insert(all.end(), _itemsToExplode.begin(), _itemsToExplode.end());
  if (ItemToChangeResource) all.push_back(ItemToChangeResource->Item);
  return all;
}

// Also lets go of the items, so that a collection kept for reuse does not keep them alive.
void LocationExplodingItems::Dispose() {
  _itemsToRemove.clear();
  _itemsToExplode.clear();
  ItemToChangeResource.reset();
}

// With a damage of 10 and resources of 4, 5 and 3, nearest first, the first two items go, leaving
// 6 and then 1, and the third is worn down from 3 to 2.
void CollectExpeditionItemsForExplosion(const std::vector<Ref<ILocationItem>>& items, Vector2Int axialPosition,
                                        uint32_t damage, LocationExplodingItems& result) {
  struct Candidate {
    // Squared, which sorts like the true distance without a root. Offsets (3, 4) and (5, 0) both
    // give 25, and Order then decides.
    int64_t Distance;
    size_t Order;
    const Ref<ILocationItem>* Item;
    bool operator<(const Candidate& other) const {
      return Distance != other.Distance ? Distance < other.Distance : Order < other.Order;
    }
  };
  // Kept between calls for its room. The entries point into `items`, so they hold only during this
  // call.
  thread_local std::vector<Candidate> candidates;
  candidates.clear();
  for (const auto& item : items) {
    if (!item || !IsUsable(*item)) continue;
    if (!HasFlag(item->LogicFlags(), LocationItemLogicFlags::SuitableForDynamite)) continue;
    const Vector2Int cell = item->Model()->AxialPosition();
    const int64_t dx = cell.X - axialPosition.X;
    const int64_t dy = cell.Y - axialPosition.Y;
    candidates.push_back({dx * dx + dy * dy, candidates.size(), &item});
  }
  std::sort(candidates.begin(), candidates.end());

  uint32_t left = damage;
  for (const Candidate& candidate : candidates) {
    const Ref<ILocationItem>& item = *candidate.Item;
    const Ref<IState> state = item->ActiveState();
    if (const auto explosive = As<ISuitableForDynamite>(state)) {
      uint32_t requirement = 0;
      // An explosive that cannot go off costs nothing and does not stop the blast: with 3 left,
      // one that needs 5 is passed over, and a farther one that needs 2 still goes off.
      if (!explosive->IsReadyToExplode() || !explosive->TryGetExplosionEnergyRequirement(requirement) ||
          requirement > left)
        continue;
      result.AddToExplode(item);
      left -= requirement;
      if (left == 0) return;
      continue;
    }
    if (BearBlast(item, left, result)) return;
  }
}

bool BearBlast(const Ref<ILocationItem>& item, uint32_t& left, LocationExplodingItems& result) {
  if (const Ref<IState> state = item->ActiveState(); state && state->TypeName() == "RequireQuestsStateDecorator")
    return false;
  const uint32_t resource = GetResource(*item->Model());
  // An item whose resource equals what is left is removed, not kept at 0. `left` is not lowered in
  // this branch, as returning true ends the walk.
  if (left < resource) {
    result.ItemToChangeResource = LocationExplodingItems::ResourceChange{item, resource - left};
    return true;
  }
  result.AddToRemove(item);
  left -= resource;
  return left == 0;
}

ExpeditionItemsExplosionModule::ExpeditionItemsExplosionModule(Ref<Tidewell::Context> context,
                                                               Ref<IExpeditionLogic> expeditionProvider,
                                                               Ref<ILocationItemsHighlightModule> highlightModule)
    : _context(std::move(context)),
      _expeditionProvider(std::move(expeditionProvider)),
      _highlightModule(std::move(highlightModule)) {}

// The logic and this module hold each other, and dropping the logic here breaks that circle. Later
// blasts then collect nothing and end early.
void ExpeditionItemsExplosionModule::Release() {
  _expeditionProvider = nullptr;
  _highlightModule = nullptr;
  _processedLocationItems.clear();
}

void ExpeditionItemsExplosionModule::CollectItemsForExplosion(Vector2Int axialPosition, uint32_t damage,
                                                              const Ref<LocationExplodingItems>& result) {
  if (_expeditionProvider) _expeditionProvider->CollectItemsForExplosion(axialPosition, damage, result);
}

void ExpeditionItemsExplosionModule::Explode(Vector2Int axialPosition, uint32_t damage,
                                             const Ref<ILocationItemModel>& itemModel) {
  // The spare collection is taken out while in use, so a nested call finds null and makes its own.
  // It can be emptied right after the call, because ExplodeProcess works on copies.
  const Ref<LocationExplodingItems> result = std::exchange(_scratch, nullptr);
  const Ref<LocationExplodingItems> used = result ? result : New<LocationExplodingItems>();
  Explode(axialPosition, damage, used, itemModel);
  used->Dispose();
  _scratch = used;
}

void ExpeditionItemsExplosionModule::Explode(Vector2Int axialPosition, uint32_t damage,
                                             const Ref<LocationExplodingItems>& result,
                                             const Ref<ILocationItemModel>& itemModel) {
  CollectItemsForExplosion(axialPosition, damage, result);
  if (result->IsEmpty()) return;
  // Covers the first two lists only; the worn-down item is checked in ExplodeProcess.
  const auto free = [this](const std::vector<Ref<ILocationItem>>& items) {
    std::vector<Ref<ILocationItem>> left;
    for (const auto& item : items)
      if (!_processedLocationItems.contains(item)) left.push_back(item);
    return left;
  };
  SafeAwait(ExplodeProcess(free(result->ItemsToRemove()), free(result->ItemsToExplode()), result->ItemToChangeResource,
                           itemModel),
            Session::Token())
      .Forget();
}

Task<> ExpeditionItemsExplosionModule::ExplodeProcess(std::vector<Ref<ILocationItem>> remove,
                                                      std::vector<Ref<ILocationItem>> explode,
                                                      std::optional<LocationExplodingItems::ResourceChange> change,
                                                      Ref<ILocationItemModel> itemModel) {
  // Keeps the module alive across the awaits below.
  const Ref<ExpeditionItemsExplosionModule> held = this;
  for (const auto& item : remove) _processedLocationItems.insert(item);
  for (const auto& item : explode) _processedLocationItems.insert(item);
  // A failed insert means that another blast holds the item. Dropping the change also keeps the
  // erase below from ending that blast's hold.
  if (change && !_processedLocationItems.insert(change->Item).second) change.reset();

  if (itemModel && _highlightModule) _highlightModule->Hide(itemModel.Get());
  if (!remove.empty()) co_await RemoveLocationItemCommand{_context, remove, true}.Execute();
  for (const auto& item : explode) {
    // Read only now, since the removal above was awaited and the item may have lost its state
    // meanwhile.
    const Ref<IState> state = item->ActiveState();
    if (!state) continue;
    Cast<ISuitableForDynamite>(state)->Explode();
  }
  if (change) {
    co_await UpdateLocationItemResourceCommand{change->Item, ToStoredResource(change->Resource)}.Execute();
    _processedLocationItems.erase(change->Item);
  }
  // If Release has emptied the set meanwhile, these erases do nothing.
  for (const auto& item : remove) _processedLocationItems.erase(item);
  for (const auto& item : explode) _processedLocationItems.erase(item);
}

}  // namespace Tidewell
