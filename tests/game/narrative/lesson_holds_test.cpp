/*
 * Plays the early lessons in a running game and checks what they hold back and when they let go. A
 * held item is one whose active state is wrapped in a decorator. The tests start, complete, close
 * and claim quests through the quest service, step the game, then look at the item, the lens, or
 * what a tap brings up. Others cover the popup that leads to a required quest, the tutorial cohort
 * of an A/B test and the tutorial film. Content, player state and cohorts are set before launch,
 * and steps or waits follow the commands so their effects can arrive.
 */
#include "base/text/format.h"
#include "game/commerce/shop/catalogue/shop_configs.h"
#include "game/commerce/shop/catalogue/shop_items_module.h"
#include "game/core/session/session.h"
#include "game/events/locations/i_event_location_config.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/decorators/state_decorator.h"
#include "game/narrative/quest_popup/quest_popup_model.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/narrative/tutorial/require_quests_decorator.h"
#include "game/narrative/tutorial/tutorial_movie_popup_model.h"
#include "game/services/ab_tests/ab_test_logic_service.h"
#include "game/services/ab_tests/updated_tutorial_ab_test_module.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"
#include "server/local_server.h"
#include "tests/support/items_test.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// Builds a quest in the "main" chain with a single bare subquest. Both arguments are pasted into
// the JSON unescaped, so next has to be empty or a list of quoted uids separated by commas.
std::string QuestFile(const std::string& uid, const std::string& next) {
  return R"({ "$type": "QuestConfig", "_quest": { "$type": "Quest", "_uid": ")" + uid +
         R"(", "_startSubQuestUid": "main", "_questChainUids": ["main"], "_nextQuestUids": [)" + next +
         R"(], "_subQuests": [{ "$type": "SubQuest", "_uid": "main" }] } })";
}

class LessonHoldsTest : public ItemsTest {
protected:
  static Ref<IQuestsService> Quests() { return Session::Service::Get<IQuestsService>(); }
  static Ref<IQuest> Quest(const std::string& uid) { return QuestServiceExtensions::TryGetQuest(*Quests(), uid); }
  // The cast gives null when the active state is not a decorator, which is how a free item shows
  // itself. The item must exist in the location, as its pointer is used unchecked.
  static bool IsHeld(const std::string& uid) { return As<IStateDecorator>(Item(uid)->ActiveState()) != nullptr; }
  // Asks about the item's config, not about the item on the map, so the answer covers the lens's
  // search and not a tap.
  static bool LensFinds(const std::string& uid) {
    return QuestUtility::CheckAvailableLens(As<BaseLocationItemConfig>(Item(uid)->Config()));
  }

  // Leaves the quest completed but not claimed. A quest that already exists is not started a
  // second time, so a test may start it earlier and finish it here. The steps between the start
  // and the forced completion let the quest settle first.
  void Complete(const std::string& uid) {
    if (!Quest(uid)) Await(Quests()->StartQuest(uid, true));
    Step(2);
    Quests()->ForceCompleteQuest(uid);
    Step(3);
  }

  // As the quest popup does: close, then claim.
  void Claim(const std::string& uid) {
    // Claiming builds on completion. The two calls that follow are not awaited, so the steps at
    // the end let both finish before a test looks at the item.
    Complete(uid);
    Quest(uid)->Close().Forget();
    Quest(uid)->ClaimRewards().Forget();
    Step(3);
  }

