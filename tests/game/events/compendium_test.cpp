/*
 * Plays a quest of counting tasks with a ladder of rewards, set up either among the town's quests
 * or in an island's saved state, and checks what is earned, claimed, paid and stored. The tests
 * own goods through SetCount to earn points, then claim through the quest, the utility, the
 * popup's button or the command that closes the island, and compare the player's counts with the
 * stored state. The order is fixed: content is written first, then the game starts, then the quest
 * is fetched, since the session serves it. The last test checks the progress bar's arithmetic
 * without a game.
 */
#include <algorithm>

#include "base/json/json.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/documents/serializable.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/events/compendium/compendium_popup.h"
#include "game/events/compendium/compendium_utility.h"
#include "game/events/compendium/give_compendium_rewards_command.h"
#include "game/location/config/location_config.h"
#include "game/narrative/quests/compendium_quest.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_commands.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/services/content/commands/load_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/popups/reward_list_popups.h"
#include "game/ui/targets/text_target.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

// Two tasks, planks for 10 points and a brick for 20, and a ladder of coins at 10, diamonds at 30 and the sea statue
// at 30 as well.
std::string Book(const std::string& uid = "book") {
  // The uid fills only the quest's own "_uid"; the sub-quest keeps "book", which
  // "_startSubQuestUid" must match. Claims go by place in the ladder, so the two rungs at 30
  // points stay apart as 1 and 2.
  return R"({ "$type": "QuestConfig", "_quest": { "$type": "CompendiumQuest", "_uid": ")" + uid + R"(",
    "_questChainUids": ["isle"], "_startSubQuestUid": "book",
    "_subQuests": [{ "$type": "CompendiumSubQuest", "_uid": "book",
      "_triggers": [{ "$type": "ConsumableChangeTrigger", "_anyConsumable": true }],
      "_completeConditions": [
        { "$type": "ConsumableCountCondition", "_serializeId": "planks", "_consumableConfigs": ["Consumables/plank"],
          "_minCount": 2, "_compendiumPoints": 10, "_iconConfig": "Consumables/plank" },
        { "$type": "ConsumableCountCondition", "_serializeId": "bricks", "_consumableConfigs": ["Consumables/brick"],
          "_minCount": 1, "_compendiumPoints": 20, "_iconConfig": "Consumables/brick" } ] }],
    "_compendiumRewards": [
      { "$type": "CompendiumReward", "_compendiumPoints": 10, "_attachments": [
        { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/coin", "_count": 50 }] },
      { "$type": "CompendiumReward", "_compendiumPoints": 30, "_attachments": [
        { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/diamond", "_count": 4 }] },
      { "$type": "CompendiumReward", "_compendiumPoints": 30, "_attachments": [
        { "$type": "LocationItemAttachment", "_locationItemConfig": "LocationItems/sea_statue" }] } ] } })";
}

// Offers two settings. After SetTownBook the quest has to be started with StartBook; SetIsland
// goes with a profile from IslandState, where the quest is already started.
class CompendiumTest : public ProfileTest {
protected:
  CompendiumTest() { RunsEvents = true; }  // The server's events schedule runs.
  // The book runs among the town's quests, where its tasks count the town's goods.
  void SetTownBook() {
    // The uid "book" is what StartBook and BookQuest ask for, and its reference leads to the file
    // written just below, so the names have to change together.
    SetContent("narrative/quests/Quests/town.json", R"({ "$type": "QuestManagerConfig",
      "_traits": [{ "$type": "LocationDependedTrait", "_locationUid": "town" }],
      "_questConfigReferenceInfos": [
        { "_questUid": "feed_hens", "_questConfigReference": "Quests/FirstSteps/feed_hens" },
        { "_questUid": "book", "_questConfigReference": "Quests/Test/book" } ] })");
    SetContent("narrative/quests/Quests/Test/book.json", Book());
  }

  // An island "isle" whose book the town rebuilds from the state when the island closes.
  void SetIsland() {
    // The files form a chain: Locations/isle names LocationDescriptions/isle, which names both
    // Quests/isle and the book's own config. The tests load only the first link, so a renamed file
    // has to be renamed in the link before it too.
    SetContent("narrative/quests/Quests/Test/book.json", Book());
    SetContent("events/test/Quests/isle.json", R"({ "$type": "QuestManagerConfig",
      "_questConfigReferenceInfos": [{ "_questUid": "book", "_questConfigReference": "Quests/Test/book" }] })");
    SetContent("events/test/LocationDescriptions/isle.json", R"({ "$type": "EventLocationDescriptionConfig",
      "_locationType": "TemporaryExpedition", "_locationUid": "isle", "_questsConfigReference": "Quests/isle",
      "_compendiumQuestConfigReference": "Quests/Test/book" })");
    SetContent("events/test/Locations/isle.json",
               R"({ "$type": "LocationConfig", "_locationType": "TemporaryExpedition",
      "_locationDescriptionConfig": "LocationDescriptions/isle" })");
  }

  static Ref<IQuestsService> Quests() { return Session::Service::Get<IQuestsService>(); }
  static Ref<CompendiumQuest> BookQuest() {
    return As<CompendiumQuest>(QuestServiceExtensions::TryGetQuest(*Quests(), "book"));
  }
  static bool Claimed(const Ref<ICompendiumQuest>& quest, size_t index) {
    // The index is the reward's place in "_compendiumRewards", the same number under which a claim
    // is stored.
    return quest->CompendiumRewards().at(index)->Claimed();
  }

  // Goes through the session's quest service, so the game must be running. Goods owned before the
  // start count as well: a test that sets planks and a brick first finds the whole ladder open
  // right after this call.
  Ref<CompendiumQuest> StartBook() {
    Await(Quests()->StartQuest("book"));
    Step(2);
    return BookQuest();
  }

  // The quest's state is pasted in as raw text, so it must be valid JSON by itself. The names
  // "isle" and "book" are those of SetIsland's configs.
  static Json IslandState(const std::string& questState) {
    return Json::Parse(R"({ "locations": { "isle": { "locationType": "TemporaryExpedition", "eventState": "Started",
      "clientVersion": "1", "quests": { "book": )" +
                       questState + R"( } } } })");
  }
};

