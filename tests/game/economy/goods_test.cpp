/*
 * Checks how a player's goods are added, spent, bought and given as rewards, and how temporary
 * boosters run and read. Most tests start a game from a small stored profile, execute one command,
 * and compare the counts before and after. Where a command waits for a popup, the test keeps its
 * task, drives the popup through Player, and only then awaits the task; awaiting it first would
 * never get to the taps. The tests of labels and stored effects at the end need no game.
 */
#include "base/async/when.h"
#include "base/object/live_objects.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/boosters/booster_module.h"
#include "game/economy/boosters/interface/booster_tooltip_models.h"
#include "game/economy/consumables/attachments/attachment_packs.h"
#include "game/economy/consumables/attachments/random_attachments.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/buy_consumables_commands.h"
#include "game/economy/consumables/commands/get_available_by_level_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/consumables/popups/spend_consumable_popup_model.h"
#include "game/profile/locations/location_model.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/targets/button_target.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// Brings two goods of its own, so that the numbers do not hang on the game's content. Kelp can be
// bought for 4 diamonds apiece, while relic has no price and is counted per location.
class GoodsTest : public ProfileTest {
protected:
  // Content is set in the constructor, so it is in place before a test body starts its game.
  GoodsTest() {
    SetContent(
        "test/Consumables/kelp.json",
        R"({"$type": "ItemConsumableConfig", "_icon": "emoji:🌿", "_diamondPrice": 4, "_level": 90, "_itemConsumableKind": {"_flags": 1}})");
    SetContent("test/Consumables/relic.json",
               R"({"$type": "ItemConsumableConfig", "_level": 91, "_itemConsumableKind": {"_flags": 16}})");
  }

  // The text is spliced in behind the level, so it must be one or more JSON members without outer
  // braces; an empty string would leave a dangling comma. A nested object, such as "isle", holds
  // the goods of that location.
  void StartHolding(const std::string& consumables) {
    StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 1, )" + consumables +
                   "}}");
  }

  Ref<ItemConsumableConfig> Goods(const std::string& uid) {
    return Await(ConsumableUtility::TryGetConsumableConfigByUid(uid));
  }
};

TEST_F(GoodsTest, ANewPlayerGetsTheStartingGoodsOnce) {
  StartGame();
  const int coins = Count("coin");
  EXPECT_GT(coins, 0);
  // A second grant at the restart would show as a higher coin count.
  RestartGame();
  EXPECT_EQ(Count("coin"), coins);
  EXPECT_EQ(Count("level"), 1);
}

TEST_F(GoodsTest, AddingMergesEntriesAndCountsOnlyExpeditionGoodsForTheirLocation) {
  StartHolding(R"("kelp": 1)");
  const auto changes = Await(AddConsumablesCommand{
      .Consumables = {{Goods("kelp"), 5}, {Goods("relic"), 2}, {Goods("kelp"), 3}, {Goods("coin"), 10}},
      .LocationUid = "isle",
      .SourceActionName = "test"}
                                 .Execute());
  // Four entries give three changes, because the two of kelp become one: 1 held + 5 + 3 = 9. Relic
  // is stored under "isle", and the others are stored without a location.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].PreviousCount, 1);
  EXPECT_EQ(Pipe().Read<int>("consumables.kelp"), 9);
  EXPECT_EQ(Pipe().Read<int>("consumables.isle.relic"), 2);
  EXPECT_EQ(Model<ILocationModel>()->EarnedCoins(), 10);

  const auto available = Await(GetAvailableByLevelConsumablesCommand{
      91, true, [](const auto& config) {
        return config.Level() >= 90;
      }}.Execute());
  // Relic passes the level check too, but its 2 pieces belong to the isle and do not count here,
  // so kelp is the only entry left.
  ASSERT_EQ(available.size(), 1u);
  EXPECT_EQ(available[0].Count, 9);
}