  // Quests a and b (whose parent is a) of the town, and a shrine whose only state waits for the listed quests.
  void SetShrine(const std::string& decorator) {
    // The parent link from b to a is what lets the popup's choice climb from b to a. The decorator
    // text is spliced in after "_blockLens", so it has to be bare JSON fields without a leading
    // comma or an outer brace. Call this before the game starts.
    SetContent("narrative/quests/Quests/town.json", R"({ "$type": "QuestManagerConfig",
      "_traits": [{ "$type": "LocationDependedTrait", "_locationUid": "town" }],
      "_questConfigReferenceInfos": [
        { "_questUid": "feed_hens", "_questConfigReference": "Quests/FirstSteps/feed_hens" }, { "_questUid": "a", "_questConfigReference": "Quests/Test/a" },
        { "_questUid": "b", "_questConfigReference": "Quests/Test/b", "_parentQuestUid": "a" } ] })");
    SetContent("narrative/quests/Quests/Test/a.json", QuestFile("a", ""));
    SetContent("narrative/quests/Quests/Test/b.json", QuestFile("b", ""));
    SetContent("test/LocationItems/shrine.json", R"({
      "$type": "LocationItemConfig", "_startStateId": "idle", "_visualSettings": { "_dimensions": [1, 1] },
      "_traits": [{ "$type": "AvailableForLensTrait" }],
      "_stateConfigs": [{ "$type": "TriggeredExitStateConfig", "_stateId": "idle", "_viewReference": "Views/lantern",
        "_decoratorConfigs": [{ "$type": "RequireQuestsStateDecoratorConfig", "_blockLens": true, )" +
                                                     decorator + " }] }] }");
    // Puts one shrine on the map in the state that carries the decorator, so the hold is decided
    // as the item comes to life.
    SetLayout(R"({ "Uid": "shrine", "ItemId": 1, "Column": 20, "Row": 20, "State": "idle" })");
  }
};

// The starter town's cafeteria waits for the hens' quest to be claimed: done is not enough. The lens passes over it
// meanwhile, a tap in the town shows nothing, and it opens without a reload.
TEST_F(LessonHoldsTest, TheCafeteriaOpensOnceTheHensQuestIsClaimedAndNotBefore) {
  StartGame();
  Step(3);
  ASSERT_TRUE(IsHeld("cafeteria"));
  // The second start goes through the time when the quest service has not restored its quests. A
  // missing quest must count as still required there, or the cafeteria would open on its own.
  RestartGame();
  Step(3);
  ASSERT_TRUE(IsHeld("cafeteria")) << "the start, before the quests are back, lets nothing go";
  EXPECT_FALSE(LensFinds("cafeteria"));
  // The wait gives a popup time to appear, so that its absence means something.
  Player::Tap("item:cafeteria");
  Player::Wait(1s);
  Player::ExpectNo("CafeteriaPopup");

  // Close and claim are written out below instead of using Claim, so the state between completion
  // and claim can be checked.
  Complete("feed_hens");
  EXPECT_TRUE(IsHeld("cafeteria")) << "a completed quest still holds it";
  Quest("feed_hens")->Close().Forget();
  Quest("feed_hens")->ClaimRewards().Forget();
  Step(3);
  EXPECT_FALSE(IsHeld("cafeteria"));
  EXPECT_TRUE(LensFinds("cafeteria"));
  Player::Wait(1s);
  Player::Tap("item:cafeteria");
  Player::Expect("CafeteriaPopup");

  // The other way to the same end: a new start whose saved state already lists the quest as
  // closed. No claim happens in this session, so the item has to read the saved quests to be free.
  StopGame();
  StartWithState(
      R"({"quests": {"closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens"]}})");
  Step(3);
  EXPECT_FALSE(IsHeld("cafeteria")) << "a claimed quest lets it go from the start";
}

// The bakery works while the feed mill's quest runs, and for good once that is done.
TEST_F(LessonHoldsTest, TheBakeryAnswersWithItsHintUntilTheFeedMillsQuest) {
  StartGame();
  Step(3);
  Player::Tap("item:bakery");
  Player::Expect("\"The bakery can wait.\"");
  // Closes the hint so that it is not in the way of the next tap on the bakery.
  Player::Tap("NpcPopupModel/Ok");
  Player::Wait(1s);

  // The quest need only be running for a tap to reach the bakery's own bubble. Complete later
  // finds the quest present and goes straight to finishing it.
  Await(Quests()->StartQuest("build_feed_mill", true));
  Step(3);
  Player::Tap("item:bakery");
  Player::Expect("FactoryBubbleModel");
  Complete("build_feed_mill");
  Step(2);
  EXPECT_FALSE(IsHeld("bakery"));
}

// The actions that a tap on a held item runs find that item in their shared data, as every item's actions do.
TEST_F(LessonHoldsTest, TheActionsOfATapOnAHeldItemFindTheItem) {
  // One quest uid serves both to unblock and to undecorate. That quest is not started in this
  // test, so the hold is in force when the tap comes, and the tap runs the decorator's click
  // actions instead.
  SetContent("test/LocationItems/shrine.json", R"({
    "$type": "LocationItemConfig", "_startStateId": "idle", "_visualSettings": { "_dimensions": [1, 1] },
    "_stateConfigs": [{ "$type": "TriggeredExitStateConfig", "_stateId": "idle", "_viewReference": "Views/lantern",
      "_decoratorConfigs": [{ "$type": "HardTutorialDecoratorConfig", "_unblockingQuestUid": "build_feed_mill",
        "_undecoratingQuestUid": "build_feed_mill", "_viewClickActions": [{ "$type": "RemoveLocationItemAction" }] }] }] })");
  SetLayout(R"({ "Uid": "shrine", "ItemId": 1, "Column": 20, "Row": 20, "State": "idle" })");
  StartGame();
  Step(3);
  ASSERT_TRUE(IsHeld("shrine"));
  Player::Tap("item:shrine");
  Step(5);
  // The action names no item and has to take it from the shared data. An empty list therefore
  // shows that the held shrine itself was found and removed.
  EXPECT_TRUE(Items()->TryGetLocationItems("shrine").empty());
}

// One row of the table below: the decorator fields for SetShrine, the quests to claim, those to
// leave running, and whether the shrine is then held. Claims come before starts.
struct HoldCase {
  const char* Name;
  const char* Decorator;
  std::vector<std::string> Claimed;
  std::vector<std::string> Started;
  bool Held;
};

TEST_F(LessonHoldsTest, WhichQuestsHoldTheItem) {
  // With "_checkAll" each listed quest of this location has to be claimed. Without it the last
  // quest in the list that is defined decides. For a, b, ghost that is b: ghost is passed over, b
  // is claimed, and the shrine is free although a still runs. In the next row b is the one
  // running, so a's claim does not help. A list for the island does not hold an item in the town.
  const std::vector<HoldCase> cases = {
      {"all listed, one open",
       R"("_checkAll": true, "_quests": [{ "_locationUid": "town", "_questsUids": ["a", "b"] }])",
       {"a"},
       {"b"},
       true},
      {"all listed, all claimed",
       R"("_checkAll": true, "_quests": [{ "_locationUid": "town", "_questsUids": ["a", "b"] }])",
       {"a", "b"},
       {},
       false},
      {"only the last known counts",
       R"("_quests": [{ "_locationUid": "town", "_questsUids": ["a", "b", "ghost"] }])",
       {"b"},
       {"a"},
       false},
      {"the last known is open",
       R"("_quests": [{ "_locationUid": "town", "_questsUids": ["a", "b"] }])",
       {"a"},
       {"b"},
       true},
      {"listed for another location",
       R"("_checkAll": true, "_quests": [{ "_locationUid": "island", "_questsUids": ["a"] }])",
       {},
       {"a"},
       false},
      {"a known quest not yet made holds",
       R"("_checkAll": true, "_quests": [{ "_locationUid": "town", "_questsUids": ["a"] }])",
       {},
       {},
       true},
  };
  // The content is written before each start, because each row has its own decorator. The game is
  // stopped at the end of the round so that the next one begins with no quests left from this one.
  for (const HoldCase& test : cases) {
    SCOPED_TRACE(test.Name);
    SetShrine(test.Decorator);
    StartWithState("{}");  // Each case on a new farm.
    Step(3);
    for (const auto& uid : test.Claimed) Claim(uid);
    for (const auto& uid : test.Started) Await(Quests()->StartQuest(uid, true));
    Step(3);
    EXPECT_EQ(IsHeld("shrine"), test.Held);
    // "_blockLens" ties the two answers together: the lens passes over the shrine exactly while it
    // is held.
    EXPECT_EQ(LensFinds("shrine"), !test.Held);
    StopGame();
  }
}

TEST_F(LessonHoldsTest, AListedQuestThatNobodyDefinesIsLoggedAndHoldsNothing) {
  SetShrine(R"("_checkAll": true, "_quests": [{ "_locationUid": "town", "_questsUids": ["ghost"] }])");
  StartGame();
  Step(3);
  // At least one message and not an exact number, since the test does not fix how often the list
  // is looked up. Taking the errors also clears them from the log the test watches.
  EXPECT_GE(TakeErrors("Can't find config reference info with uid ghost"), 1);
  EXPECT_FALSE(IsHeld("shrine"));
}

// The last of a held item's quests to be claimed lets it go at once, and it stays free after a restart.
TEST_F(LessonHoldsTest, TheLastClaimReleasesTheItemForGood) {
  SetShrine(R"("_checkAll": true, "_quests": [{ "_locationUid": "town", "_questsUids": ["a", "b"] }])");
  StartGame();
  // One claim of two is not enough under "_checkAll". The second has to release the shrine in the
  // running game, and the restart then checks that the saved quests give the same answer.
  Claim("a");
  EXPECT_TRUE(IsHeld("shrine"));
  Claim("b");
  EXPECT_FALSE(IsHeld("shrine"));
  EXPECT_TRUE(LensFinds("shrine"));
  SaveAndRestart();
  Step(3);
  EXPECT_FALSE(IsHeld("shrine"));
}

// The popup leads to the required quest if it runs in the panel, else to its nearest running parent, else to any.
TEST_F(LessonHoldsTest, ThePopupLeadsToTheRequiredQuestOrTheNearestOneThatRuns) {
  SetShrine(R"("_checkAll": true, "_quests": [{ "_locationUid": "town", "_questsUids": ["b"] }])");
  StartGame();
  Step(3);
  // Turns a null choice into the word "none", so that each outcome can be compared as text.
  const auto chosen = [] {
    const auto quest = ShowRequireQuestCompletionPopupCommand::ChooseQuest(*Quests(), "b");
    return quest ? quest->Uid() : std::string("none");
  };
  // Neither a nor b runs yet, so the choice falls back to whatever else is in the panel. That may
  // be the starter quest or nothing, and both are accepted.
  const std::string none = chosen();
  EXPECT_TRUE(none == "none" || none == "sow_wheat") << none;
  // The required b is not running but its parent a is, so a is chosen. Once b runs too, it wins
  // over its parent.
  Await(Quests()->StartQuest("a", true));
  Step(2);
  EXPECT_EQ(chosen(), "a");
  Await(Quests()->StartQuest("b", true));
  Step(2);
  EXPECT_EQ(chosen(), "b");
}

// On an event island the popup shows the island's quest book and leads to a running quest; the town has no book.
class RequiredQuestsPopupTest : public ProfileTest {
protected:
  // Set in the constructor because the test framework builds the fixture before it calls SetUp, so
  // the flag is in place before any game begins.
  RequiredQuestsPopupTest() { RunsEvents = true; }
};

TEST_F(RequiredQuestsPopupTest, OnAnIslandThePopupShowsItsQuestBookAndOpensTheQuest) {
  StartWithState(R"({ "locations": { "town": { "state": "started" } }, "consumables": { "level": 6, "energy": 200 },
    "quests": { "closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish",
                           "fill_order", "quest:location_1_open_tutorial"] },
    "persistentData": { "expeditions_available": "true", "welcome_heard": "yes" } })");
  const auto popupOpen = [] {
    return Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(
        [](const Ref<IUiElementHandler>& handler) { return Is<ConfirmDialogPopupModel>(handler->Model()); });
  };
  // The uid "none" stands for no quest to look for, so the choice has to fall back to any running
  // one. The steps give a popup time to open, which makes the check for its absence meaningful.
  Await(ShowRequireQuestCompletionPopupCommand{._requiredQuestUid = "none"}.Execute());
  Step(10);
  EXPECT_FALSE(popupOpen()) << "the town";

  // The provider may be absent and its list may fill later, so the test waits for both before it
  // asks for the event's location.
  RunUntil([] {
    const auto events = Session::Provider::TryGet<IEventLocationsProvider>();
    return events && !events->Locations().empty();
  });
  const auto [started, handler] = Await(LoadLocationCommand("event_1").Execute());
  ASSERT_TRUE(started);
  // A successful load command is not taken as arrival. The test goes on when the current
  // location's type has changed, then lets the island run for a while so that its quests can
  // start.
  RunUntil([] { return LocationUtility::GetCurrentLocationType() == LocationType::TemporaryExpedition; });
  RunFor(2s);
  // A precondition for the last tap: without a running quest the button would have nowhere to
  // lead.
  const auto quest =
      ShowRequireQuestCompletionPopupCommand::ChooseQuest(*Session::Service::Get<IQuestsService>(), "none");
  ASSERT_TRUE(quest) << "a quest runs in the panel";

  Await(ShowRequireQuestCompletionPopupCommand{._requiredQuestUid = "none"}.Execute());
  Step(10);
  ASSERT_TRUE(popupOpen());
  // Loads the island's config separately to get the expected icon, and requires one to exist. Two
  // missing icons would otherwise compare as equal.
  const auto config = Await(TryLoadLocationConfigCommand<ILocationConfig>("event_1").Execute());
  const auto book = As<IEventLocationConfig>(config.Config);
  ASSERT_TRUE(book && book->QuestBookIcon());
  const auto dialog = Session::Service::Get<IUiService>()->ElementsModule()->TryGetHandler(
      [](const Ref<IUiElementHandler>& each) { return Is<ConfirmDialogPopupModel>(each->Model()); });
  EXPECT_EQ(As<ConfirmDialogPopupModel>(dialog->Model())->Icon, book->QuestBookIcon());
  Player::Tap("RequireQuestCompletionView/Body/ButtonRow/Ok");
  Player::Expect("QuestPopupModel");
}