TEST_F(CompendiumTest, ClaimsAreStoredByPositionAndReadBackByTheMembersNameAlone) {
  SetTownBook();
  StartGame();
  const auto book = StartBook();
  ASSERT_TRUE(book);
  // The mark is set on the reward itself, with nothing paid, so that the test sees only how claims
  // are stored.
  book->CompendiumRewards().at(2)->SetClaimed(true);
  Await(UpdateQuestCommand{.Quest = book}.Execute());
  Json stored = Json::Object();
  ASSERT_TRUE(book->TrySerialize(stored));
  // A claim is written with its index both as name and as value, while the map flags, none of them
  // set yet, give an empty object and not a missing member.
  EXPECT_EQ(stored["claimed"], Json::Object({{"2", 2}}));
  EXPECT_EQ(stored["condition_completed_on_last_map"], Json::Object());

  // Only the name counts; a form without the map flags keeps them as they are.
  book->CompendiumConditions().at(0)->SetCompletedOnLastMap(true);
  Json older = stored;
  older.Set("claimed", Json::Object({{"1", 7}}));
  older.Remove("condition_completed_on_last_map");
  ASSERT_TRUE(book->TryDeserialize(older));
  // Reading replaces the whole set of claims: the statue at index 2, claimed above, is open again
  // because the form no longer names it.
  EXPECT_FALSE(Claimed(book, 0));
  EXPECT_TRUE(Claimed(book, 1));
  EXPECT_FALSE(Claimed(book, 2));
  EXPECT_TRUE(book->CompendiumConditions().at(0)->CompletedOnLastMap());

  // Without "claimed" nothing changes at all.
  older.Remove("claimed");
  ASSERT_TRUE(book->TryDeserialize(older));
  // The claim from the previous read still stands: a missing "claimed" leaves the marks alone,
  // where a present one replaces them.
  EXPECT_TRUE(Claimed(book, 1));
}

