/*
 * Keeps the books for placing stored town items: how many of a limited uid may still come, and
 * which uids stand on a cell. IsRequiredSkip tests an item and, if it passes, books its cells and
 * takes one from its count; Release gives back both, and Recount derives the counts anew from the
 * live items. Uids that the shop does not list are not counted and may share cells.
 */
#include "game/location_items/provider/town_creation_limits.h"

#include <algorithm>

#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/provider/location_items_utility.h"

namespace Tidewell {

bool TownCreationLimits::IsRequiredSkip(const BaseLocationItemConfig& config, Vector2Int axialPosition) {
  const std::string& uid = config.Uid();
  if (config.UniqueItem() && !TryAllowUniqueItemCreation(uid)) return true;

  if (!_locationItemsQuantities.contains(uid))
    if (const auto left = CountLeft(uid, 0)) _locationItemsQuantities[uid] = *left;
  const auto quantity = _locationItemsQuantities.find(uid);
  const bool isCounted = quantity != _locationItemsQuantities.end();
  // The count is tested before TryOccupy, which books cells as it succeeds. With a limit of 2, the
  // third arrival finds 0 and is skipped.
  if ((isCounted && quantity->second == 0) || !TryOccupy(config, axialPosition, !isCounted)) return true;
  if (isCounted) --quantity->second;
  return false;
}

void TownCreationLimits::Release(const std::string& uid) {
  // No position is passed in, so the whole map is walked. Emptied entries stay in it, which is why
  // TryOccupy also asks IsEmpty.
  if (const auto number = _uidNumbers.find(uid); number != _uidNumbers.end())
    for (auto cell = _locationItemsPositions.begin(); cell != _locationItemsPositions.end(); ++cell)
      cell.value().Remove(number->second);
  if (const auto quantity = _locationItemsQuantities.find(uid); quantity != _locationItemsQuantities.end())
    ++quantity->second;
}

void TownCreationLimits::Recount(const std::function<int(const std::string&)>& liveCountOf) {
  // With a limit of 5 and 3 live, 2 are left. A uid that the shop no longer lists keeps its former
  // count.
  for (auto& [uid, left] : _locationItemsQuantities) left = CountLeft(uid, liveCountOf(uid)).value_or(left);
}

std::optional<int> TownCreationLimits::CountLeft(const std::string& uid, int taken) const {
  constexpr int Unlimited = 65535;
  return _shop->GetQuantityLimit(uid).transform([&](int limit) { return limit < 1 ? Unlimited : limit - taken; });
}

// An item that is turned away takes no cell, which would keep others from ground that looks free.
bool TownCreationLimits::TryOccupy(const BaseLocationItemConfig& config, Vector2Int axialPosition, bool mayShare) {
  constexpr char STONE_PIER_UID[] = "stone_pier";
  FootprintOf(config, axialPosition, config.Dimensions(), _footprint);
  // The whole footprint is checked before a cell is booked. Cells that hold a stone pier stay open
  // to counted items.
  if (!mayShare) {
    const uint32_t stonePier = NumberOf(STONE_PIER_UID);
    for (const Vector2Int cell : _footprint)
      if (const auto found = _locationItemsPositions.find(cell); found != _locationItemsPositions.end())
        if (!found->second.IsEmpty() && !found->second.Contains(stonePier)) return false;
  }
  const uint32_t uid = NumberOf(config.Uid());
  for (const Vector2Int cell : _footprint) _locationItemsPositions[cell].Add(uid);
  return true;
}

uint32_t TownCreationLimits::NumberOf(const std::string& uid) {
  if (const auto found = _uidNumbers.find(uid); found != _uidNumbers.end()) return found->second;
  // Entries are not erased, so the size is the next unused number: 0, 1, 2.
  return _uidNumbers.emplace(uid, static_cast<uint32_t>(_uidNumbers.size())).first->second;
}

bool TownCreationLimits::Occupants::Contains(uint32_t uid) const {
  return First == uid || std::ranges::find(Others, uid) != Others.end();
}

void TownCreationLimits::Occupants::Add(uint32_t uid) {
  if (IsEmpty())
    First = uid;
  else if (!Contains(uid))
    Others.push_back(uid);
}

void TownCreationLimits::Occupants::Remove(uint32_t uid) {
  if (First == uid) {
    // IsEmpty looks at First alone, so a remaining uid must move up: 7 with {9, 4} becomes 9 with
    // {4}.
    First = Others.empty() ? None : Others.front();
    if (!Others.empty()) Others.erase(Others.begin());
  } else {
    std::erase(Others, uid);
  }
}

}  // namespace Tidewell