class UpdatedTutorialTest : public LessonHoldsTest {
protected:
  // The greeting stays on screen.
  void StartInCohort(std::vector<std::string> cohorts) {
    // The order matters: the greeting flag is set before the game begins, and the cohorts are on
    // the server before launch, when the game can still take them into account.
    PassesTheGreeting = false;
    BeginGame();
    Server().Server().SetAbTests(std::move(cohorts));
    RunUntilLaunched();
    Step(3);
  }

  // Null when the player is not in the cohort, which is how the tests tell the two groups apart.
  static Ref<IUpdatedTutorialAbTestModule> Module() {
    return Session::Service::Get<IAbTestLogicService>()->TryGetModule<IUpdatedTutorialAbTestModule>();
  }

  // Gives the entries of the first buildings tab, or an empty list if there is none. The tests
  // check for an empty list before they look at the front entry.
  static std::vector<Ref<IShopItemInfo>> Buildings() {
    const auto shop = Items()->TryGetModule<IShopItemsModule>();
    for (const auto& tab : shop->ShopTabInfos())
      if (tab->GroupType() == ShopGroupType::Buildings) return tab->GetShopItemInfos();
    return {};
  }
};

TEST_F(UpdatedTutorialTest, TheCohortGetsItsGreetingAndItsShopEntries) {
  StartInCohort({"updated_tutorial:1"});
  ASSERT_TRUE(Module());
  EXPECT_EQ(Module()->LocationEnableQuestUid(), "quest:location_1_open_tutorial");
  Player::Expect("\"This farm is yours. The blue bar\"");

  const auto& replacers = Module()->ShopItemsReplacers();
  ASSERT_EQ(replacers.size(), 1u);
  const auto& replacement = replacers.front().ShopItemInfos().at(0);
  const auto entries = Buildings();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front()->ShopItemUid(), "feed_mill");
  // The uid alone proves little, as the usual entry is also called feed_mill. Comparing the
  // references shows that the replacement itself sits in the tab, and its "new" mark is what a
  // player outside the cohort does not get.
  EXPECT_EQ(entries.front(), Ref<IShopItemInfo>(replacement)) << "the tab holds the cohort's own entry";
  EXPECT_TRUE(entries.front()->IsNew());
}

