#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/containers/ordered_map.h"
#include "base/math/vector.h"
#include "base/object/object.h"

namespace Tidewell {

class BaseLocationItemConfig;

// A module of the items provider that says how many of an item the town may hold: the shop.
class IItemQuantityLimits : public virtual Object {
public:
  // At the player's present level, overrides included. Nothing for an item that is not sold; below 1 for no limit.
  virtual std::optional<int> GetQuantityLimit(const std::string& uid) const = 0;
};

// Decides which stored items of the town are not shown: a second unique one, one more than the shop allows, and one
// from the shop on a cell that is taken.
class TownCreationLimits {
public:
  explicit TownCreationLimits(Ref<IItemQuantityLimits> shop) : _shop(std::move(shop)) {}

  // Books the item when it is not to be skipped.
  bool IsRequiredSkip(const BaseLocationItemConfig& config, Vector2Int axialPosition);

  // The item has left its cells, by a move too.
  void Release(const std::string& uid);

  // The item is gone, so a unique one may come again.
  void OnRemoved(const std::string& uid) { _uniqueItemUids.erase(uid); }

  // After a level-up.
  void Recount(const std::function<int(const std::string& uid)>& liveCountOf);

private:
  bool TryAllowUniqueItemCreation(const std::string& uid) { return _uniqueItemUids.insert(uid).second; }
  std::optional<int> CountLeft(const std::string& uid, int taken) const;
  bool TryOccupy(const BaseLocationItemConfig& config, Vector2Int axialPosition, bool mayShare);
  uint32_t NumberOf(const std::string& uid);

  // The uids that stand on a cell, by their numbers, each once. Most cells hold one.
  struct Occupants {
    static constexpr uint32_t None = UINT32_MAX;

    bool IsEmpty() const { return First == None; }
    bool Contains(uint32_t uid) const;
    void Add(uint32_t uid);
    void Remove(uint32_t uid);

    uint32_t First = None;
    std::vector<uint32_t> Others;
  };

  Ref<IItemQuantityLimits> _shop;
  std::map<std::string, int> _locationItemsQuantities;  // How many more may come; only 0 blocks.
  std::unordered_map<std::string, uint32_t> _uidNumbers;
  OrderedMap<Vector2Int, Occupants, CellHash> _locationItemsPositions;
  std::vector<Vector2Int> _footprint;  // Room for one item's cells, kept between items.
  std::set<std::string> _uniqueItemUids;
};

}  // namespace Tidewell