TEST_F(CompendiumTest, PointsOpenEachRewardAtItsThresholdAndTheTasksDoneOnAMapAreKeptOnce) {
  SetTownBook();
  StartGame();
  // The tasks count what the player owns, so planks or bricks from the starting stock would earn
  // points before the test does.
  SetCount("plank", 0);
  SetCount("brick", 0);
  const auto book = StartBook();
  EXPECT_EQ(Await(book->EarnedPoints()), 0);
  EXPECT_TRUE(Await(QuestUtility::GetUnclaimedRewards(book)).empty());

  SetCount("plank", 2);
  Step(2);
  EXPECT_EQ(Await(book->EarnedPoints()), 10) << "exactly the threshold opens the first reward";
  // At 10 points only the first rung is reached, and its single attachment is the coins, so both
  // lists hold one entry.
  EXPECT_EQ(Await(QuestUtility::GetUnclaimedRewards(book)).size(), 1u);
  EXPECT_EQ(Await(CompendiumUtility::GetUnclaimedConsumables(book)).size(), 1u);

  // Copies each task's present result into its last-map flag: the planks are complete with 2 of 2,
  // the brick is not with 0 of 1.
  book->TrySaveCompleteYetConditions();
  Step(3);
  EXPECT_TRUE(book->CompendiumConditions().at(0)->CompletedOnLastMap());
  EXPECT_FALSE(book->CompendiumConditions().at(1)->CompletedOnLastMap());
  Json stored = Json::Object();
  book->TrySerialize(stored);
  // Only set flags are written, and they go by the task's "_serializeId", not by position as the
  // claims do.
  EXPECT_EQ(stored["condition_completed_on_last_map"], Json::Object({{"planks", true}}));
}

TEST_F(CompendiumTest, ClaimingEveryOpenRewardPaysInTheLaddersOrderOnceAndGivesOnlyTheFirstDecoration) {
  SetTownBook();
  StartGame();
  // Two planks and a brick make 10 + 20 = 30 points, which reaches all three rungs.
  SetCount("plank", 2);
  SetCount("brick", 1);
  const auto book = StartBook();
  // The checks compare differences, so whatever the player starts with does not matter.
  const int coins = Count("coin");
  const int diamonds = Count("diamond");
  const int statues = Count("sea_statue");
  Await(CompendiumUtility::ClaimRewards(book, {}));
  Step(3);
  EXPECT_EQ(Count("coin"), coins + 50);
  EXPECT_EQ(Count("diamond"), diamonds + 4);
  EXPECT_EQ(Count("sea_statue"), statues + 1);
  EXPECT_TRUE(Claimed(book, 0) && Claimed(book, 1) && Claimed(book, 2));

  Await(CompendiumUtility::ClaimRewards(book, {}));
  Step(3);
  EXPECT_EQ(Count("coin"), coins + 50) << "a second run finds everything claimed";
  EXPECT_EQ(Count("sea_statue"), statues + 1);
}

