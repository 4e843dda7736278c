#pragma once

#include "game/core/processes/context.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/items/i_location_item_model.h"
#include "tests/support/profile_test.h"

namespace Tidewell {

// The town's start-up list with its logic provider, the whole entry, replaced by one with these members (its release
// trigger is kept): `WithTownLogic(process, R"("$type": "TestTiledLogic")")`.
std::string WithTownLogic(std::string process, const std::string& members);

// The real game, with ways to put items into the town and to find them again.
class ItemsTest : public ProfileTest {
protected:
  // A farm past the lesson, which holds the fields, the bakery and the cafeteria back until their quests.
  void StartPastTheLesson();

  // Both hold from the next start on. A plain item does nothing in its states, "idle" and "out".
  void AddPlainItem(const std::string& uid, Vector2Int dimensions = {1, 1});
  void SetLayout(const std::string& locationItemInfos);

  static Ref<Context> Town() { return New<Context>("town"); }
  static Ref<ILocationItemsProvider> Items() { return LocationItemsUtility::Provider(); }

  // The first of that uid; throws when there is none.
  static Ref<ILocationItem> Item(const std::string& uid) { return Items()->TryGetLocationItems(uid).at(0); }

  // Stores a new item, and steps until it is on the map.
  Ref<ILocationItem> CreateItem(const std::string& uid, Vector2Int cell);

  // Restarts the game once the server has everything.
  void SaveAndRestart(TimeSpan later = {});

  static bool IsTaken(Vector2Int cell);
};

}  // namespace Tidewell
