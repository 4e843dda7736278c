/*
 * Checks voyage rules on small objects built by hand: stored records, content read from inline
 * JSON, loot splitting, legacy contracts and scroll arithmetic. Action trees are loaded by Load,
 * bound to a voyage's Context by Initialize, and then run against an ExpeditionContext from
 * VoyageAt. An action leaves its effect in that context, so the tests read the branch taken from
 * the message texts and the timing from EventsTime and the Continue fields. Random is seeded in
 * each run, which keeps every draw repeatable.
 */
#include "base/stored/stored_reader.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/sub_location_item_model.h"
#include "game/ui/widgets/scroll_rect_buttons.h"
#include "game/voyages/expedition_context.h"
#include "game/voyages/expedition_events_generator.h"
#include "game/voyages/expedition_record.h"
#include "game/voyages/stone_pier_item_config.h"
#include "game/voyages/stone_pier_state.h"
#include "game/voyages/voyage_messages.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

class VoyageRulesTest : public EngineTest {
protected:
  template <class T>
  static Ref<T> Load(std::string_view text) {
    StoredLinks links;
    return Cast<T>(LoadStored(Json::Parse(text), "test", links));
  }

  // A voyage of so many loaded boxes that has sailed for `seconds`.
  static Ref<ExpeditionContext> VoyageAt(int loaded, int seconds) {
    auto voyage = New<ExpeditionContext>();
    voyage->FullBoxesCounter = loaded;
    voyage->StartTime = DateTime::FromUnixSeconds(1'700'000'000);
    voyage->Duration = 3600s;
    // EventsTime counts from StartTime and is no clock time: 600 means ten minutes into a voyage
    // of one hour.
    voyage->EventsTime = Seconds(seconds);
    return voyage;
  }

  // The texts of the messages that an action tree writes for one run.
  static std::vector<std::string> Run(const Ref<IExpeditionAction>& action, const Ref<ExpeditionContext>& voyage,
                                      uint64_t seed = 1) {
    // Binds the tree to this voyage's Context before it runs, so one loaded action can serve
    // several voyages in turn.
    action->Initialize(voyage->Context);
    Random random(seed);
    // The present passed here lies 100'000'000 s after VoyageAt's start, so a phase finds its
    // steps in the past and plays through to its end in one call.
    action->Run(voyage, random, 1'800'000'000, nullptr);
    std::vector<std::string> texts;
    // Messages is not cleared beforehand: a second Run on the same voyage returns the earlier
    // texts too.
    for (const auto& message : voyage->Messages) texts.push_back(message->Text());
    return texts;
  }

  // With a single text there is nothing to draw, so the key alone tells which child ran.
  static std::string Line(const std::string& key) {
    return R"({ "$type": "ExpeditionMessage", "_messages": [")" + key + R"("] })";
  }
};

TEST_F(VoyageRulesTest, AStoredBoxIsAnArrayOfUidCountAndState) {
  Expedition record;
  record.State = "idle";
  record.StartTime = 1'700'000'000;
  record.Boxes = {{"wheat", 12, "idle"}, {"bread", 4, "full"}, {"milk", 6, "idle"}};
  const Json json = record.ToJson();
  EXPECT_EQ(json["boxes"], Json::Parse(R"([["wheat", 12, "idle"], ["bread", 4, "full"], ["milk", 6, "idle"]])"));
  EXPECT_EQ(json["startTime"].As<int64_t>(), 1'700'000'000);

  // One flaw for each box: wheat has no state, bread has a fourth value too many, milk is an
  // object, and corn has a null where the state belongs.
  const Expedition back = Expedition::FromJson(Json::Parse(R"({"state": "exploring", "startTime": 1700000000,
                      "boxes": [["wheat", 12], ["bread", 4, "full", "extra"], {"uid": "milk"}, ["corn", 3, null, "x"]]})"));
  // Only the object among the boxes is reported and dropped. The surplus value is ignored, and
  // corn moves up to index 2.
  EXPECT_EQ(TakeErrors("is no array"), 1);
  ASSERT_EQ(back.Boxes.size(), 3u);
  EXPECT_EQ(back.Boxes[0].Uid, "wheat");
  EXPECT_EQ(back.Boxes[0].Count, 12);
  EXPECT_FALSE(back.Boxes[0].State);
  EXPECT_EQ(back.Boxes[1].State, "full");
  EXPECT_FALSE(back.Boxes[2].State);  // Reading stops at the null.
  EXPECT_EQ(back.StartTime, 1'700'000'000);
  EXPECT_FALSE(Expedition::FromJson(Json::Object()).State);
  // A record that is no object, or a box whose uid is a number, throws, whereas a box that is no
  // array costs just that entry.
  EXPECT_THROW(Expedition::FromJson(Json::Parse("[1, 2]")), FormatError);
  EXPECT_THROW(Stored::ExpeditionBox::FromJson(Json::Parse("[5, 1, \"idle\"]")), FormatError);
}

TEST_F(VoyageRulesTest, TheLevelEntryIsTheHighestAtOrBelowThePlayersAndEmptyLevelsTakeTheGoodsBefore) {
  const auto config = Load<ExpeditionConfig>(R"({ "$type": "ExpeditionConfig", "_minLevel": 3,
    "_consumablesMaxForEachLootBox": [10],
    "_configDependsFromBox": [{ "_uid": 1, "_time": 60, "_autoBackTime": 90 }],
    "_expeditionLevels": [
      { "_level": 3, "_boxesNumber": 1, "_resourcesInternal": [{ "_minNumber": 1, "_maxNumber": 2, "_rates": [{ "_rate": 1 }] }] },
      { "_level": 8, "_boxesNumber": 1 },
      { "_level": 15, "_boxesNumber": 1, "_resourcesInternal": [{ "_minNumber": 1, "_maxNumber": 2 }] }] })");
  ExpeditionActionContexts contexts;
  config->Initialize(contexts);
  EXPECT_EQ(TakeErrors("merge ExpeditionLevels not implemented"), 1);
  // Level 2 lies below the lowest entry, so there is none to give. 8 matches exactly, and 40 falls
  // back to 15, the highest entry.
  EXPECT_EQ(config->GetConfigByLevel(2), nullptr);
  EXPECT_EQ(config->GetConfigByLevel(8)->Level(), 8);
  EXPECT_EQ(config->GetConfigByLevel(40)->Level(), 15);
  EXPECT_EQ(config->GetConfigByLevel(8)->Resources().size(), 1u);  // Level 3's, though it has none of its own.
  EXPECT_TRUE(config->Validate().empty());
}

TEST_F(VoyageRulesTest, ABoxQuantityScalesWithTheLevelAndItsUpperBoundIsNeverDrawn) {
  // Equal bounds leave no span to draw from, so 13 is the fixed base and only the scaling shows.
  EXPECT_EQ(ExpeditionResource(nullptr, 13, 13, 0.5f).GetRandomNumber(7), 46);  // ceil(0.5 x 7 x 13)
  // A level or a factor of zero would scale the quantity to nothing; it stays 13 in both cases.
  EXPECT_EQ(ExpeditionResource(nullptr, 13, 13, 0.5f).GetRandomNumber(0), 13);
  EXPECT_EQ(ExpeditionResource(nullptr, 13, 13, 0).GetRandomNumber(7), 13);
  // Ten values are possible, 10 to 19. Over 200 draws an upper bound that could be drawn would
  // almost surely turn up.
  for (int draw = 0; draw < 200; ++draw) {
    const int count = ExpeditionResource(nullptr, 10, 20, 0).GetRandomNumber(5);
    EXPECT_GE(count, 10);
    EXPECT_LT(count, 20);
  }
}

TEST_F(VoyageRulesTest, TheGoodsGoIntoAsManyBoxesAsTheFirstThresholdThatHoldsThem) {
  const std::vector<uint32_t> thresholds{100, 250, 500};
  // The total is 37 + 143 = 180, which is over 100 but fits 250, the second threshold, hence two
  // boxes. 37 does not halve evenly, so the first box gets 18 and the last takes the remaining 19.
  const auto two = SplitIntoLootBoxes({{"milk", 37}, {"egg", 143}}, thresholds);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].at("milk"), 18u);
  EXPECT_EQ(two[1].at("milk"), 19u);
  EXPECT_EQ(two[0].at("egg") + two[1].at("egg"), 143u);

  // Above every threshold the goods still come ashore, in as many boxes as there are thresholds.
  const auto many = SplitIntoLootBoxes({{"milk", 600}}, thresholds);
  ASSERT_EQ(many.size(), 3u);
  EXPECT_EQ(many[0].at("milk") + many[1].at("milk") + many[2].at("milk"), 600u);

  // No goods fit the first threshold and give one empty box. Without thresholds there is no box
  // for nothing, but goods still get one, so that they are not lost.
  const auto none = SplitIntoLootBoxes({}, thresholds);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_TRUE(none[0].empty());
  EXPECT_TRUE(SplitIntoLootBoxes({}, {}).empty());
  EXPECT_EQ(SplitIntoLootBoxes({{"milk", 5}}, {}).size(), 1u);
}

TEST_F(VoyageRulesTest, ALegacySubItemsContractsAreGroupsOfFourValuesBothWays) {
  SubLocationItemModel legacy;
  // Each group is id, timestamp, processing, complete. The null in the first group stands where
  // processing belongs.
  legacy.FlashContracts = {Json("chest"), Json(1700000000), Json(),      Json(true),
                           Json("box"),   Json(5),          Json(false), Json(false)};
  SubLocationItemModel current;
  StonePierLocationItemMigrationData::MigrateSubContractsFrom(legacy, current);
  ASSERT_EQ(current.Contracts.size(), 2u);
  EXPECT_EQ(current.Contracts[0]->Id, "chest");
  EXPECT_EQ(current.Contracts[0]->TimestampLegacy, 1700000000);
  EXPECT_TRUE(current.Contracts[0]->Processing);  // Missing reads as processing.
  EXPECT_TRUE(current.Contracts[0]->Complete);
  EXPECT_FALSE(current.Contracts[1]->Processing);

  // Six values are one whole group and half of another; the half is dropped. The target still
  // holds two contracts from the first call, so a count of one also shows that migrating replaces
  // them and does not append.
  legacy.FlashContracts.resize(6);
  StonePierLocationItemMigrationData::MigrateSubContractsFrom(legacy, current);
  EXPECT_EQ(current.Contracts.size(), 1u);

  SubLocationItemModel written;
  StonePierLocationItemMigrationData::MigrateSubContractsTo(current, written);
  // Processing was null in the source and is written as true: the default taken on reading becomes
  // a stored value.
  EXPECT_EQ(written.FlashContracts,
            (std::vector<Json>{Json("chest"), Json(int64_t{1700000000}), Json(true), Json(true)}));
}

TEST_F(VoyageRulesTest, BranchesRunTheChildOfTheirThresholdSpanOrWeight) {
  const std::string children = "[" + Line("one") + "," + Line("two") + "," + Line("three") + "]";
  // The child is that of the highest threshold reached: 4 boxes reach 3 but not 5, so the second
  // runs. 0 boxes reach none, and nothing runs.
  const auto byBoxes = Load<IExpeditionAction>(R"({ "$type": "ByFilledBoxNumber", "_number": [1, 3, 5], "_actions": )" +
                                               children + " }");
  EXPECT_EQ(Run(byBoxes, VoyageAt(4, 0)), std::vector<std::string>{"two"});
  EXPECT_TRUE(Run(byBoxes, VoyageAt(0, 0)).empty());
  // 5 boxes reach the third threshold, but there is one child, so the choice is held to the last
  // one present.
  const auto fewChildren = Load<IExpeditionAction>(
      R"({ "$type": "ByFilledBoxNumber", "_number": [1, 3, 5], "_actions": [)" + Line("one") + "] }");
  EXPECT_EQ(Run(fewChildren, VoyageAt(5, 0)), std::vector<std::string>{"one"});

  // Four bounds make three spans, each including its start and excluding its end: 600 belongs to
  // the second span, and 1800 is past the last.
  const auto byTime = Load<IExpeditionAction>(R"({ "$type": "ByTime", "_seconds": [0, 600, 1200, 1800], "_actions": )" +
                                              children + " }");
  EXPECT_EQ(Run(byTime, VoyageAt(1, 600)), std::vector<std::string>{"two"});
  EXPECT_TRUE(Run(byTime, VoyageAt(1, 1800)).empty());
  // Progress is the events time over the duration: 3600 / 3600 = 1 opens the third span, which the
  // bound of 2 keeps open for the end of the voyage.
  const auto byProgress = Load<IExpeditionAction>(
      R"({ "$type": "ByTravelProgress", "_progress": [0, 0.5, 1, 2], "_actions": )" + children + " }");
  EXPECT_EQ(Run(byProgress, VoyageAt(1, 3600)), std::vector<std::string>{"three"});

  const auto weighted =
      Load<IExpeditionAction>(R"({ "$type": "ExpeditionRandom", "_rates": [0, 1, 1], "_actions": )" + children + " }");
  // A weight of zero rules the first child out. Each seed gets a fresh voyage, because front()
  // would otherwise keep showing the first run's message.
  for (uint64_t seed = 1; seed < 60; ++seed) EXPECT_NE(Run(weighted, VoyageAt(1, 0), seed).front(), "one");
}

TEST_F(VoyageRulesTest, TheShipTurnsBackFromHalfItsTimeBeforeItsAutoBackMoment) {
  const auto turn = Load<IExpeditionAction>(R"({ "$type": "TryTurnBack" })");
  // The handler captures this list by reference, so it is declared before the subscription and
  // outlives it.
  std::vector<DateTime> turns;
  const auto heard = Message::Other::ExpeditionEvent::Subscribe(
      [&](const Message::Other::ExpeditionEvent& event) { turns.push_back(event.Time); });
  auto voyage = VoyageAt(1, 3599);
  // Half of the 3600 s duration is 1800 s, and 5400 - 1800 = 3600. At 3599 s the ship sails on, at
  // 3600 s it turns.
  voyage->AutoBackTime = voyage->StartTime + 5400s;  // Turning point: an hour after the start.
  Run(turn, voyage);
  EXPECT_TRUE(turns.empty());
  voyage->EventsTime = 3600s;
  Run(turn, voyage);
  ASSERT_EQ(turns.size(), 1u);
  // The event carries the moment of the turn on the voyage's clock, not the much later present
  // that Run passes in.
  EXPECT_EQ(turns[0], voyage->StartTime + 3600s);
}

TEST_F(VoyageRulesTest, AMessageWithTheLastIndexTakesTheSamePlaceOrDrawsItsOwn) {
  const auto first = Load<IExpeditionAction>(R"({ "$type": "ExpeditionMessage", "_messages": ["a0", "a1", "a2"] })");
  const auto same = Load<IExpeditionAction>(
      R"({ "$type": "ExpeditionMessage", "_messages": ["b0", "b1", "b2"], "_useLastIndex": true })");
  const auto shorter =
      Load<IExpeditionAction>(R"({ "$type": "ExpeditionMessage", "_messages": ["c0"], "_useLastIndex": true })");
  // The three actions share one voyage and one Random, and their order matters, since each draw
  // leaves the index that the next action may take up. The seeds vary the place that the first one
  // draws.
  for (uint64_t seed = 1; seed < 20; ++seed) {
    auto voyage = VoyageAt(1, 0);
    first->Initialize(voyage->Context);
    same->Initialize(voyage->Context);
    shorter->Initialize(voyage->Context);
    Random random(seed);
    first->Run(voyage, random, 0, nullptr);
    same->Run(voyage, random, 0, nullptr);
    ASSERT_EQ(voyage->Messages.size(), 2u);
    // Without their first letter the texts are the bare index, so "a2" has to be followed by "b2".
    EXPECT_EQ(voyage->Messages[0]->Text().substr(1), voyage->Messages[1]->Text().substr(1));
    shorter->Run(voyage, random, 0, nullptr);
    EXPECT_EQ(voyage->Messages[2]->Text(), "c0");
    // The index left by the others can be as high as 2, past the end of a list of one. The action
    // then draws from its own list and leaves 0 as the last index.
    EXPECT_EQ(ExpeditionMessage::LastMessageIndex(), 0);
  }
}

TEST_F(VoyageRulesTest, APhaseStepsOnItsOwnClockUntilItsEndAndWaitsForAStepInTheFuture) {
  // Content that would end a phase at once, or repeat one without a pause, does not load.
  EXPECT_THROW(Load<ExpeditionPhase>(R"({ "$type": "ExpeditionPhase", "_delay": [100], "_untilProgress": 0 })"),
               ContentError);
  EXPECT_THROW(
      Load<ExpeditionPhase>(R"({ "$type": "ExpeditionPhase", "_delay": [0], "_repeat": true, "_untilProgress": 1 })"),
      ContentError);

  // The phase ends at 250 s, well before progress 1 at 3600 s. Steps fall at 100 and 200; the
  // next, at 300, would lie past the end.
  const auto bounded = Load<ExpeditionPhase>(R"({ "$type": "ExpeditionPhase", "_delay": [100], "_repeat": true,
    "_untilProgress": 1, "_delayToNextPhase": [250], "_actions": [)" +
                                             Line("step") + "] }");
  auto voyage = VoyageAt(1, 0);
  EXPECT_EQ(Run(bounded, voyage).size(), 2u);
  EXPECT_EQ(voyage->EventsTime, 250s);  // Put back to the phase's end.

  const auto repeating = Load<ExpeditionPhase>(R"({ "$type": "ExpeditionPhase", "_delay": [100], "_repeat": true,
    "_untilProgress": 1, "_actions": [)" + Line("step") +
                                               "] }");
  voyage = VoyageAt(1, 0);
  repeating->Initialize(voyage->Context);
  Random random(1);
  const int64_t start = ToServerSeconds(voyage->StartTime);
  // Run's fixed present would play the whole phase, so the present is given by hand. At 150 s the
  // step at 100 has been played and the one at 200 is 50 s away, which is what the Continue fields
  // hold.
  repeating->Run(voyage, random, start + 150, nullptr);
  EXPECT_EQ(voyage->Messages.size(), 1u);
  EXPECT_EQ(voyage->ContinuePhase, repeating);
  EXPECT_EQ(voyage->ContinueDelay, 50);
  EXPECT_EQ(voyage->ContinueLastStepDelay, 100);
  EXPECT_EQ(voyage->EventsTime, 100s);
  EXPECT_TRUE(repeating->IsThisContinuePhase(*voyage));
  // The second call resumes from the Continue fields: the steps at 200 to 1000 add nine messages
  // to the one already there.
  repeating->Run(voyage, random, start + 1000, nullptr);
  EXPECT_EQ(voyage->Messages.size(), 10u);  // Every 100 s up to the present, the waiting step first.
  EXPECT_EQ(voyage->Messages.back()->EventsTime(), 1000s);
}

TEST_F(VoyageRulesTest, ScrollButtonsPageByWholeElements) {
  // Seven items in groups of three need a third, partly filled element; six fill two exactly.
  EXPECT_EQ(ScrollRectButtons::GetTotalElementsCount(7, 3), 3);
  EXPECT_EQ(ScrollRectButtons::GetTotalElementsCount(6, 3), 2);
  // Five elements over a length of 500 take 100 each, so 300 shows three of them.
  EXPECT_EQ(ScrollRectButtons::GetVisibleElementsCount(500, 300, 5), 3);
  // Five elements with three visible leave two steps of 0.5 each. Index 1 is one step, and index 4
  // is held to the end at 1.
  EXPECT_FLOAT_EQ(ScrollRectButtons::ElementIndexToNormalizedPosition(1, 5, 3), 0.5f);
  EXPECT_FLOAT_EQ(ScrollRectButtons::ElementIndexToNormalizedPosition(4, 5, 3), 1.f);
  // With all elements visible there are no steps to divide by, and index 2 gives the end position.
  EXPECT_FLOAT_EQ(ScrollRectButtons::ElementIndexToNormalizedPosition(2, 3, 3), 1.f);
  // The position is rounded to the nearest step: 0.24 x 2 = 0.48 gives 0, 0.26 x 2 = 0.52 gives 1,
  // and 0.9 x 2 = 1.8 gives 2.
  EXPECT_EQ(ScrollRectButtons::NormalizedPositionToElementIndex(0.24f, 5, 3, 0.01f), 0);
  EXPECT_EQ(ScrollRectButtons::NormalizedPositionToElementIndex(0.26f, 5, 3, 0.01f), 1);
  EXPECT_EQ(ScrollRectButtons::NormalizedPositionToElementIndex(0.9f, 5, 3, 0.01f), 2);
  EXPECT_EQ(ScrollRectButtons::NormalizedPositionToElementIndex(0.5f, 3, 3, 0.01f), 0);
}

}  // namespace
}  // namespace Tidewell