TEST_F(CompendiumTest, ClosingTheIslandFromTheTownListsWhatIsOwedClaimsItOnceAndStoresTheClaims) {
  SetIsland();
  StartWithState(IslandState(R"({ "state": "started", "claimed": {} })").ToText());
  // Only the planks are complete: 10 points owe the coins, while the rungs at 30 stay shut.
  SetCount("plank", 2);
  SetCount("brick", 0);
  const auto config = Await(LoadConfigCommand<ILocationConfig>("Locations/isle").Execute());
  const auto coins = Count("coin");

  // The task is kept and not awaited, because it ends only after the list is hidden, which the
  // test itself has to do further down.
  const Task<> close = GiveCompendiumRewardsCommand(config).Execute();
  Step(10);
  ASSERT_FALSE(close.IsDone()) << "it waits for the player to close the list";
  Ref<LocationRewardsOnClosePopupModel> shown;
  // The predicate doubles as a search: it stops at the first element whose model is the wanted
  // popup and leaves that model in shown, or null when there is none.
  Session::Service::Get<IUiService>()->HasActiveElement([&](const Ref<IUiElementHandler>& handler) {
    shown = As<LocationRewardsOnClosePopupModel>(handler->Model());
    return shown != nullptr;
  });
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->DropConsumables, (std::vector<ConsumableCount>{{"coin", 50}}));
  EXPECT_EQ(shown->MessageTextKey, "buy_location_compendium.popup.speech");
  // Hiding the element stands for the player closing the list. The hide's own task is dropped, as
  // the close is the one to wait for.
  HideElementCommand(Ref<IUiElementModel>(shown)).Execute().Forget();
  Await(close, 5s);
  EXPECT_EQ(Count("coin"), coins + 50);
  EXPECT_EQ(SavedState()["locations"]["isle"]["quests"]["book"]["claimed"], Json::Object({{"0", 0}}));

  // Awaited directly this time: the first rung is stored as claimed and the others are not
  // reached, so the command has to end with no popup to close.
  Await(GiveCompendiumRewardsCommand(config).Execute());
  Step(5);
  EXPECT_EQ(Count("coin"), coins + 50) << "nothing is owed any more, and nothing is shown";
}

// The close's claim goes to the server in one write: its goods, the decoration, the stored claims and the flag that the
// compendium is paid, so that no restart finds the goods without the claims or pays them again.
TEST_F(CompendiumTest, TheClosesGoodsClaimsAndTakenFlagReachTheServerInOneWrite) {
  SetIsland();
  StartWithState(IslandState(R"({ "state": "started", "claimed": {} })").ToText());
  SetCount("plank", 2);
  SetCount("brick", 1);
  // The amounts to compare with are read from the server, so the changes made above need time to
  // get there first.
  RunFor(10s);
  const auto config = Await(LoadConfigCommand<ILocationConfig>("Locations/isle").Execute());
  Ref<ILocationModel> isle;
  for (const auto& location : Model<ILocationsModel>()->LocationModels())
    if (location->Uid() == "isle") isle = location;
  ASSERT_TRUE(isle);
  const Json before = Server().PlayerState();
  // The default of 0 covers goods that have no member in the stored state.
  const int coins = before["consumables"].Get<int>("coin", 0);
  const int statues = before["consumables"].Get<int>("sea_statue", 0);

  // The callback marks the island as paid. It runs with the claim and not when the command starts,
  // so the flag is still false while the list is up and arrives together with the goods.
  const Task<> close =
      GiveCompendiumRewardsCommand(config, [isle] { isle->SetEventCompetitionRewardTaken(true); }).Execute();
  Step(10);
  Ref<LocationRewardsOnClosePopupModel> shown;
  Session::Service::Get<IUiService>()->HasActiveElement([&](const Ref<IUiElementHandler>& handler) {
    shown = As<LocationRewardsOnClosePopupModel>(handler->Model());
    return shown != nullptr;
  });
  ASSERT_TRUE(shown);
  EXPECT_FALSE(isle->EventCompetitionRewardTaken()) << "nothing is marked while the list is up";
  HideElementCommand(Ref<IUiElementModel>(shown)).Execute().Forget();
  int frame = 0;
  // Looks at the server after every step and checks the first state whose coins differ. A check at
  // the end would also pass if goods, claims and flag came in separate writes. If the coins never
  // change, the loop leaves frame at 2000 and the check below it fails.
  for (; frame < 2000; ++frame) {
    Step();
    const Json state = Server().PlayerState();
    if (state["consumables"].Get<int>("coin", 0) == coins) continue;
    EXPECT_EQ(state["consumables"].Get<int>("coin", 0), coins + 50);
    EXPECT_EQ(state["consumables"].Get<int>("sea_statue", 0), statues + 1);
    EXPECT_EQ(state["locations"]["isle"]["quests"]["book"]["claimed"], Json::Object({{"0", 0}, {"1", 1}, {"2", 2}}));
    EXPECT_EQ(state["locations"]["isle"]["competitionRewardTaken"], Json(true)) << state["locations"]["isle"].ToText();
    break;
  }
  EXPECT_LT(frame, 2000) << "the goods never reached the server";
  Await(close, 5s);
}

