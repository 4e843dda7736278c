/*
 * Puts items into the town, either as content that counts from the next start or by a command in
 * the running game, and waits until they can be used.
 */
#include "tests/support/items_test.h"

#include <stdexcept>

#include "base/text/format.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/commands/create_item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/services/content/commands/config_commands.h"

namespace Tidewell {

// Cuts from the last "{" before the provider's type to the first "}" after it, so the entry must
// not contain nested objects. `members` comes without a trailing comma: `"$type": "A"` becomes `{
// "$type": "A", "_releaseTrigger": "town" }`.
std::string WithTownLogic(std::string process, const std::string& members) {
  const size_t type = process.find(R"("$type": "TownLocationLogicProvider")");
  const size_t begin = process.rfind('{', type);
  const size_t end = process.find('}', type);
  if (type == std::string::npos || begin == std::string::npos || end == std::string::npos)
    throw std::runtime_error("The town's start-up list has no town logic provider");
  process.replace(begin, end + 1 - begin, "{ " + members + R"(, "_releaseTrigger": "town" })");
  return process;
}

void ItemsTest::AddPlainItem(const std::string& uid, Vector2Int dimensions) {
  // Doubled braces are `Format`'s escape for single ones; only the two dimensions are filled in.
  SetContent("test/LocationItems/" + uid + ".json", Format(R"({{
    "$type": "LocationItemConfig", "_startStateId": "idle", "_visualSettings": {{ "_dimensions": [{}, {}] }},
    "_stateConfigs": [{{ "$type": "TriggeredExitStateConfig", "_stateId": "idle", "_viewReference": "Views/lantern" }},
                      {{ "$type": "TriggeredExitStateConfig", "_stateId": "out", "_viewReference": "Views/lantern_out" }}] }})",
                                                           dimensions.X, dimensions.Y));
}

void ItemsTest::StartPastTheLesson() {
  StartWithState(
      R"({ "quests": { "closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens"],
    "lastClosed": "feed_hens" } })");
}

void ItemsTest::SetLayout(const std::string& locationItemInfos) {
  // Takes the entries joined by commas, without the brackets; an empty text gives a town with no
  // initial items.
  SetContent("location/town/Town/InitialItems.json",
             R"({ "$type": "InitialLocationDataConfig", "_locationItemInfos": [)" + locationItemInfos + "] }");
}

Ref<ILocationItem> ItemsTest::CreateItem(const std::string& uid, Vector2Int cell) {
  const auto config = Await(LoadLocationItemConfigCommand<ILocationItemConfig>(uid).Execute());
  const uint32_t itemId = Await(CreateLocationItemCommand{Town(), config, cell}.Execute())->ItemId();
  // An item is known to the provider before its view need be live, so both are awaited. The
  // `TryGet` comes first to guard the plain `Get`.
  RunUntil([&] { return Items()->TryGetLocationItem(itemId) && LiveViewOf(*Items()->GetLocationItem(itemId)); });
  Step();
  return Items()->GetLocationItem(itemId);
}

void ItemsTest::SaveAndRestart(TimeSpan later) {
  // Called for its wait, not for its result: quitting earlier could lose changes the server has
  // not received.
  SavedState();
  RestartGame(later);
}

bool ItemsTest::IsTaken(Vector2Int cell) {
  const auto grid = LocationUtility::Service()->GetLocationGrid(LocationGridType::Default);
  // Looks at the item bit alone; a cell marked for another reason does not count as taken.
  return grid->HasCellMask(cell, TownLocationCellMask::LocationItem);
}

}  // namespace Tidewell