TEST_F(UpdatedTutorialTest, OutsideTheCohortTheUsualGreetingAndEntriesStay) {
  StartInCohort({"updated_tutorial:0"});
  EXPECT_FALSE(Module());
  Player::Expect("\"This farm is yours now.\"");
  const auto entries = Buildings();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front()->ShopItemUid(), "feed_mill");
  EXPECT_FALSE(entries.front()->IsNew());
}

TEST_F(UpdatedTutorialTest, TheLessonEndsWithTheFeedMillsQuestOrAtLevelTen) {
  // The three checks follow one quest from absent to running to completed. Completion is enough to
  // end the lesson, while the cafeteria's hold waits for the claim.
  StartInCohort({"updated_tutorial:1"});
  EXPECT_FALSE(Await(Module()->IsHardTutorialEnded())) << "not started";
  Await(Quests()->StartQuest("build_feed_mill", true));
  Step(2);
  EXPECT_FALSE(Await(Module()->IsHardTutorialEnded())) << "started";
  Complete("build_feed_mill");
  EXPECT_TRUE(Await(Module()->IsHardTutorialEnded())) << "completed, not yet claimed";

  StopGame();
  // Written out instead of calling StartInCohort because the player's level also has to be on the
  // server before launch. The quest is not started in this game, so level 10 alone has to end the
  // lesson.
  BeginGame();
  Server().SetPlayerState(Json::Parse(R"({"consumables": {"level": 10}})"));
  Server().Server().SetAbTests({"updated_tutorial:1"});
  RunUntilLaunched();
  Step(3);
  ASSERT_TRUE(Module());
  EXPECT_TRUE(Await(Module()->IsHardTutorialEnded())) << "level 10, the quest never started";
}

