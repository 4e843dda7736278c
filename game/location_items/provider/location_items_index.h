#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/containers/arrival_list.h"
#include "base/containers/ordered_map.h"
#include "base/math/vector.h"
#include "base/object/object.h"

namespace Tidewell {

class ILocationItem;

// The live items by id, uid, kind and cell; every list is in the order of arrival, and an item leaves its lists without
// moving the others.
class LocationItemsIndex {
public:
  using Items = std::vector<Ref<ILocationItem>>;

  LocationItemsIndex() = default;
  // Its entries point into its own lists, which a move takes along and a copy would not.
  LocationItemsIndex(const LocationItemsIndex&) = delete;
  LocationItemsIndex& operator=(const LocationItemsIndex&) = delete;
  LocationItemsIndex(LocationItemsIndex&&) = default;
  LocationItemsIndex& operator=(LocationItemsIndex&&) = default;

  // Its id must be free.
  void Add(const Ref<ILocationItem>& item);

  // From wherever it was added, whatever its record says by now.
  void Remove(uint32_t itemId);

  Items All() const { return _all.Values(); }
  Ref<ILocationItem> WithId(uint32_t itemId) const;
  Items WithUid(const std::string& uid) const;
  // Of those with the uid, how many pass the test (all without one).
  uint32_t CountWithUid(const std::string& uid, const std::function<bool(const Ref<ILocationItem>&)>& test) const;
  // The first to arrive of those with the uid that passes the test (of them all without one), or null.
  Ref<ILocationItem> FirstWithUid(const std::string& uid,
                                  const std::function<bool(const Ref<ILocationItem>&)>& test) const;
  Items OfKind(const std::string& kind) const;
  Items On(Vector2Int cell) const;

private:
  using Arrivals = ArrivalList<Ref<ILocationItem>>;

  // The lists it was added to: a list under a uid or a kind stays where it is for as long as the index.
  struct Entry {
    Ref<ILocationItem> Item;
    Arrivals::Number Arrival;
    Arrivals* WithUid;
    Arrivals* OfKind;
    std::vector<Vector2Int> Cells;
  };

  Arrivals::Number _arrivals = 0;
  Arrivals _all;
  std::unordered_map<uint32_t, Entry> _locationItemsByItemId;
  std::unordered_map<std::string, Arrivals> _locationItemsByUid;
  std::unordered_map<std::string, Arrivals> _locationItemsByKind;
  // A cell holds few items, so a plain list serves; the cells lie in one table, with no memory of their own.
  OrderedMap<Vector2Int, Items, CellHash> _locationItemsListByPosition;
};

}  // namespace Tidewell