TEST_F(GoodsTest, TheAvailableListLoadsOnlyWhatItMayListAndFailsOnABrokenCandidate) {
  // Never held, at a level the list reaches, and not loadable.
  SetContent("test/Consumables/wreck.json", R"({"$type": "ItemConsumableConfig", "_level": 90, "_noSuchField": 1})");
  StartHolding(R"("kelp": 2, "isle": {"relic": 3})");
  const auto list = [](bool filterZeroQuantity) {
    return GetAvailableByLevelConsumablesCommand{91, filterZeroQuantity,
                                                 [](const auto& config) { return config.Level() >= 90; }}
        .Execute();
  };
  // With the filter on, wreck is dropped for its missing count before its config is loaded, so its
  // unknown field does no harm. With the filter off it is a candidate, and its failure to load
  // fails the whole list instead of being skipped.
  const auto held = Await(list(true));
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].ItemConsumableConfig->Uid(), "kelp");
  EXPECT_ANY_THROW(Await(list(false)));
  TakeErrors("wreck");
}

TEST_F(GoodsTest, AnAddThatWaitsForABoosterLosesNoOverlappingChange) {
  StartHolding(R"("kelp": 0)");
  const auto booster = Await(ConsumableUtility::GetConsumableConfig("booster_speedup"));
  const auto kelp = Goods("kelp");
  const auto storageBooster = New<TemporaryConsumableConfig>("booster_storage");
  // Both adds run at once, and the first has boosters to deal with besides its kelp. If either
  // wrote back a count that it had read before a wait, one kelp would be lost and the result would
  // be 1.
  Await(WhenAll({AddConsumablesCommand{{{kelp, 1}, {storageBooster, 1}, {booster, 1}}}.Execute(),
                 AddConsumablesCommand{{{kelp, 1}}}.Execute()}));
  EXPECT_EQ(Count("kelp"), 2);
  // A temporary booster is never stocked: adding it starts its effect, so the count stays 0 and
  // the module is active.
  EXPECT_EQ(Count("booster_storage"), 0);
  EXPECT_TRUE(Await(GetBoosterModuleCommand{"storage_boost"}.Execute())->HasEffect());
}

TEST_F(GoodsTest, ASpendTakesEverythingOrNothing) {
  StartHolding(R"("kelp": 1, "diamond": 10, "coin": 7)");
  // Short of diamonds, the bank opens; closing it refuses the spend.
  const auto spend = [&](int kelp, int diamonds, bool opensBank) {
    const Task<> payment =
        SpendConsumablesCommand{
            .Consumables = {{Goods("coin"), 2}, {Goods("kelp"), kelp}, {Goods("diamond"), diamonds}},
            .SpendReason = "test",
            .DisablePopup = true}
            .Execute();
    if (opensBank) {
      Player::Reach("OfferBankPopupModel");
      Player::Back();
    }
    return !Await(WasCancelled(payment));
  };
  // One diamond short of 11.
  EXPECT_FALSE(spend(1, 11, true));
  // Three kelp are missing, and at 4 diamonds each they cost 12, more than the 10 held.
  EXPECT_FALSE(spend(4, 0, true));
  EXPECT_EQ(std::tuple(Count("coin"), Count("kelp"), Count("diamond")), std::tuple(7, 1, 10));

  // Buying the kelp leaves too few diamonds for the rest of the price.
  EXPECT_FALSE(spend(2, 10, true));
  // The missing kelp cost 4 of the 10 diamonds, and the 6 left do not cover the price of 10. The
  // spend is refused, but the purchase before it stands: kelp is now 2, and the coins are
  // untouched.
  EXPECT_EQ(std::tuple(Count("coin"), Count("kelp"), Count("diamond")), std::tuple(7, 2, 6));
  // One more kelp is bought for 4, which leaves exactly the 2 diamonds of the price. Everything is
  // then taken together, and the coins fall from 7 to 5.
  EXPECT_TRUE(spend(3, 2, false));
  EXPECT_EQ(std::tuple(Count("coin"), Count("kelp"), Count("diamond")), std::tuple(5, 0, 0));
}

