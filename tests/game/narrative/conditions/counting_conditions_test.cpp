/*
 * Checks the conditions that count towards a target: counters fed by triggers, a counter of its
 * own checks, and a count of contracts growing or collected. A test makes a condition from JSON,
 * raises its triggers or changes the game, and reads the outcome through Check, CountText or
 * CurrentProgress. Stored state has to be restored between Load and Initialize, while Make does
 * both at once. In a CheckResult the first flag says whether the condition holds and the second
 * whether the check reports a change, which the passive checks here leave false. HandTrigger keeps
 * its live instances in one static list that all the tests share, so it is cleared after each of
 * them.
 */
#include "base/text/format.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/quests/quest_description.h"
#include "game/orders/model/order_state.h"
#include "game/profile/items/contract.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "tests/game/narrative/conditions/condition_test.h"

namespace Tidewell {

// A trigger that the test raises by hand, with an amount.
class HandTrigger final : public BaseTrigger, public virtual IValueProvider<int> {
public:
  int Value() const override { return _value; }

  // Walks a copy of the list, because a raise may lead to a trigger being initialised or released,
  // and that changes the list during the loop.
  static void FireAll(int value) {
    for (HandTrigger* trigger : std::vector(Live())) trigger->Fire(value);
  }
  // Those of conditions that a test ended with unreleased, which go with its game.
  static void ForgetAll() { Live().clear(); }

private:
  // Holds plain pointers and owns nothing: a trigger is listed from OnInitialize to OnRelease, or
  // until ForgetAll.
  static std::vector<HandTrigger*>& Live() {
    static std::vector<HandTrigger*> live;
    return live;
  }

  // The amount can be read only while the raise is going on; afterwards Value gives 0 again, so a
  // listener has to take it at once.
  void Fire(int value) {
    _value = value;
    Raise();
    _value = 0;
  }

  void OnInitialize() override { Live().push_back(this); }
  void OnRelease() override { std::erase(Live(), this); }

  int _value = 0;

  STORED(HandTrigger, BaseTrigger);
};

// Lets the JSON of the tests name the class in "$type".
REGISTER_STORED(HandTrigger);

namespace {

class CountingConditionsTest : public ConditionTest {
protected:
  // The list is emptied before the game is torn down, or FireAll in the next test would reach
  // triggers of a game that has ended. A release that comes later finds nothing to erase, which
  // does no harm.
  void TearDown() override {
    HandTrigger::ForgetAll();
    ConditionTest::TearDown();
  }

  // The text ends in a comma before the given fields, so they must not be empty. The count is
  // stored under the key "sown".
  static std::string Counter(const std::string& fields) {
    return R"("_serializeUid": "sown", "_triggers": [{ "$type": "HandTrigger" }], )" + fields;
  }

