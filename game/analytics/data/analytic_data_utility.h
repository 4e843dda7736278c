#pragma once

#include <string>

#include "base/async/task.h"
#include "game/analytics/trackers/analytics_systems.h"
#include "game/economy/storage/storage_kind.h"
#include "game/profile/state/items_set_container.h"

namespace Tidewell {
class AnalyticsParameters;
class IConsumableConfig;
class ItemConsumableConfig;
}  // namespace Tidewell

// The names under which analytics knows the game's things.
namespace Tidewell::AnalyticDataUtility {

// Of the first storage in the kind; empty when it names none.
Task<std::string> GetStorageName(StorageKind storageKind);

// "[KWA] (quest) subtype=start," for the log, with the identifiers masked.
std::string GetLogText(const std::string& eventId, const AnalyticsParameters& parameters, AnalyticsSystems systems);

// An item's container names its storage; every other field is left at its default.
Task<ItemsSetContainer> LoadItemsEventContainer(const ItemConsumableConfig& config);
Task<ItemsSetContainer> GetItemsEventContainer(const IConsumableConfig& config);

}  // namespace Tidewell::AnalyticDataUtility