// The spend popup's button by its behaviour, with everything there, with a lack that diamonds buy, and with one that
// they cannot buy: "SR" shown and reacting, "S" shown only, "" hidden. A behaviour that the game does not know shows no
// button.
TEST_F(GoodsTest, ASpendPopupsButtonShowsAndReactsAsItsBehaviourSays) {
  StartHolding(R"("kelp": 1, "diamond": 100)");
  using Behaviour = SpendConsumablePopupModel::ButtonBehaviour;
  const auto button = [&](Behaviour behaviour, const std::string& uid, int count) {
    const auto model = New<SpendConsumablePopupModel>();
    model->Consumables = {{Goods(uid), count}};
    model->ButtonLocalizationKey = "button.get_more";
    model->Behaviour = behaviour;
    const auto shown = Await(ShowElementCommand(model, false).Execute());
    // Stays "?" if the popup has no Confirm button at all, which keeps that case apart from a
    // hidden one.
    std::string seen = "?";
    // Inactive objects are included, or a hidden button would not be found and would read "?"
    // instead of "".
    for (const auto& target : shown->View()->GetSceneObject()->GetComponentsInChildren<ButtonTarget>(Inactive::Include))
      if (target->Owner()->Name() == "Confirm")
        seen = std::string(target->Owner()->IsActiveSelf() ? "S" : "") + (target->IsInteractable() ? "R" : "");
    Await(HideElementCommand(shown).Execute());
    return seen;
  };
  // Each row is a behaviour's number and the three readings in the order of the calls below: 1
  // kelp, which is held; 3 kelp, of which the 2 missing cost 8 of the 100 diamonds; and 3 relics,
  // which have no price.
  const std::vector<std::pair<int, std::vector<std::string>>> table = {{0, {"SR", "SR", "S"}}, {1, {"SR", "SR", "SR"}},
                                                                       {2, {"", "SR", ""}},    {3, {"SR", "SR", ""}},
                                                                       {4, {"SR", "SR", "S"}}, {9, {"", "", ""}}};
  for (const auto& [behaviour, expected] : table) {
    const auto as = static_cast<Behaviour>(behaviour);
    EXPECT_EQ((std::vector<std::string>{button(as, "kelp", 1), button(as, "kelp", 3), button(as, "relic", 3)}),
              expected)
        << "behaviour " << behaviour;
  }
}

// No moment holds the diamonds taken and the goods not yet given, which a failure or a closed game would make for good.
TEST_F(GoodsTest, APurchaseTakesItsDiamondsInTheWriteThatGivesTheGoods) {
  StartHolding(R"("kelp": 0, "diamond": 20)");
  std::vector<std::pair<int, int>> heard;
  // Each update message records both counts as they are at that moment, so a purchase in two
  // writes would leave a second entry or one with unequal progress.
  const auto listener = Message::Other::UpdateConsumables::Subscribe(
      [&](const auto&) { heard.emplace_back(Count("diamond"), Count("kelp")); });
  Await(BuyConsumablesCommand{.Consumables = {{Goods("kelp"), 3}}, .SourceActionName = "resources"}.Execute());
  // One message only, with 20 - 3 * 4 = 8 diamonds and all 3 kelp.
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{8, 3}}));
}

