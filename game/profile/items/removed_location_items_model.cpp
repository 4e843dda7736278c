/*
 * Keeps the ids of removed items directly in the state, reading the list anew on each call.
 */
#include "game/profile/items/removed_location_items_model.h"

#include <algorithm>

#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"

namespace Tidewell {

std::vector<uint32_t> RemovedLocationItemsModel::ItemIds() const {
  return Pipe()->Read<std::vector<uint32_t>>(ModelPath());
}

void RemovedLocationItemsModel::Add(uint32_t itemId) {
  std::vector<uint32_t> ids = ItemIds();
  // A known id causes no write: adding 5 to [3, 5] changes nothing, and adding 7 stores [3, 5, 7].
  if (std::ranges::find(ids, itemId) != ids.end()) return;
  ids.push_back(itemId);
  Pipe()->Write(ModelPath(), ids);
}

void RemovedLocationItemsModel::Clear() {
  if (_locationUid == Global::TOWN_LOCATION_UID)
    return Log::Error("[RemovedLocationItemsModel] Attempting to clearing town removed items.");
  Pipe()->Remove(ModelPath());
}

}  // namespace Tidewell