  static std::string CountText(const Ref<ICondition>& condition) {
    return As<IQuestDescription>(condition)->CountText();
  }
};

TEST_F(CountingConditionsTest, AnOwnCounterHoldsOnceItsRaisesReachTheTargetAndStoresTheCount) {
  StartGame();
  const auto counter = Make("OwnCounterCondition", Counter(R"("_minCount": 3)"));
  EXPECT_EQ(Check(counter), (CheckResult{false, false}));
  // The amount 0 does not matter here: unless told to read the trigger's value, the counter adds
  // one for each raise.
  HandTrigger::FireAll(0);
  EXPECT_EQ(Check(counter), (CheckResult{false, true}));
  EXPECT_EQ(Check(counter), (CheckResult{false, true})) << "only a raise moves the count it is compared with";
  EXPECT_EQ(CountText(counter), "1/3");

  HandTrigger::FireAll(0);
  HandTrigger::FireAll(0);
  // A passive check sees the target reached but reports no change, which leaves the report to the
  // active check after it.
  EXPECT_EQ(Check(counter, true), (CheckResult{true, false}));
  EXPECT_EQ(Check(counter), (CheckResult{true, true}));
  HandTrigger::FireAll(0);
  EXPECT_EQ(Check(counter), (CheckResult{true, false})) << "latched, though the count has left no range";

  Json stored = Json::Object();
  counter->TrySerialize(stored);
  // Four raises are stored as 4, although the target is 3: the count itself is not capped.
  EXPECT_EQ(stored.ToText(), R"({"null":{"skipped":false},"sown":4})");
}

TEST_F(CountingConditionsTest, AnOwnCounterScalesEachTriggerValueOnce) {
  StartGame();
  struct Case {
    const char* method;
    int multiplier;
    int value;
    uint32_t added;
  };
  // Negative takes only amounts below zero, so -4 gives 4 * 2 = 8 and 3 gives nothing. Positive is
  // the reverse, Abs drops the sign, and None ignores the amount and counts the raise as one, 1 *
  // 2 = 2.
  for (const auto& [method, multiplier, value, added] :
       {Case{"Negative", 2, -4, 8}, Case{"Negative", 2, 3, 0}, Case{"Positive", 2, 3, 6}, Case{"Positive", 1, -1, 0},
        Case{"Abs", 2, -3, 6}, Case{"None", 2, -5, 2}}) {
    const auto counter =
        Make("OwnCounterCondition",
             Counter(Format(R"("_getValueFromTrigger": "{}", "_valueMultiplier": {})", method, multiplier)));
    HandTrigger::FireAll(value);
    EXPECT_EQ(As<IProgressable>(counter)->CurrentProgress(), added) << method << " " << value;
    // Released so that the next FireAll does not raise this counter's trigger as well.
    counter->Release();
  }

  // The 0 under the shared key is taken as one and multiplied, 1 * 3 = 3. The trigger's own 5
  // plays no part.
  Data->SetValue("crops", 0);
  const auto shared = Make("OwnCounterCondition", Counter(R"("_sharedDataKey": "crops", "_valueMultiplier": 3)"));
  HandTrigger::FireAll(5);
  EXPECT_EQ(As<IProgressable>(shared)->CurrentProgress(), 3u) << "a missing or empty value counts as one";
}

TEST_F(CountingConditionsTest, AnOwnCounterAddsWhatEachChangeOfGoodsBringsAndNothingOfEarlierOnes) {
  StartGame();
  const auto counter = Make("OwnCounterCondition", R"("_serializeUid": "earned", "_minCount": 10,
      "_getValueFromTrigger": "Positive", "_triggers": [
        { "$type": "ConsumableChangeTrigger", "_consumableConfigs": ["Consumables/coin"] },
        { "$type": "ConsumableChangeTrigger", "_consumableConfigs": ["Consumables/wheat"] }])");
  const int coins = Count("coin");
  // The steps bring +5 coins, +3 wheat and -5 coins, and the loss adds nothing, so the count is 8.
  // If the wheat raise added the coins' last change again, it would be 13.
  SetCount("coin", coins + 5);
  SetCount("wheat", Count("wheat") + 3);
  SetCount("coin", coins);
  EXPECT_EQ(As<IQuestDescription>(counter)->CountText(), "8/10");
  // Another 7 makes 15, which the text shows as 10/10.
  SetCount("coin", coins + 7);
  EXPECT_EQ(Check(counter), (CheckResult{true, true}));
  EXPECT_EQ(As<IQuestDescription>(counter)->CountText(), "10/10");
}

TEST_F(CountingConditionsTest, ACounterOfMarketSalesMovesOnlyOnMarketSalesAndReadsItsTargetAtMost) {
  StartGame();
  const auto sales = Make("OwnCounterCondition", R"("_serializeUid": "sold", "_minCount": 10,
      "_getValueFromTrigger": "Positive", "_triggers": [{ "$type": "ConsumableChangeTrigger",
        "_consumableConfigs": ["Consumables/coin"], "_reason": { "_reasonType": "MarketSell" } }])");
  const auto coin = Await(LoadConsumableConfigCommand<ConsumableConfig>("coin").Execute());
  // Goes through the command and not SetCount, because the trigger filters by the reason that the
  // command carries.
  const auto earn = [&](int coins, ConsumableChangeReasonType reason) {
    Await(AddConsumablesCommand{
        .Consumables = {{coin, coins}}, .ChangeReason = {.ReasonType = reason}, .SourceActionName = "test"}
              .Execute());
  };
  // Only the first of the three counts: the 50 have another reason, and the -3 have the right one
  // but are not positive.
  earn(6, ConsumableChangeReasonType::MarketSell);
  earn(50, ConsumableChangeReasonType::BoatOrderComplete);
  earn(-3, ConsumableChangeReasonType::MarketSell);
  EXPECT_EQ(As<IQuestDescription>(sales)->CountText(), "6/10");
  earn(9, ConsumableChangeReasonType::MarketSell);
  EXPECT_EQ(As<IQuestDescription>(sales)->CountText(), "10/10");
  // The text stops at the target while the progress keeps the full sum, 6 + 9 = 15.
  EXPECT_EQ(As<IProgressable>(sales)->CurrentProgress(), 15u);
}

TEST_F(CountingConditionsTest, AnOwnCounterDescribesItsTask) {
  StartGame();
  const auto counter = Make("OwnCounterCondition", Counter(R"("_minCount": 3, "_counterMultiplier": 10,
      "_selectByOrderState": true, "_orderState": "Completed", "_shopItemUid": "feed_mill")"));
  const auto task = As<IQuestOrderDescription>(counter);
  HandTrigger::FireAll(0);
  HandTrigger::FireAll(0);
  // The multiplier scales both sides of the text: two raises of three read as 20/30. Four raises
  // would be 40 and are shown as 30/30.
  EXPECT_EQ(task->CountText(), "20/30");
  HandTrigger::FireAll(0);
  HandTrigger::FireAll(0);
  EXPECT_EQ(task->CountText(), "30/30");
  EXPECT_TRUE(task->SelectByOrderState());
  EXPECT_EQ(task->GetOrderState(), OrderState::Completed);
  EXPECT_TRUE(task->HasTriggerValueProvider());
  EXPECT_EQ(As<IShopItemQuestDescription>(task)->ShopItemUid(), "feed_mill");

  // With a target of 1 the counter is hidden, unless the multiplier makes the number shown larger
  // than one.
  for (const auto& [multiplier, shown] : {std::pair{1, false}, std::pair{2, true}})
    EXPECT_EQ(As<IQuestDescription>(Make("OwnCounterCondition",
                                         Counter(Format(R"("_minCount": 1, "_counterMultiplier": {})", multiplier))))
                  ->ShowCounter(),
              shown);
}

TEST_F(CountingConditionsTest, AnOwnCounterRestoresItsCountAndTakesTheLargerOfItAndWhatItIsSeededWith) {
  StartGame();
  // The seed is the number of fields in the town, which is 6, as the last case with nothing stored
  // shows.
  const std::string fields = R"("_counterInitializingConditions": [
      { "$type": "LocationItemCountCondition", "_locationItemConfigs": ["LocationItems/field"] }], )";
  struct Case {
    const char* stored;
    const char* settings;
    uint32_t count;
  };
  // The larger number wins: stored 7 over 6, and 6 over stored 3. With _accumulate the stored 7
  // gives way to the seed while the target is 10, but stays when the target is 7 and so already
  // reached.
  for (const auto& [stored, settings, count] :
       {Case{R"({"sown": 7})", R"("_minCount": 10)", 7}, Case{R"({"sown": 3})", R"("_minCount": 10)", 6},
        Case{R"({"sown": 7})", R"("_minCount": 10, "_accumulate": true)", 6},
        Case{R"({"sown": 7})", R"("_minCount": 7, "_accumulate": true)", 7}, Case{"{}", R"("_minCount": 10)", 6}}) {
    // Load and not Make, because the stored count has to be in place before Initialize weighs it
    // against the seed.
    const auto counter = Load("OwnCounterCondition", Counter(fields + settings));
    counter->TryDeserialize(Json::Parse(stored));
    NodeExtensions::Initialize(counter, Data);
    EXPECT_EQ(As<IProgressable>(counter)->CurrentProgress(), count) << stored << " " << settings;
    counter->Release();
  }
}

// A graph may carry the counter's own fields with the rest: the count it starts from, and what its checks last said.
TEST_F(CountingConditionsTest, AnOwnCounterStartsFromTheCountItsGraphCarries) {
  StartGame();
  const auto counter = Make("OwnCounterCondition", Counter(R"("_minCount": 3, "_count": 2, "_result": false,
      "_previousCheckResult": false, "_previousCheckCount": 2)"));
  EXPECT_EQ(As<IProgressable>(counter)->CurrentProgress(), 2u);
  // One raise on top of the carried 2 reaches the target of 3, and the check reports it as a
  // change from the carried previous count.
  HandTrigger::FireAll(0);
  EXPECT_EQ(Check(counter), (CheckResult{true, true}));
}

TEST_F(CountingConditionsTest, AReleasedOwnCounterEndsItsPendingCheckAndMayForgetItsCount) {
  StartGame();
  const auto counter = Make("OwnCounterCondition", Counter(R"("_resetCounterOnRelease": true)"));
  HandTrigger::FireAll(0);
  // Not awaited yet, so that the release comes while the check is open. The release has to
  // complete it, or the Await below would not end.
  const Task<CheckResult> pending = counter->Check(false);
  counter->Release();
  EXPECT_EQ(Await(pending), (CheckResult{false, false}));
  EXPECT_EQ(As<IProgressable>(counter)->CurrentProgress(), 0u);
  HandTrigger::FireAll(0);
  EXPECT_EQ(As<IProgressable>(counter)->CurrentProgress(), 0u) << "its triggers are released too";
}

TEST_F(CountingConditionsTest, AQuestCounterCountsItsActiveChecks) {
  StartGame();
  const auto counter = Make("QuestCounterCondition", R"("_minCount": 2)");
  // A passive check does not count, so the first active one still finds the counter at zero.
  EXPECT_EQ(Check(counter, true), (CheckResult{false, false}));
  EXPECT_EQ(Check(counter), (CheckResult{false, true}));
  EXPECT_EQ(Check(counter), (CheckResult{true, true}));
  EXPECT_EQ(Check(counter), (CheckResult{true, false}));
  EXPECT_EQ(CountText(counter), "2/2");
  Json stored = Json::Object();
  counter->TrySerialize(stored);
  // Three active checks were made, but the count stops at the target of 2.
  EXPECT_EQ(stored.Get<int>("trigger_count"), 2);
}

// Sets the two sources of a contract count by hand: contracts that grow are written into the item
// models, and collections are only announced by a message.
class ContractCountTest : public CountingConditionsTest {
protected:
  // Marks the first contract of the first fields as growing wheat. The at() calls throw if the
  // town has fewer fields than asked for.
  static void Plant(int fields) {
    for (int number = 0; number < fields; ++number) {
      const auto contract = Items()->TryGetLocationItems("field").at(number)->Model()->Contracts().at(0);
      contract->Id = "wheat";
      contract->Processing = true;
    }
  }

  // Publishes the message and leaves the model alone, so a field planted before still counts as
  // growing after its collection.
  static void Collect(const std::string& itemUid) {
    const auto model = Items()->TryGetLocationItems(itemUid).at(0)->Model();
    Message::Contract::Collected::Publish(model, Assets::Load<ContractConfig>("Contracts/wheat"), nullptr);
  }

  Ref<BaseCondition> Sowing(int count) {
    return Make(
        "ContractCountCondition",
        Format(R"("_locationItemConfig": "LocationItems/field", "_contractConfig": "Contracts/wheat", "_count": {})",
               count));
  }
};

TEST_F(ContractCountTest, CropsThatGrowAndCropsThatWereCutCountAndTheCutOnesAreStored) {
  StartGame();
  const auto sowing = Sowing(3);
  Plant(2);
  EXPECT_EQ(Check(sowing), (CheckResult{false, false}));
  // Two growing and one collected make 3. The bakery is not the item of the config, so its
  // collection is left out, as the stored count of 1 confirms.
  Collect("field");
  Collect("bakery");
  EXPECT_EQ(Check(sowing), (CheckResult{true, true}));
  EXPECT_EQ(Check(sowing), (CheckResult{true, false}));
  EXPECT_EQ(CountText(sowing), "3/3");

  Json stored = Json::Object();
  sowing->TrySerialize(stored);
  EXPECT_EQ(stored.ToText(), R"({"null":{"skipped":false},"collected_count":1})");
  // Only collections are stored, since the growing crops are still in the models. The restored
  // condition adds them up again, 2 + 1 = 3, and holds at once without reporting a change.
  const auto restored = Load("ContractCountCondition", R"("_locationItemConfig": "LocationItems/field",
      "_contractConfig": "Contracts/wheat", "_count": 3)");
  restored->TryDeserialize(stored);
  NodeExtensions::Initialize(restored, Data);
  EXPECT_EQ(Check(restored), (CheckResult{true, false}));
}

// The quest window asks passively between a collection and the subquest's own check: that leaves the collection to
// be reported, and stored, by the check that acts on it.
TEST_F(ContractCountTest, APassiveLookLeavesTheNewCollectionToTheActiveCheck) {
  StartGame();
  const auto sowing = Sowing(3);
  Collect("field");
  EXPECT_EQ(Check(sowing, true), (CheckResult{false, false}));
  EXPECT_EQ(Check(sowing), (CheckResult{false, true}));
  EXPECT_EQ(Check(sowing), (CheckResult{false, false}));
}

TEST_F(ContractCountTest, ASingleContractShowsNoCounter) {
  StartGame();
  const auto description = As<IQuestDescription>(Sowing(1));
  EXPECT_FALSE(description->ShowCounter());
  // The target of 1 is still there to be read, although no counter is shown for it.
  EXPECT_EQ(As<IShopItemQuestDescription>(description)->MinCount(), 1u);
}

}  // namespace
}  // namespace Tidewell
