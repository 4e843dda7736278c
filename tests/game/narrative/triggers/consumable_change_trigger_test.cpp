/*
 * Publishes consumable changes by hand and checks which of them raise a ConsumableChangeTrigger
 * and what number it then offers. The tests start the game first, because the helpers look configs
 * up by uid, then build triggers from JSON or in code and hand them to Watch, which records the
 * raises. A publish goes to all listeners at once, so triggers with different settings can be
 * compared on the same list of changes.
 */
#include "game/narrative/triggers/consumable_change_trigger.h"

#include <algorithm>

#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "tests/support/nodes_test.h"

namespace Tidewell {
namespace {

class ConsumableChangeTriggerTest : public NodesTest {
protected:
  // The offered number is to minus from, so 5 to 3 gives -2. The config lookup is awaited, so call
  // this after StartGame.
  Message::Other::UpdateConsumables::Change Change(const std::string& uid, int from, int to) {
    return {Await(ConsumableUtility::TryGetConsumableConfigByUid(uid)), from, to};
  }

  static void Publish(std::vector<Message::Other::UpdateConsumables::Change> changes,
                      ConsumableChangeReason reason = {}) {
    Message::Other::UpdateConsumables::Publish(std::move(changes), std::move(reason));
  }
};

TEST_F(ConsumableChangeTriggerTest, ItOffersTheFirstMatchingChangeOnlyDuringItsRaise) {
  StartGame();
  const auto plain = Watch(R"({ "$type": "ConsumableChangeTrigger", "_consumableConfigs": ["Consumables/wheat"] })");
  const auto sized = Watch(R"({ "$type": "ConsumableChangeTrigger", "_consumableConfigs": ["Consumables/wheat"],
                                "_absoluteDeltaValue": true, "_sharedDataKey": "change" })");
  const auto rises = Watch(R"({ "$type": "ConsumableChangeTrigger", "_onDecrease": false })");

  // The wheat triggers skip the coins and take 5 to 3. The later 3 to 0 would offer -3, but one
  // publish raises a trigger at most once.
  Publish({Change("coin", 10, 12), Change("wheat", 5, 3), Change("wheat", 3, 0)});
  EXPECT_EQ(*plain.Values, std::vector{-2});
  EXPECT_EQ(*sized.Values, std::vector{2});
  EXPECT_EQ(Data->GetValue<int>("change"), 2);
  EXPECT_EQ(*rises.Values, std::vector{2});  // No list: any consumable, here the coins.
  // Once the raise is over the value falls back to 0, so a listener has to read it during the
  // raise.
  EXPECT_EQ(As<IValueProvider<int>>(plain.Trigger)->Value(), 0);

  // Equal amounts are no change, so the count stays at the 1 left by the first publish.
  Publish({Change("wheat", 3, 3)});
  EXPECT_EQ(plain.Count(), 1);
}

TEST_F(ConsumableChangeTriggerTest, ReasonsNarrowWhatCounts) {
  StartGame();
  using enum ConsumableChangeReasonType;
  // A row lists the reasons that must raise the trigger; the rest of the reasons below must not. A
  // filter without a context accepts MarketSell with or without "lot", while one with "lot" needs
  // that context.
  const std::pair<std::string, std::vector<ConsumableChangeReason>> cases[] = {
      {R"("_reason": { "_reasonType": "MarketSell" })", {{MarketSell, "lot"}, {MarketSell, {}}}},
      {R"("_reason": { "_reasonType": "MarketSell", "_context": "lot" })", {{MarketSell, "lot"}}},
      {R"("_reason": { "_reasonType": "NotMarket" })",
       {{BoatOrderComplete, {}}, {MarketSellItem, {}}, {Advertising, {}}, {NotSpecified, {}}}},
      {R"("_reasonToExclude": { "_consumableChangeReason": { "_reasonType": "Advertising" } })",
       {{MarketBuy, {}},
        {MarketSell, "lot"},
        {MarketSell, {}},
        {BoatOrderComplete, {}},
        {MarketSellItem, {}},
        {NotSpecified, {}}}},
  };
  // MarketSellItem passes NotMarket, which turns away just MarketBuy and MarketSell here.
  const std::vector<ConsumableChangeReason> reasons{{MarketBuy, {}},         {MarketSell, "lot"},  {MarketSell, {}},
                                                    {BoatOrderComplete, {}}, {MarketSellItem, {}}, {Advertising, {}},
                                                    {NotSpecified, {}}};
  for (const auto& [fields, accepted] : cases) {
    const auto trigger = Watch(R"({ "$type": "ConsumableChangeTrigger", )" + fields + "}");
    for (const auto& reason : reasons) {
      // The count keeps growing over the inner loop, so the difference is what shows whether this
      // one reason raised it.
      const int before = trigger.Count();
      Publish({Change("coin", 1, 2)}, reason);
      const bool expected = std::ranges::any_of(accepted, [&](const auto& wanted) {
        return wanted.ReasonType == reason.ReasonType && wanted.Context == reason.Context;
      });
      EXPECT_EQ(trigger.Count() - before, expected ? 1 : 0) << fields << " " << static_cast<int>(reason.ReasonType);
    }
    trigger.Trigger->Release();
  }
}

TEST_F(ConsumableChangeTriggerTest, OneBuiltInCodeOffersTheSizeOfTheChange) {
  StartGame();
  const auto wheat = Await(ConsumableUtility::TryGetConsumableConfigByUid("wheat"));
  const auto trigger = Watch(New<ConsumableChangeTrigger>(std::vector<Ref<ConsumableConfig>>{wheat}, true, true));
  // The drop from 9 to 4 is offered as 5, not -5.
  Publish({Change("wheat", 9, 4)});
  EXPECT_EQ(*trigger.Values, std::vector{5});
}

}  // namespace
}  // namespace Tidewell
