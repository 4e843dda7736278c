/*
 * Turns the game's storages and events into the text that analytics and its log use. Storage names
 * come from a loaded config, so whatever needs one is a task, while the log's line is made at once
 * from the parameters given.
 */
#include "game/analytics/data/analytic_data_utility.h"

#include "game/analytics/events/analytics_event_container.h"
#include "game/core/global/global.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/configs/kind_config.h"
#include "game/network/transport/log_masking.h"

namespace Tidewell {

Task<std::string> AnalyticDataUtility::GetStorageName(StorageKind storageKind) {
  const auto kinds = co_await Global::Config::Kind::LoadStorageKindConfig();
  // A storage's place in the config is its bit, so reordering the config renames storages. The
  // lowest bit set wins: a kind of 10, bits 1 and 3, gives the name at index 1. The limit of 32
  // keeps the shift within an int.
  for (size_t bit = 0; bit < std::min<size_t>(kinds->StorageKinds().size(), 32); ++bit)
    if (storageKind.Contains(1 << bit)) co_return kinds->StorageKinds()[bit];
  co_return "";
}

std::string AnalyticDataUtility::GetLogText(const std::string& eventId, const AnalyticsParameters& parameters,
                                            AnalyticsSystems systems) {
  // Each entry ends with a comma, the last too; with no parameters only the head remains.
  std::string text = "[" + EnumName(systems) + "] (" + eventId + ") ";
  for (const auto& [key, value] : parameters.Entries())
    text += key + "=" + LogMasking::MaskIdentifier(key, AnalyticsValueText::Of(value)) + ",";
  return text;
}

namespace {

Task<ItemsSetContainer> ContainerOfStorage(StorageKind storageKind) {
  co_return ItemsSetContainer{.Storage = co_await AnalyticDataUtility::GetStorageName(storageKind)};
}

Task<ItemsSetContainer> EmptyContainer() { co_return ItemsSetContainer{}; }

}  // namespace

Task<ItemsSetContainer> AnalyticDataUtility::LoadItemsEventContainer(const ItemConsumableConfig& config) {
  // Not a coroutine: the kind is read before the task is returned, so the config need not outlive
  // the wait.
  return ContainerOfStorage(config.GetStorageKind());
}

Task<ItemsSetContainer> AnalyticDataUtility::GetItemsEventContainer(const IConsumableConfig&) {
  return EmptyContainer();
}

}  // namespace Tidewell
