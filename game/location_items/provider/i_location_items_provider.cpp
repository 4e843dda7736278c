/*
 * Builds the wider queries of the interface out of the few lookups that an implementation
 * supplies. Nothing is cached here, so each call sees the items as they are at that moment.
 */
#include "game/location_items/provider/i_location_items_provider.h"

#include "base/text/format.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/location/grid/location_grid.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

Ref<ILocationItem> ILocationItemsProvider::GetLocationItem(uint32_t itemId) const {
  Ref<ILocationItem> item = TryGetLocationItem(itemId);
  // The error does not stop the caller, who still gets null and has to check for it.
  if (!item) Log::Error(Format("{0} by itemId {1} not found", "LocationItem", itemId));
  return item;
}

LocationItems ILocationItemsProvider::GetLocationItems(const ItemTest& test) const {
  return test ? Where(GetLocationItems(), test) : GetLocationItems();
}

LocationItems ILocationItemsProvider::GetLocationItems(const std::string& uid) const {
  if (uid.empty()) Log::Error("[BaseLocationItemsProvider] Failed to get Location Items by uid. Uid is null or empty.");
  return uid.empty() ? LocationItems{} : TryGetLocationItems(uid);
}

LocationItems ILocationItemsProvider::GetLocationItemsByPositions(std::span<const Vector2Int> axialPositions) const {
  LocationItems items;
  for (const Vector2Int cell : axialPositions) AddRange(items, GetLocationItemsByPosition(cell));
  // An item is listed under each cell it covers, so one of two cells by one, asked for over both,
  // is gathered twice and must be cut back to one.
  return RemoveDuplicates(items);
}

LocationItems ILocationItemsProvider::GetOrdererLocationItems(Vector2Int axialPosition, const ItemTest& test) const {
  LocationItems items = GetLocationItems(test);
  // The distance runs to the cell in the item's record, not to the middle of its footprint: from
  // (0, 0), an item at (3, 4) scores 25 and comes before one at (0, 6) with 36.
  Sort(items, [&](const auto& item) { return LocationItemsUtility::DistancePower2(*item->Model(), axialPosition); });
  return items;
}

bool ILocationItemsProvider::HasIntersection(uint32_t itemId) const {
  const Ref<ILocationItem> item = TryGetLocationItem(itemId);
  if (!item) return false;
  const LocationItems there =
      GetLocationItemsByPositions(FootprintCells(item->Model()->AxialPosition(), item->Dimensions()));
  // The item is normally listed under its own cells too, so it has to be left out by reference.
  return std::ranges::any_of(there, [&](const Ref<ILocationItem>& other) { return other != item; });
}

}  // namespace Tidewell