TEST_F(GoodsTest, TheLastOfACropIsSpentOnlyOnAYesAndOnlyIfItIsStillThere) {
  StartHolding(R"("kelp": 2, "diamond": 0)");
  // The count equals all the kelp held, which is what brings up the question. The same command
  // object is executed anew for each answer.
  const SpendConsumablesCommand spend{
      .ConsumableUid = "kelp", .ConsumableCount = 2, .DisablePopup = true, .LastCropVerification = true};
  // Runs `meanwhile` after the question has opened and before it is answered, so the stock can
  // change under a waiting spend. The spend has to check the stock again after the answer.
  const auto answer = [&](const std::string& button, const Action& meanwhile, bool opensBank = false) {
    const Task<> payment = spend.Execute();
    Player::Reach(button);
    meanwhile();
    Player::Tap(button);
    Player::ExpectNo(button);
    if (opensBank) {
      Player::Reach("OfferBankPopupModel");
      Player::Back();
    }
    return !Await(WasCancelled(payment));
  };
  // A negative count takes goods away.
  const auto add = [&](int count) { Await(AddConsumablesCommand{{{Goods("kelp"), count}}}.Execute()); };

  EXPECT_FALSE(answer("No", [] {}));
  // With one left and no diamonds, the missing one is offered in the bank, which is closed.
  EXPECT_FALSE(answer("Yes", [&] { add(-1); }, true));
  // Neither the refusal nor the closed bank took anything; the one that is gone was removed by the
  // test itself.
  EXPECT_EQ(Count("kelp"), 1);
  add(1);
  EXPECT_TRUE(answer("Yes", [] {}));
  EXPECT_EQ(Count("kelp"), 0);
}

TEST_F(GoodsTest, ASpeedUpTakesABoosterThenDiamondsAndNeverPaysOut) {
  StartHolding(R"("booster_speedup": 1, "diamond": 10)");
  // Prices of -3 and 0 must use up nothing, not even the booster. The first 4 then takes the
  // booster and the second takes diamonds, 10 - 4 = 6. Had a free speed-up used the booster, both
  // would cost diamonds and 2 would be left.
  for (const int price : {-3, 0, 4, 4})
    Await(ChargeSpeedUpCommand{"diamond", price, "booster_speedup", "speedup"}.Execute());
  EXPECT_EQ(Count("booster_speedup"), 0);
  EXPECT_EQ(Count("diamond"), 6);
}

TEST_F(GoodsTest, ATemporaryBoosterKeepsTheLaterEndAndEndsAlsoWhileTheGameIsClosed) {
  StartGame();
  Await(ActivateTemporaryBoosterCommand{"booster_storage", "", 10s}.Execute());
  // The shorter run must not cut the longer one: at 8 seconds the boost still holds, and at 11 it
  // is gone from the profile.
  Await(ActivateTemporaryBoosterCommand{"booster_storage", "", 2s}.Execute());
  Await(ActivateTemporaryBoosterCommand{"booster_max_energy", "", 1h}.Execute());
  RunFor(8s);
  EXPECT_EQ(Await(GetBoosterModuleCommand{"storage_boost"}.Execute())->Label(), "+50%");
  RunFor(3s);
  EXPECT_FALSE(Pipe().IsPathExist("boosters.storage_boost"));

  // The hour runs out during the two hours away, so the end has to be noticed after the start and
  // the stored effect removed then.
  RestartGame(2h);
  RunFor(1s);
  EXPECT_FALSE(Pipe().IsPathExist("boosters.max_energy"));
  EXPECT_TRUE(Await(GetBoosterModuleCommand{"max_energy"}.Execute())->DeactivatedEffect());
}

TEST_F(GoodsTest, ChanceKeepsToItsBoundsAndASmartPackGivesTheScarcest) {
  StartHolding(R"("kelp": 5, "coin": 1)");
  const auto random = New<RandomItemConsumableAttachment>(
      std::vector<RandomItemConsumableAttachment::Item>{{Goods("kelp"), 1, 1000}}, 0.5f);
  // A locked attachment keeps its count while time passes. Once unlocked, it shows another one.
  const int first = random->Count();
  random->LockUpdate(true);
  RunFor(1s);
  EXPECT_EQ(random->Count(), first);
  random->LockUpdate(false);
  EXPECT_NE(random->Count(), first);
  // The clone no longer carries the chance of 0.5 but reports a certain 1.
  EXPECT_EQ(random->Clone()->Probability(), 1);

  const auto pack = New<RandomSmartAttachmentsPack>(
      std::vector<RandomSmartAttachmentsPack::Item>{{Goods("kelp")}, {Goods("coin")}, {Goods("relic")}}, 1, 2);
  // The player holds 5 kelp, 1 coin and no relic, and the pack gives two of the three. They come
  // scarcest first, relic and then coin, and kelp is left out.
  const auto given = Cast<IAttachmentContainer>(pack->Clone())->GetAttachmentsOf<IConsumableAttachment>();
  ASSERT_EQ(given.size(), 2u);
  EXPECT_EQ(given[0]->GetConsumableConfig()->Uid(), "relic");
  EXPECT_EQ(given[1]->GetConsumableConfig()->Uid(), "coin");
}

