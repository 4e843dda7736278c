/*
 * Checks the rules that contracts, attachments and item configs keep, without starting a game.
 * Most tests pass a small JSON text through LoadStored, where "$type" picks the class, and then
 * look either at the assets that the loaded config names or at the ContentError that refused it.
 * The others build prices, contracts and attachment containers directly and compare their results
 * with worked values.
 */
#include "base/stored/stored_reader.h"
#include "game/core/collections/lists.h"
#include "game/economy/factories/factory_state_config.h"
#include "game/location/config/initial_location_data_config.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/contracts/contract_utility.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/items/contract.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

using ContractConfigsTest = EngineTest;

// Gives an attachment a chance of its own, so that a container has something to roll.
struct ChanceAttachment final : BaseAttachment {
  explicit ChanceAttachment(float chance) { SetProbability(chance); }
};

// Makes a new attachment at each call, so two openings can be told apart by identity. The chance
// of 0 shows whether the contents of a pack are rolled too.
struct FreshPack final : BaseAttachment, IAttachmentContainer {
  std::vector<Ref<BaseAttachment>> GetAttachments() override { return {New<ChanceAttachment>(0)}; }
};

TEST_F(ContractConfigsTest, ThePriceFollowsTheRowsAndGoesOnBeyondThem) {
  const auto costs = New<TimeCostsConfig>();
  // With no rows there is nothing to reckon from, and the price is 0.
  EXPECT_EQ(costs->GetCost(1h), 0);

  // Prices lie on straight lines from nothing through the rows and are rounded down. 1830 s is
  // halfway between the rows: 2 + 18 / 2 = 11. 7200 s carries the last line on: 20 + 18 * 3600 /
  // 3540 = 38.3, so 38. -10 s gives -0.33, so -1.
  costs->TimeIntervalCosts = {{60, 2}, {3600, 20}};
  for (const auto [seconds, price] :
       {std::pair{0, 0}, {30, 1}, {60, 2}, {61, 2}, {1830, 11}, {3600, 20}, {7200, 38}, {-10, -1}})
    EXPECT_EQ(costs->GetCost(Seconds(seconds)), price) << seconds;

  // A single row sets a line through zero, so twice the time costs twice as much.
  costs->TimeIntervalCosts = {{60, 2}};
  EXPECT_EQ(costs->GetCost(120s), 4);
  // Zero time is free even where a row prices it at 1, while half a second already pays: 1 + 4 *
  // 0.5 / 60 = 1.03, so 1.
  costs->TimeIntervalCosts = {{0, 1}, {60, 5}};
  EXPECT_EQ(costs->GetCost(0s), 0);
  EXPECT_EQ(costs->GetCost(500ms), 1);
}

TEST_F(ContractConfigsTest, ContractsSortFromReadyToEmpty) {
  const auto make = [](const char* id, int64_t time, bool complete, bool processing) {
    const auto contract = New<Contract>();
    std::tie(contract->Id, contract->TimestampLegacy, contract->Complete, contract->Processing) =
        std::tuple(id, time, complete, processing);
    return contract;
  };
  // Given out of order on purpose. The complete one comes first, then the processing ones by time
  // (100 before 150), then the one that waits, and last the one without an id.
  std::vector contracts{make("", 0, false, false), make("d", 200, false, false), make("a", 0, true, false),
                        make("c", 150, false, true), make("b", 100, false, true)};
  // CompareContract is negative when the left one goes first; SortWith wants a yes or no.
  SortWith(contracts,
           [](const auto& left, const auto& right) { return ContractUtility::CompareContract(left, right) < 0; });
  EXPECT_EQ(GetConverted(contracts, [](const auto& contract) { return contract->Id; }),
            (std::vector<std::string>{"a", "b", "c", "d", ""}));

  // After the sort index 1 holds "b". Another timestamp alone is no change, but going from
  // processing to complete is.
  EXPECT_FALSE(ContractUtility::IsChanged(*contracts[1], *make("b", 999, false, true)));
  EXPECT_TRUE(ContractUtility::IsChanged(*contracts[1], *make("b", 100, true, false)));
}

TEST_F(ContractConfigsTest, AContainerRollsOnceAndOpensItsPacksEveryTime) {
  std::vector<Ref<BaseAttachment>> chances;
  while (chances.size() < 40) chances.push_back(New<ChanceAttachment>(0.5f));
  const auto container = New<AttachmentContainer>(chances);
  const auto kept = container->GetAttachments();
  // Of 40 even chances about 20 come through. The margin of 12 allows 8 to 32, which fair rolls
  // miss about once in 24,000 runs, so the test is random but steady.
  EXPECT_NEAR(kept.size(), 20, 12);
  // The same list again shows that the roll is kept and not repeated at each call.
  EXPECT_EQ(container->GetAttachments(), kept);
  // A clone does not share the kept result.
  EXPECT_NE(container->Clone()->GetAttachments(), kept);

  const auto packed = New<AttachmentContainer>(std::vector<Ref<BaseAttachment>>{New<FreshPack>()});
  // The attachment inside the pack has a chance of 0 and is still there, so the container does not
  // roll what it unpacks.
  EXPECT_EQ(packed->GetAttachmentsOf<ChanceAttachment>().size(), 1u);
  // The pack is opened at each call and makes new objects, so the two lists hold different
  // references.
  EXPECT_NE(packed->GetAttachments(), packed->GetAttachments());
}

