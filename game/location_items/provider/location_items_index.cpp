/*
 * Files each item in several lists at once and remembers, under its id, where it was put. Adding
 * gives the item one rising arrival number, which serves as its key in the full list and in those
 * of its uid and kind, while the cells keep plain lists. Removal works from the remembered entry
 * alone. The list queries copy what they find, whereas the count and the first match look through
 * the stored list in place.
 */
#include "game/location_items/provider/location_items_index.h"

#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {
namespace {

// Looks the key up without inserting it, so asking for an unknown one leaves no empty list behind.
// The branch is picked at compile time: arrival lists have Values(), cell lists are vectors
// already.
LocationItemsIndex::Items ListedUnder(const auto& lists, const auto& key) {
  const auto found = lists.find(key);
  if (found == lists.end()) return {};
  if constexpr (requires { found->second.Values(); })
    return found->second.Values();
  else
    return found->second;
}

}  // namespace

void LocationItemsIndex::Add(const Ref<ILocationItem>& item) {
  // The cells are worked out once and kept in the entry. If the record later moves from (2, 3) to
  // (5, 3), removal still clears (2, 3), where the item was listed.
  auto cells = FootprintOf(*item->Config(), item->Model()->AxialPosition(), item->Dimensions());
  const Arrivals::Number arrival = ++_arrivals;
  // An unordered_map does not relocate its elements when it grows, so the entry can keep the
  // addresses of these lists. That holds only while no list is erased, which is why emptied ones
  // stay.
  Arrivals& withUid = _locationItemsByUid[item->Model()->Uid()];
  Arrivals& ofKind = _locationItemsByKind[item->LocationItemKind()];
  _all.Add(arrival, item);
  withUid.Add(arrival, item);
  ofKind.Add(arrival, item);
  for (const Vector2Int cell : cells) _locationItemsListByPosition[cell].push_back(item);
  // With an id already in use this would overwrite the older entry, and its item could no longer
  // be taken out of the other lists.
  _locationItemsByItemId[item->ItemId()] = {item, arrival, &withUid, &ofKind, std::move(cells)};
}

void LocationItemsIndex::Remove(uint32_t itemId) {
  // The extracted node keeps the entry, and with it the item, alive until every list has let go.
  // An unknown id changes nothing.
  const auto node = _locationItemsByItemId.extract(itemId);
  if (!node) return;
  const auto& [item, arrival, withUid, ofKind, cells] = node.mapped();
  _all.Remove(arrival);
  withUid->Remove(arrival);
  ofKind->Remove(arrival);
  for (const Vector2Int cell : cells) std::erase(_locationItemsListByPosition[cell], item);
}

Ref<ILocationItem> LocationItemsIndex::WithId(uint32_t itemId) const {
  const auto found = _locationItemsByItemId.find(itemId);
  return found == _locationItemsByItemId.end() ? nullptr : found->second.Item;
}

LocationItemsIndex::Items LocationItemsIndex::WithUid(const std::string& uid) const {
  return ListedUnder(_locationItemsByUid, uid);
}

uint32_t LocationItemsIndex::CountWithUid(const std::string& uid,
                                          const std::function<bool(const Ref<ILocationItem>&)>& test) const {
  const auto found = _locationItemsByUid.find(uid);
  if (found == _locationItemsByUid.end()) return 0;
  // Without a test the size is the answer, and no item is visited.
  if (!test) return static_cast<uint32_t>(found->second.Size());
  uint32_t count = 0;
  found->second.ForEach([&](const Ref<ILocationItem>& item) {
    if (test(item)) ++count;
  });
  return count;
}

Ref<ILocationItem> LocationItemsIndex::FirstWithUid(const std::string& uid,
                                                    const std::function<bool(const Ref<ILocationItem>&)>& test) const {
  const auto found = _locationItemsByUid.find(uid);
  if (found == _locationItemsByUid.end()) return nullptr;
  const Ref<ILocationItem>* first =
      found->second.FindFirst([&test](const Ref<ILocationItem>& item) { return !test || test(item); });
  return first ? *first : nullptr;
}

LocationItemsIndex::Items LocationItemsIndex::OfKind(const std::string& kind) const {
  return ListedUnder(_locationItemsByKind, kind);
}

LocationItemsIndex::Items LocationItemsIndex::On(Vector2Int cell) const {
  return ListedUnder(_locationItemsListByPosition, cell);
}

}  // namespace Tidewell