// The film's button comes after its delay; a film closed before that never shows it, and both ends are told.
TEST_F(LessonHoldsTest, TheFilmsButtonComesAfterItsDelayAndNeverOnAClosedFilm) {
  StartGame();
  std::vector<std::pair<bool, std::string>> events;
  // Owner of the subscription below, kept in a local so that it lives through the whole test.
  const Ref<Object> owner = New<Object>();
  const Subscription watch = Message::Other::TutorialMovieEvent::Subscribe(
      owner,
      [&](const Message::Other::TutorialMovieEvent& event) { events.emplace_back(event.Shown, event.HeaderKey); });
  // Shows a film whose button is due after 3 seconds. The command is not awaited, so the test can
  // act while the film is on screen. Half a second has already passed when this returns, and the
  // timings below count from there.
  const auto show = [&] {
    const auto model = New<TutorialMoviePopupModel>();
    model->ShowButtonDelay = 3;
    ShowElementCommand(model, true).Execute().Forget();
    Player::Wait(500ms);
    return model;
  };

  show();
  Player::Expect("TutorialMoviePopupModel");
  Player::ExpectNo("\"Got it\"");
  // Brings the film to about 2.5 seconds, still short of 3. The next 600 ms take it to about 3.1,
  // when the button has to be there to tap.
  Player::Wait(2s);
  Player::ExpectNo("\"Got it\"");
  Player::Wait(600ms);
  Player::Tap("\"Got it\"");
  Player::Wait(500ms);
  Player::ExpectNo("TutorialMoviePopupModel");
  // One event for opening and one for closing, both with the same header key.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], std::pair(true, std::string("movie.harvest.title")));
  EXPECT_EQ(events[1], std::pair(false, std::string("movie.harvest.title")));

  const auto model = show();
  // Closes the second film at about half a second, well before its button is due. The 4 seconds
  // that follow run past the delay, so a timer that outlived the film would show itself. The total
  // of 4 events is two for each film.
  HideElementCommand(model).Execute().Forget();
  Player::Wait(4s);
  Player::ExpectNo("\"Got it\"");
  EXPECT_EQ(events.size(), 4u);
  EXPECT_FALSE(events.back().first);
}

}  // namespace
}  // namespace Tidewell
