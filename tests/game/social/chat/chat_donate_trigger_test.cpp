/*
 * Checks that a ChatDonateTrigger without a good fires on each finished help and one tied to a
 * good only on gifts of that good: one gift of corn and one of wheat count 2 and 1.
 */
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/social/clans/neighborhood_messages.h"
#include "tests/support/nodes_test.h"

namespace Tidewell {
namespace {

using ChatDonateTriggerTest = NodesTest;

TEST_F(ChatDonateTriggerTest, FiresOnEveryGiftOrOnlyOnGiftsOfItsGood) {
  StartGame();
  const auto corn = Await(LoadConsumableConfigCommand<ConsumableConfig>("corn").Execute());
  const auto wheat = Await(LoadConsumableConfigCommand<ConsumableConfig>("wheat").Execute());
  // Both watches must stand before the messages are published, or the gifts would go uncounted.
  const auto any = Watch(R"({ "$type": "ChatDonateTrigger" })");
  const auto ofCorn = Watch(R"({ "$type": "ChatDonateTrigger", "_consumableConfig": "Consumables/corn" })");
  Message::Neighborhood::FinishedHelp::Publish(7, corn, 1, 5);
  Message::Neighborhood::FinishedHelp::Publish(7, wheat, 1, 5);
  EXPECT_EQ(any.Count(), 2);
  EXPECT_EQ(ofCorn.Count(), 1);
}

}  // namespace
}  // namespace Tidewell
