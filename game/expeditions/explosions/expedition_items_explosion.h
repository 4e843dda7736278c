#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

#include "game/expeditions/expedition_logic.h"
#include "game/location/tiles/tiled_location_logic.h"

namespace Tidewell {

class Context;
class ILocationItem;
class ILocationItemsHighlightModule;

// What one blast takes: the items it pays for in full, those it sets off, and at most one that it wears down.
class LocationExplodingItems final : public virtual Object {
public:
  using Items = std::vector<Ref<ILocationItem>>;
  struct ResourceChange {
    Ref<ILocationItem> Item;
    uint32_t Resource = 0;
  };

  Items& ItemsToRemove() { return _itemsToRemove; }
  Items& ItemsToExplode() { return _itemsToExplode; }
  std::optional<ResourceChange> ItemToChangeResource;

  bool IsEmpty() const { return _itemsToRemove.empty() && _itemsToExplode.empty() && !ItemToChangeResource; }
  void AddToRemove(Ref<ILocationItem> item) { _itemsToRemove.push_back(std::move(item)); }
  void AddToExplode(Ref<ILocationItem> item) { _itemsToExplode.push_back(std::move(item)); }
  // To remove, to set off, then the one worn down.
  Items GetAllItems() const;
  // Empties it for the next collection; its lists keep their room.
  void Dispose();

private:
  Items _itemsToRemove;
  Items _itemsToExplode;
};

// The items of an expedition map that a blast of `damage` at a cell reaches, nearest first, from the items in the
// provider's order.
void CollectExpeditionItemsForExplosion(const std::vector<Ref<ILocationItem>>& items, Vector2Int axialPosition,
                                        uint32_t damage, LocationExplodingItems& result);

// Lets an item that a blast reaches, with `left` of its damage still to give, bear what it can: one that waits for its
// quests takes nothing, one with more resource than is left keeps the rest, any other goes. Whether the blast is spent.
bool BearBlast(const Ref<ILocationItem>& item, uint32_t& left, LocationExplodingItems& result);

// Carries out the blasts of an expedition map. An item that one blast holds is left alone by the others.
class ExpeditionItemsExplosionModule final : public ILocationItemsExplosionModule {
public:
  ExpeditionItemsExplosionModule(Ref<Tidewell::Context> context, Ref<IExpeditionLogic> expeditionProvider,
                                 Ref<ILocationItemsHighlightModule> highlightModule);

  Task<> Initialize() override { return {}; }
  void Release() override;

  void Explode(Vector2Int axialPosition, uint32_t damage, const Ref<ILocationItemModel>& itemModel) override;
  void Explode(Vector2Int axialPosition, uint32_t damage, const Ref<LocationExplodingItems>& result,
               const Ref<ILocationItemModel>& itemModel) override;
  void CollectItemsForExplosion(Vector2Int axialPosition, uint32_t damage,
                                const Ref<LocationExplodingItems>& result) override;

  // Items that a blast under way holds.
  bool IsInFlight(const Ref<ILocationItem>& item) const { return _processedLocationItems.contains(item); }

private:
  Task<> ExplodeProcess(std::vector<Ref<ILocationItem>> remove, std::vector<Ref<ILocationItem>> explode,
                        std::optional<LocationExplodingItems::ResourceChange> change,
                        Ref<ILocationItemModel> itemModel);

  Ref<Tidewell::Context> _context;
  Ref<IExpeditionLogic> _expeditionProvider;
  Ref<ILocationItemsHighlightModule> _highlightModule;
  std::unordered_set<Ref<ILocationItem>> _processedLocationItems;
  Ref<LocationExplodingItems> _scratch = New<LocationExplodingItems>();
};

}  // namespace Tidewell