TEST_F(CompendiumTest, AnIslandThatOwesOnlyADecorationStillHandsItOverAtItsClose) {
  SetIsland();
  // The coins and the diamonds were claimed; the statue, at 30 points, was not.
  StartWithState(IslandState(R"({ "state": "started", "claimed": { "0": 0, "1": 1 } })").ToText());
  SetCount("plank", 2);
  SetCount("brick", 1);
  const auto config = Await(LoadConfigCommand<ILocationConfig>("Locations/isle").Execute());
  const int statues = Count("sea_statue");
  // Nothing is hidden by the test here, unlike with coins: the command ends without the player
  // closing a list.
  Await(GiveCompendiumRewardsCommand(config).Execute());
  Step(5);
  EXPECT_EQ(Count("sea_statue"), statues + 1);
  // The new claim joins the two stored ones; a write of only the new one would open the first
  // rungs again.
  EXPECT_EQ(SavedState()["locations"]["isle"]["quests"]["book"]["claimed"],
            Json::Object({{"0", 0}, {"1", 1}, {"2", 2}}));
}

TEST_F(CompendiumTest, TwoPressesOfAClaimWhileItsDecorationIsOnTheWayPayOnce) {
  // One rung that gives coins and the statue, whose popup comes after the claim.
  SetContent("narrative/quests/Quests/town.json", R"({ "$type": "QuestManagerConfig",
    "_traits": [{ "$type": "LocationDependedTrait", "_locationUid": "town" }],
    "_questConfigReferenceInfos": [
      { "_questUid": "feed_hens", "_questConfigReference": "Quests/FirstSteps/feed_hens" },
      { "_questUid": "book", "_questConfigReference": "Quests/Test/book" } ] })");
  SetContent("narrative/quests/Quests/Test/book.json",
             R"({ "$type": "QuestConfig", "_quest": { "$type": "CompendiumQuest",
    "_uid": "book", "_startSubQuestUid": "book", "_subQuests": [{ "$type": "CompendiumSubQuest", "_uid": "book",
      "_completeConditions": [{ "$type": "ConsumableCountCondition", "_serializeId": "planks",
        "_consumableConfigs": ["Consumables/plank"], "_minCount": 1, "_compendiumPoints": 10,
        "_iconConfig": "Consumables/plank" }] }],
    "_compendiumRewards": [{ "$type": "CompendiumReward", "_compendiumPoints": 10, "_attachments": [
      { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/coin", "_count": 50 },
      { "$type": "LocationItemAttachment", "_locationItemConfig": "LocationItems/sea_statue" }] }] } })");
  StartGame();
  SetCount("plank", 1);
  const auto book = StartBook();
  const int coins = Count("coin");
  const int statues = Count("sea_statue");
  const auto model = New<CompendiumPopupModel>();
  model->Quest = book;
  ShowElementCommand(model, true).Execute().Forget();
  RunFor(1s);
  // The ladder has a single rung, so this path can lead only to that rung's button.
  const auto claim = Scene::Find("CompendiumPopupModel/Body/Rewards/Items/RewardBox/Claim");
  ASSERT_TRUE(claim && claim->IsActiveSelf());
  const int stored = Server().PlayerState()["consumables"].Get<int>("coin", 0);
  // No step runs between the two presses, so the second one meets a claim that has begun but not
  // finished.
  claim->GetComponent<Button>()->OnClick.Invoke();
  claim->GetComponent<Button>()->OnClick.Invoke();
  // The claim is written with the goods, before the statue's popup.
  for (int frame = 0; frame < 2000; ++frame) {
    Step();
    const Json state = Server().PlayerState();
    if (state["consumables"].Get<int>("coin", 0) == stored) continue;
    // The book belongs to the town here, so its claims lie under the player's started quests and
    // not under a location.
    EXPECT_EQ(state["quests"]["started"]["book"]["claimed"], Json::Object({{"0", 0}})) << state["quests"].ToText();
    EXPECT_EQ(state["consumables"].Get<int>("sea_statue", 0), statues + 1);
    break;
  }
  // Gives a second payment time to show itself; it would bring the coins to 100 and the statues to
  // 2 above the start.
  RunFor(2s);
  EXPECT_EQ(Count("coin"), coins + 50);
  EXPECT_EQ(Count("sea_statue"), statues + 1);
  EXPECT_TRUE(Claimed(book, 0));
}

