#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/math/vector.h"
#include "base/object/object.h"

namespace Tidewell {

class ILocationItem;

// The live items by id, uid, kind and cell; every list is in the order of arrival.
class LocationItemsIndex {
public:
  using Items = std::vector<Ref<ILocationItem>>;

  // Its id must be free.
  void Add(const Ref<ILocationItem>& item);

  // From wherever it was added, whatever its record says by now.
  void Remove(uint32_t itemId);

  const Items& All() const { return _all; }
  Ref<ILocationItem> WithId(uint32_t itemId) const;
  Items WithUid(const std::string& uid) const;
  // Of those with the uid, how many pass the test (all without one).
  uint32_t CountWithUid(const std::string& uid, const std::function<bool(const Ref<ILocationItem>&)>& test) const;
  Items OfKind(const std::string& kind) const;
  Items On(Vector2Int cell) const;

private:
  struct Entry {
    Ref<ILocationItem> Item;
    std::vector<Vector2Int> Cells;
  };

  Items _all;
  std::unordered_map<uint32_t, Entry> _locationItemsByItemId;
  std::unordered_map<std::string, Items> _locationItemsByUid;
  std::unordered_map<std::string, Items> _locationItemsByKind;
  std::unordered_map<Vector2Int, Items, CellHash> _locationItemsListByPosition;
};

}  // namespace Tidewell
