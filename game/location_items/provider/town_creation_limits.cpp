#include "game/location_items/provider/town_creation_limits.h"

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
  if ((isCounted && quantity->second == 0) || !TryOccupy(config, axialPosition, !isCounted)) return true;
  if (isCounted) --quantity->second;
  return false;
}

void TownCreationLimits::Release(const std::string& uid) {
  for (auto& [cell, uids] : _locationItemsPositions) uids.erase(uid);
  if (const auto quantity = _locationItemsQuantities.find(uid); quantity != _locationItemsQuantities.end())
    ++quantity->second;
}

void TownCreationLimits::Recount(const std::function<int(const std::string&)>& liveCountOf) {
  for (auto& [uid, left] : _locationItemsQuantities) left = CountLeft(uid, liveCountOf(uid)).value_or(left);
}

std::optional<int> TownCreationLimits::CountLeft(const std::string& uid, int taken) const {
  constexpr int Unlimited = 65535;
  return _shop->GetQuantityLimit(uid).transform([&](int limit) { return limit < 1 ? Unlimited : limit - taken; });
}

// An item that is turned away takes no cell, which would keep others from ground that looks free.
bool TownCreationLimits::TryOccupy(const BaseLocationItemConfig& config, Vector2Int axialPosition, bool mayShare) {
  constexpr char STONE_PIER_UID[] = "stone_pier";
  const std::vector<Vector2Int> cells = FootprintOf(config, axialPosition, config.Dimensions());
  for (const Vector2Int cell : cells) {
    const auto& uids = _locationItemsPositions[cell];
    if (!mayShare && !uids.empty() && !uids.contains(STONE_PIER_UID)) return false;
  }
  for (const Vector2Int cell : cells) _locationItemsPositions[cell].insert(config.Uid());
  return true;
}

}  // namespace Tidewell
