/*
 * Closes a location that still holds goods and checks when they turn into its token and which of
 * them stay. Shells and pearls are made up for the test, and the counts are read from the
 * location's own store.
 */
#include "game/economy/consumables/closing/drop_consumables_commands.h"
#include "game/location/config/location_config.h"
#include "game/profile/player/i_consumables_model.h"
#include "game/services/content/commands/load_commands.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

using DropConsumablesTest = ProfileTest;

TEST_F(DropConsumablesTest, TheBackpackBecomesTokensOnceThePopupIsClosedAndKeepsakesNeedForce) {
  const std::string found = R"("_icon": "emoji:🐚", "_itemConsumableKind": {"_flags": 16})";
  SetContent("test/Consumables/shell.json",
             R"({"$type": "ItemConsumableConfig", "_storageKind": {"_flags": 8}, )" + found + "}");
  SetContent("test/Consumables/pearl.json", R"({"$type": "TokenConsumableConfig", )" + found + "}");
  SetContent("test/Consumables/keepsake.json",
             R"({"$type": "ItemConsumableConfig", "_traits": [{"$type": "AvailableForDropOnMapCloseTrait"}]})");
  SetContent("test/Locations/reef.json",
             R"({"$type": "LocationConfig", "_locationTokenReference": "Consumables/pearl"})");
  StartGame();
  const auto store = Model<IConsumablesModel>();
  const auto countOf = [&](const char* uid) { return store->TryGetConsumableCount("reef", uid).value_or(0); };
  store->SetConsumableCount("reef", "shell", 120);
  store->SetConsumableCount("reef", "keepsake", 1);

  const auto reef = Await(LoadConfigCommand<ILocationConfig>(std::string("Locations/reef")).Execute());
  // Not awaited yet, as the command finishes only after the player has closed its popup.
  const Task<> closing = DropLocationConsumablesCommand{reef}.Execute();
  Player::Expect("\"x3\"");
  // The popup already promises three pearls for the 120 shells, but nothing is exchanged while it
  // is open.
  EXPECT_EQ(countOf("shell"), 120);
  Player::Tap("Close");
  Await(closing);
  EXPECT_EQ(countOf("shell"), 0);
  EXPECT_EQ(countOf("pearl"), 3);
  EXPECT_EQ(countOf("keepsake"), 1);

  // The true is the force that the keepsake needs; the close above left it alone.
  Await(DropAllConsumablesCommand{"reef", true}.Execute());
  EXPECT_EQ(countOf("keepsake"), 0);
}

}  // namespace
}  // namespace Tidewell