// Downloads ahead take an item kind's assets in two passes over its states, each view first, then the traits'. A
// state without a view loads only in a placeholder's config.
TEST_F(ContractConfigsTest, AnItemKindNamesItsViewsInTwoPassesOverItsStates) {
  const auto config = Cast<BaseLocationItemConfig>(LoadStored(Json::Parse(R"({"$type": "DummyLocationItemConfig",
    "_stateConfigs": [{"$type": "SimpleViewStateConfig", "_stateId": "idle", "_viewReference": "Views/near"},
                      {"$type": "SimpleViewStateConfig", "_stateId": "gone"},
                      {"$type": "SimpleViewStateConfig", "_stateId": "far", "_viewReference": "Views/far"}]})")));
  std::vector<std::string> keys;
  for (const AssetUid& asset : config->GetAssets()) keys.push_back(asset.Key);
  // Expected keys are worked out from the config's own references, so the test does not depend on
  // how AssetUid writes a key. The last view sits at index 2 because "gone" keeps its place among
  // the states.
  const std::string near = AssetUid(config->StateConfigs().at(0)->ViewReference()).Key;
  const std::string far = AssetUid(config->StateConfigs().at(2)->ViewReference()).Key;
  // The first pass gives near, near, far, far and the second near, far; "gone" adds nothing to
  // either.
  EXPECT_EQ(keys, (std::vector<std::string>{near, near, far, far, near, far}));
}

// A map's first layout loads ahead the item templates that its lists of wrong items name, then the configs of the items
// that it places; an entry without a uid and an empty reference name nothing.
TEST_F(ContractConfigsTest, AFirstLayoutNamesItsListedTemplatesThenItsItems) {
  const auto config = Cast<IAssetsHolder>(LoadStored(Json::Parse(R"({"$type": "InitialLocationDataConfig",
    "_locationItemInfos": [{"Uid": "shed", "ItemId": 1}, {"Uid": "", "ItemId": 2}],
    "_overrideItemUids": [{"_from": "old_shed", "_to": "shed"}],
    "_foundWrongLocationItems": ["Items/broken", ""], "_fixedWrongLocationItems": ["Items/mended"]})")));
  // Stops here on null, since the loop below goes through the pointer.
  ASSERT_TRUE(config);
  std::vector<std::string> keys;
  for (const AssetUid& asset : config->GetAssets()) keys.push_back(asset.Key);
  const auto key = [](const char* address) { return AssetUid(AssetReference::FromAddress(address)).Key; };
  // Templates found wrong come before the fixed ones, and the placed item is last. The override
  // from "old_shed" to "shed" adds no key.
  EXPECT_EQ(keys, (std::vector<std::string>{key("Items/broken"), key("Items/mended"),
                                            AssetUid(LocationItemsUtility::GetKey("shed")).Key}));
}

// A skin's decorator names the effect that it plays over the item, and nothing when it plays none.
TEST_F(ContractConfigsTest, ASkinDecoratorNamesItsEffect) {
  // A config that holds no assets and one that names none both give an empty list.
  const auto assetsOf = [](const char* json) {
    const auto holder = As<IAssetsHolder>(LoadStored(Json::Parse(json)));
    std::vector<std::string> keys;
    if (holder)
      for (const AssetUid& asset : holder->GetAssets()) keys.push_back(asset.Key);
    return keys;
  };
  const auto keys = assetsOf(R"({"$type": "SkinUpdatingDecoratorConfig", "_effectReference": "Storage/Sparkles"})");
  // Must stop the test on failure, because the next line reads the first key.
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0], AssetUid(AssetReference::FromAddress("Storage/Sparkles")).Key);
  EXPECT_TRUE(assetsOf(R"({"$type": "SkinUpdatingDecoratorConfig"})").empty());
}