// The book's time left counts down while it stands open, as every countdown of a popup does.
TEST_F(CompendiumTest, TheBooksTimeLeftCountsDownWhileItStandsOpen) {
  SetTownBook();
  StartGame();
  const auto book = StartBook();
  const DateTime end = ITimeService::Now() + Hours(2);
  const auto model = New<CompendiumPopupModel>();
  model->Quest = book;
  // The popup gets a function and not a duration: the end is fixed and the time left is worked out
  // anew at each call, so it shrinks as the clock runs.
  model->GetExpirationTime = [end] { return std::pair{true, end - ITimeService::Now()}; };
  ShowElementCommand(model, true).Execute().Forget();
  RunFor(1s);
  const auto shown = [] {
    return Scene::Find("CompendiumPopupModel/Time/Text")->GetComponent<TextTarget>()->Label()->Text();
  };
  const std::string opened = shown();
  EXPECT_EQ(opened, LocalizationUtility::Durations().ToTimeStringLocalized(end - ITimeService::Now()));
  RunFor(Minutes(3));
  // The two checks catch different failures: a label that stands still, and one that changes but
  // shows something other than the time now left.
  EXPECT_NE(shown(), opened);
  EXPECT_EQ(shown(), LocalizationUtility::Durations().ToTimeStringLocalized(end - ITimeService::Now()));
}

// With n thresholds each rung fills 1/n of the bar, and points run evenly from one threshold to
// the next. For 30 points on {10, 20, 40} two shares are full and the third is at (30 - 20) / (40
// - 20) = 0.5, so the fill is 2.5 / 3. The first rung is measured from 0, so 5 of {10} fills half.
// An empty ladder gives a maximum and a fill of 0.
TEST(CompendiumProgressTest, EachRewardOwnsAnEqualShareOfTheBar) {
  struct Case {
    int Earned;
    std::vector<int> Thresholds;
    int Max;
    float Fill;
  };
  for (const Case& c :
       {Case{20, {10, 20, 40}, 40, 2.0f / 3.0f}, Case{0, {10, 20, 40}, 40, 0.0f},
        Case{30, {10, 20, 40}, 40, (0.5f + 2.0f) / 3.0f}, Case{5, {10}, 10, 0.5f}, Case{7, {}, 0, 0.0f}}) {
    const CompendiumProgress progress = CompendiumProgress::Of(c.Earned, c.Thresholds);
    EXPECT_EQ(progress.Max, c.Max) << c.Earned;
    EXPECT_NEAR(progress.Fill, c.Fill, 1e-6) << c.Earned;
  }
  // Reaching the last threshold fills the bar; the small margin leaves room for float rounding.
  EXPECT_GT(CompendiumProgress::Of(40, {10, 20, 40}).Fill, 0.999f);
}

}  // namespace
}  // namespace Tidewell
