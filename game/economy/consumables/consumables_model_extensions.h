#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/profile/player/consumable_count.h"

namespace Tidewell {

class IConsumablesModel;

// Reads counts as the player sees them: the town's goods are at hand everywhere.
namespace ConsumablesModelExtensions {

// The location that the session works on.
std::string CurrentLocationUid();

// From that location, or the current one; from the town when it has no entry.
std::optional<int> TryGetConsumableCount(const IConsumablesModel& model, const std::string& consumableUid,
                                         const std::string& locationUid = {});

// The current location's, then the town's. A uid that both hold comes twice.
ConsumableCounts GetConsumables(const IConsumablesModel& model);

// The same, but with the town's only where the environment asks for them.
ConsumableCounts GetCurrentLocationConsumables(const IConsumablesModel& model);

// One location or two: where the player is, and the town.
class LocationUids {
public:
  void Add(std::string uid) { _uids.at(_count++) = std::move(uid); }
  const std::string& Front() const { return _uids.front(); }
  const std::string* begin() const { return _uids.data(); }
  const std::string* end() const { return _uids.data() + _count; }

private:
  std::array<std::string, 2> _uids;
  size_t _count = 0;
};

// The locations whose counts that list holds, in its order: read one good's count from each without listing the rest.
// Quests' goods counts ask for them at every raise, and they are held in place.
LocationUids CurrentLocationUids();

}  // namespace ConsumablesModelExtensions

}  // namespace Tidewell
