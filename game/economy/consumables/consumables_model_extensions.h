#pragma once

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

// The locations whose counts that list holds, in its order: read one good's count from each without listing the rest.
std::vector<std::string> CurrentLocationUids();

}  // namespace ConsumablesModelExtensions

}  // namespace Tidewell