TEST_F(GoodsTest, TheTimersOfATooltipsBoosterLinesGoWithTheTooltip) {
  StartGame();
  Await(ActivateTemporaryBoosterCommand{"booster_storage", "", 1h}.Execute());
  const auto booster = Await(GetBoosterModuleCommand{"storage_boost"}.Execute());
  // Shows one booster on two lines, lets their timers run, hides the tooltip and counts the timers
  // still alive. The second after hiding gives them time to go.
  const auto showAndHide = [&] {
    const auto model = New<BoosterMultipleTooltipModel>();
    model->TargetTransform = Scene::FindFirst<RectTransform>();
    model->Boosters = {booster, booster};
    const auto handler = Await(ShowElementCommand(model, false).Execute());
    RunFor(2s);
    Await(HideElementCommand(handler).Execute());
    RunFor(1s);
    return LiveObjects()["Timer"];
  };
  // The first round sets the baseline, since the game has timers of its own; only growth in the
  // second round would mean that a tooltip leaves some behind.
  const int64_t timers = showAndHide();
  EXPECT_EQ(showAndHide(), timers);
}

TEST(BoosterLabel, ReadsAsItsTypeSays) {
  using enum BoosterLabelType;
  // Strengths are factors around 1, except for AddAmount. Rounding to ten goes down here: 0.75 is
  // 25 percent off and reads "+20%". ReversePercents takes the difference, 1 - 0.8 = 20 percent,
  // not the quotient 1 / 0.8, which would give 25. MultiplierReverse does divide, 1 / 0.5 = 2, so
  // a strength of 0 needs a text of its own.
  const std::tuple<BoosterLabelType, float, const char*> cases[] = {{AddPercents, 1.25f, "+25%"},
                                                                    {AddPercents, 0.8f, "-20%"},
                                                                    {SubstractPercentsRoundTen, 0.7f, "+30%"},
                                                                    {SubstractPercentsRoundTen, 0.75f, "+20%"},
                                                                    {ReversePercents, 0.8f, "+20%"},
                                                                    {MultiplierReverse, 0.5f, "x2"},
                                                                    {MultiplierReverse, 0, "-100%"},
                                                                    {AddAmount, 5, "+5"},
                                                                    {None, 5, ""}};
  for (const auto& [type, strength, text] : cases) EXPECT_EQ(BoosterLabel(type, strength), text);
}

// A stored effect without its end has ended long ago, and says nothing of its strength; one with both reads as written.
TEST(BoosterEffect, AStoredEffectWithoutItsEndHasNoStrength) {
  const BoosterEffect written{1234, 0.25f};
  const BoosterEffect read = BoosterEffect::FromJson(written.ToJson());
  EXPECT_EQ(read.EndTime, 1234);
  EXPECT_EQ(read.Strength, 0.25f);
  // A missing end and a null one count alike: the end becomes 0, and the stored strength of 2 is
  // dropped with it.
  for (const char* stored : {R"({"strength": 2})", R"({"endTime": null, "strength": 2})", "{}"}) {
    const BoosterEffect broken = BoosterEffect::FromJson(Json::Parse(stored));
    EXPECT_EQ(broken.EndTime, 0) << stored;
    EXPECT_EQ(broken.Strength, 0) << stored;
  }
}

}  // namespace

}  // namespace Tidewell
