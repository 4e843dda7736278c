/*
 * Turns the use of a search tool into a selection on the map. If the search config has a node for
 * the consumable, that node either runs its own action or describes items, of which the best is
 * selected by id. Without a node, the consumable and the position are passed on to the selection
 * command. The selection is started but not awaited.
 */
#include "game/economy/consumables/lens/find_location_item_with_tool_command.h"

#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/lens/tool_search_config.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/location_items/states/base_state.h"
#include "game/services/content/commands/load_commands.h"

namespace Tidewell {
namespace {

// The most visible; among equals the nearest.
Ref<ILocationItem> FindBestItem(const ISearchLocationItemInfo& info, Vector2Int from) {
  const auto configs = info.LocationItemsConfigs();
  const auto states = info.LocationItemsStates();
  const auto matches = [&](const Ref<ILocationItem>& item) {
    // Null configs in the list are passed over. An empty list of states accepts an item in
    // whatever state it is; otherwise an item without an active state is refused.
    return std::ranges::any_of(configs, [&](const auto& config) { return config && config->Uid() == item->Uid(); }) &&
           (states.empty() || (item->ActiveState() && Contains(states, item->ActiveState()->StateId())));
  };
  // The ordering by distance settles ties, as long as GetWithMax keeps the first of equals: alphas
  // of 0.5, 1 and 1 pick the second item.
  const LocationItems items = LocationItemsUtility::Provider()->GetOrdererLocationItems(from, matches);
  if (items.empty()) return nullptr;
  return GetWithMax(items, [](const Ref<ILocationItem>& item) { return item->VisibleAlpha(); });
}

}  // namespace

// The command is taken by value, so the coroutine owns its copy and may outlive a temporary it was
// called on.
Task<> FindLocationItemWithToolCommand::Execute(this FindLocationItemWithToolCommand self) {
  const auto config = co_await TryLoadAssetCommand<IToolSearchConfig>().Execute();
  if (!config) co_return Log::Error("Couldn't find config: $IToolSearchConfig");

  SelectLocationItemCommand select{.ShowPointer = true, .Select = true};
  if (const auto node = co_await config->TryGetToolSearchInfo(self.Consumable)) {
    if (node->TryRunAction()) co_return;
    const auto info = node->TryGetLocationItemInfo();
    const auto item = info ? FindBestItem(*info, self.AxialPosition) : nullptr;
    // A node that finds no item ends the search with nothing selected; it does not fall back to
    // the selection by consumable below.
    if (!item) co_return;
    select.ItemId = item->ItemId();
  } else {
    select.Consumable = self.Consumable;
    select.AxialPosition = self.AxialPosition;
  }
  select.Execute().Forget();
}

}  // namespace Tidewell