// A producer without its contract or its slots, a building site without its prices and a finished building without
// its effect do not load.
TEST_F(ContractConfigsTest, ProducersAndBuildingsLoadOnlyWithWhatTheyCannotDoWithout) {
  // Each text starts with the type's name, as the loop puts the opening brace and "$type" before
  // it and the closing brace after it. The list beside it holds the fields that the error must
  // mention; an empty list means that the config loads.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {R"("AutoFactoryStateConfig", "_contractConfigReference": "Contracts/rice", "_maxSlotsCount": 2)", {}},
      {R"("AutoFactoryStateConfig", "_contractConfigReference": "Contracts/rice")", {"_maxSlotsCount"}},
      {R"("AutoFactoryStateConfig", "_maxSlotsCount": -1)", {"_contractConfigReference", "_maxSlotsCount"}},
      {R"("BuildProcessStateConfig", "_timeCostsConfig": { "$type": "TimeCostsConfig" })", {}},
      {R"("BuildProcessStateConfig", "_buildTimes": [60])", {"_timeCostsConfig"}},
      {R"("FinishBuildProcessStateConfig", "_effectReference": "Effects/Built")", {}},
      {R"("FinishBuildProcessStateConfig")", {"_effectReference"}}};
  for (const auto& [fields, missing] : cases) {
    // Stays empty when nothing is thrown, which is how a successful load is told from a refusal.
    // An exception other than ContentError is not caught and fails the test.
    std::string error;
    try {
      LoadStored(Json::Parse(std::string(R"({ "$type": )") + fields + " }"), "States/x.json");
    } catch (const ContentError& refused) {
      error = refused.what();
    }
    EXPECT_EQ(error.empty(), missing.empty()) << fields;
    // All the fields have to appear in one message. The case with -1 slots and no contract expects
    // both names, so loading may not stop at its first complaint, and a negative count is refused
    // like a missing one.
    for (const auto& field : missing) EXPECT_NE(error.find(field), std::string::npos) << fields << ": " << error;
  }
}

// A contract without its speed-up prices, a step contract that is neither timed nor stepped and prices that fall as
// the time grows do not load.
TEST_F(ContractConfigsTest, ContractsAndTheirPricesLoadOnlyWhenTheyKeepTheirRules) {
  // Set out like the cases above. A step contract is either timed, with a duration and costs but
  // no counter or step delay, or stepped, with both of those; one that has none of them is refused
  // with the three names together. Price rows may repeat, as 60 s for 2 does, but neither the
  // seconds nor the cost may fall: 20 cannot be followed by less, nor 600 s by 60 s.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {R"("ContractConfig", "_duration": 60, "TimeCostsConfig": { "$type": "TimeCostsConfig" })", {}},
      {R"("ContractConfig", "_duration": 60)", {"TimeCostsConfig"}},
      {R"("StepContractConfig", "_duration": 60, "TimeCostsConfig": { "$type": "TimeCostsConfig" },
          "CostConsumableInfos": [{ "Count": 1,
          "PotentiallyFree": true }])",
       {}},
      {R"("StepContractConfig", "_duration": 60, "Counter": 3, "_stepDelay": 5,
          "TimeCostsConfig": { "$type": "TimeCostsConfig" })",
       {"Counter", "_stepDelay", "CostConsumableInfos"}},
      {R"("StepContractConfig", "Counter": 3, "_stepDelay": 5, "TimeCostsConfig": { "$type": "TimeCostsConfig" })", {}},
      {R"("StepContractConfig", "_stepDelay": 5, "CostForOnePercent": 0.5)", {"Counter", "TimeCostsConfig"}},
      {R"("StepContractConfig", "Counter": 2, "TimeCostsConfig": { "$type": "TimeCostsConfig" })", {"_stepDelay"}},
      {R"("StepContractConfig", "TimeCostsConfig": { "$type": "TimeCostsConfig" })", {" Duration Counter StepDelay"}},
      {R"("TimeCostsConfig", "TimeIntervalCosts": [{ "Seconds": 60, "Cost": 2 }, { "Seconds": 60, "Cost": 2 },
          { "Seconds": 3600, "Cost": 20 }])",
       {}},
      {R"("TimeCostsConfig", "TimeIntervalCosts": [{ "Seconds": 60, "Cost": 2 }, { "Seconds": 3600, "Cost": 1 }])",
       {"TimeIntervalCosts"}},
      {R"("TimeCostsConfig", "TimeIntervalCosts": [{ "Seconds": 600, "Cost": 2 }, { "Seconds": 60, "Cost": 5 }])",
       {"TimeIntervalCosts"}}};
  for (const auto& [fields, broken] : cases) {
    std::string error;
    try {
      LoadStored(Json::Parse(std::string(R"({ "$type": )") + fields + " }"), "Contracts/x.json");
    } catch (const ContentError& refused) {
      error = refused.what();
    }
    // Checked in both directions: a sound config must raise no error, and a broken one must not
    // slip through.
    EXPECT_EQ(error.empty(), broken.empty()) << fields << ": " << error;
    for (const auto& field : broken) EXPECT_NE(error.find(field), std::string::npos) << fields << ": " << error;
  }
}

// A factory keeps whether its payments may show the lens, off unless its content says so.
TEST_F(ContractConfigsTest, AFactoryKeepsItsLensSetting) {
  // Leaves the object open after the type, so extra fields have to begin with a comma.
  const auto load = [](const char* fields) {
    return As<FactoryStateConfig>(
        LoadStored(Json::Parse(std::string(R"({ "$type": "FactoryStateConfig")") + fields + " }"), "States/x.json"));
  };
  EXPECT_FALSE(load("")->ShowLens());
  EXPECT_TRUE(load(R"(, "_showLens": true)")->ShowLens());
}

}  // namespace
}  // namespace Tidewell
