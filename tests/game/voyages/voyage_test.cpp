/*
 * Plays voyages in a started town, from loading boxes at the pier to unloading the loot on the
 * quay. Start lays out the pier and waits for its voyage, Load and Sail fill boxes and send the
 * ship off, and RunFor lets game time pass through exploring, returning and idling. Pier, Voyage
 * and Context look their objects up anew at each call, because a restart or a re-entered state
 * replaces them. Results are read from the controller, from the scene and from the saved state, so
 * a rule can be checked in play, on screen and across a restart.
 */
#include "base/stored/stored_reader.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location_items/states/state.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/items/sub_location_item_model.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/voyages/expedition_actions.h"
#include "game/voyages/expedition_controller.h"
#include "game/voyages/expedition_record.h"
#include "game/voyages/stone_pier_state.h"
#include "game/voyages/stone_pier_views.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// Bare members without braces, to be spliced into the consumables object by Start.
constexpr char GOODS[] =
    R"("wheat": 200, "corn": 200, "carrot": 200, "sugarcane": 200, "tomato": 200, "strawberry": 200, "bread": 200,
       "pretzel": 200, "butter": 200, "cookie": 200, "cheese": 200, "carrot_cake": 200, "ice_cream": 200,
       "egg": 200, "milk": 200)";

// What a voyage's log and totals come to, to compare one play with another.
struct Played {
  std::vector<std::string> Lines;
  int Coins = 0;
  int Xp = 0;
  std::vector<std::string> Rewards;

  // Compares member by member, and the lists in order, so the same lines in another order count as
  // a different log.
  bool operator==(const Played&) const = default;
};

class VoyageTest : public ItemsTest {
protected:
  void Start(int level = 7, const std::string& more = "") {
    SetLayout(R"({ "ItemId": 930, "Uid": "stone_pier", "Column": 32, "Row": 15, "State": "idle" })");
    // The comma before GOODS is added here, but `more` follows it directly and has to bring its
    // own leading comma.
    StartWithState(R"({ "locations": { "town": { "state": "started" } }, "consumables": { "level": )" +
                   std::to_string(level) + ", " + GOODS + more + " } }");
    // The controller and its context are not there at once after the start. Voyage() is tested
    // first because it may still be null.
    RunUntil([] { return Voyage() && Voyage()->CurrentExpeditionContext(); });
    RunFor(1s);
  }

  static Ref<StonePierState> Pier() { return As<StonePierState>(Item("stone_pier")->ActiveState()); }
  static Ref<ExpeditionController> Voyage() {
    const auto pier = Pier();
    // Null while the pier has no such active state, and after the state has been exited; waits
    // therefore test the result before using it.
    return pier ? pier->ExpeditionController() : nullptr;
  }
  // Dereferences Voyage() without a test, so call it only once a voyage is known to exist.
  static const Ref<ExpeditionContext>& Context() { return Voyage()->CurrentExpeditionContext(); }

  // Loading runs on after the call, so this waits for the counter to rise by one. The box must be
  // empty and its goods in stock; for a full box the counter would not move and the wait would not
  // be met.
  void Load(size_t box) {
    const int loaded = Context()->FullBoxesCounter;
    Voyage()->TryLoadBox(Voyage()->Boxes().at(box), nullptr, nullptr).Forget();
    RunUntil([&] { return Context()->FullBoxesCounter == loaded + 1; });
  }

  // Loads the first boxes in order, one finished before the next begins, because the number of
  // full boxes sets the length of the voyage.
  void Sail(size_t boxes) {
    for (size_t box = 0; box < boxes; ++box) Load(box);
    Voyage()->StartExploring();
    RunFor(1s);
  }

  static Played Log() {
    Played played;
    // The time is part of each line, so a replay that writes the right texts at other moments does
    // not match.
    for (const auto& message : Voyage()->Messages()) played.Lines.push_back(message->Time() + " " + message->Text());
    played.Coins = Voyage()->CoinsReward();
    played.Xp = Voyage()->XpReward();
    for (const auto& [config, count] : Voyage()->Reward())
      played.Rewards.push_back(config->Uid() + std::to_string(count));
    return played;
  }

  template <class T>
  static Ref<T> LoadAction(std::string_view text) {
    StoredLinks links;
    return Cast<T>(LoadStored(Json::Parse(text), "test", links));
  }
  static std::string Line(const std::string& key) {
    return R"({ "$type": "ExpeditionMessage", "_messages": [")" + key + R"("] })";
  }
  static Ref<ExpeditionContext> VoyageAt(int loaded, int seconds) {
    auto voyage = New<ExpeditionContext>();
    voyage->FullBoxesCounter = loaded;
    voyage->StartTime = DateTime::FromUnixSeconds(1'700'000'000);
    voyage->Duration = 3600s;
    voyage->EventsTime = Seconds(seconds);
    return voyage;
  }
  // Messages pile up in the voyage, so after a repeated Run the newest text is at the back.
  static std::vector<std::string> Run(const Ref<IExpeditionAction>& action, const Ref<ExpeditionContext>& voyage) {
    action->Initialize(voyage->Context);
    Random random(1);
    action->Run(voyage, random, 1'800'000'000, nullptr);
    std::vector<std::string> texts;
    for (const auto& message : voyage->Messages) texts.push_back(message->Text());
    return texts;
  }

  // The town screen's voyage button.
  static Ref<RectTransform> VoyageIcon() {
    // Searches inactive elements too, since a closed icon should still be found, and asks for a
    // Timer child to tell it from other objects named Voyage.
    for (const auto& element : Scene::FindAll<RectTransform>(Inactive::Include))
      if (element->Owner()->Name() == "Voyage" && element->Owner()->Find("Timer")) return element;
    return nullptr;
  }

  Json StoredVoyage() { return SavedState()["locations"]["town"]["expedition"]; }

  // The ship's record, which the legacy layout keeps as an item of its own.
  std::string ShipState() {
    // The items are keyed by id, so the ship is looked for by its uid; "none" means that no such
    // record is stored.
    for (const auto& [id, item] : SavedState()["locations"]["town"]["location_items"].Members())
      if (item["uid"].IsString() && item["uid"].String() == "ship") return item["state"].String();
    return "none";
  }
};

TEST_F(VoyageTest, ALoadedBoxTakesItsGoodsOnceAndLengthensTheVoyage) {
  Start();
  ASSERT_EQ(Voyage()->Boxes().size(), 3u);
  EXPECT_EQ(Voyage()->Boxes()[0]->Item->Uid(), "bread");  // The level's necessary good comes first.
  for (const auto& box : Voyage()->Boxes()) EXPECT_LE(box->Item->Level(), 7);
  const auto box = Voyage()->Boxes()[1];
  const int before = Count(box->Item->Uid());
  // Three tries on one box: the first pays, the second comes while that payment is under way, the
  // third after it. The goods must go down by a single RequiredQuantity.
  Voyage()->TryLoadBox(box, nullptr, nullptr).Forget();
  Voyage()->TryLoadBox(box, nullptr, nullptr).Forget();  // While the first is paid.
  RunFor(2s);
  Voyage()->TryLoadBox(box, nullptr, nullptr).Forget();  // Once it is full.
  RunFor(1s);
  EXPECT_EQ(Count(box->Item->Uid()), before - box->RequiredQuantity);
  EXPECT_EQ(Context()->FullBoxesCounter, 1);
  // The length is not proportional to the boxes: one gives 20 minutes, two give 45.
  EXPECT_EQ(Voyage()->Duration(), 1200s);
  Load(0);
  EXPECT_EQ(Voyage()->Duration(), 2700s);
  const Json stored = StoredVoyage();
  EXPECT_EQ(stored["state"].String(), "idle");
  EXPECT_EQ(stored["boxes"].Items().size(), 3u);
  // A stored box is uid, count, state, so index 2 is the state.
  EXPECT_EQ(stored["boxes"].Items()[1].Items()[2].String(), "full");
}

// The same voyage played as time passes, and played again from its start after a restart, writes the same log and
// earns the same.
TEST_F(VoyageTest, AVoyagePlayedLiveAndReplayedAfterARestartGivesTheSameLogAndTotals) {
  Start();
  Sail(3);
  const Json stored = StoredVoyage();
  EXPECT_EQ(stored["state"].String(), "exploring");
  EXPECT_EQ(stored["fullBoxesCounter"].As<int>(), 3);
  // Once the ship has sailed, the boxes are no longer stored; the counter alone keeps how many
  // were full.
  EXPECT_TRUE(stored["boxes"].Items().empty());
  RunFor(40min);
  const Played live = Log();
  ASSERT_GT(live.Lines.size(), 8u);
  EXPECT_GT(live.Coins, 0);
  // Marks what has been read so far and stores it. The messages of the next 20 minutes are then
  // the unread ones, and their number has to be the same after the restart.
  Voyage()->CurrentExpeditionContext()->MarkMessagesRead();
  Voyage()->SaveState();
  RunFor(20min);
  const int unread = Context()->UnreadMessagesCounter;
  EXPECT_GT(unread, 0);
  const Played later = Log();
  SaveAndRestart();
  RunUntil([] { return Voyage() && Voyage()->State() == ExpeditionState::Exploring; });
  // Compared as soon as the voyage is exploring again, before more time can add lines that the
  // earlier log lacks.
  EXPECT_EQ(Log(), later);
  EXPECT_EQ(Context()->UnreadMessagesCounter, unread);
  RunFor(20min);
  EXPECT_GT(Log().Lines.size(), later.Lines.size());  // And the log goes on.
}

// The ship may come home while the player is in the bank for the speed-up's diamonds: then nothing is charged, since
// there is nothing left to speed up.
TEST_F(VoyageTest, AShipThatComesHomeWhileItsSpeedUpWaitsForTheBankIsNotCharged) {
  // With no diamonds the speed-up cannot be paid and leads to the bank.
  Start(7, R"(, "diamond": 0)");
  Sail(2);
  RunFor(10min);
  Voyage()->StartReturning();
  RunFor(1s);
  // The task is kept, not forgotten, so that the test can check at the end that it finished and
  // was not left waiting.
  const Task<> speedUp = Voyage()->TrySpeedUp();
  Player::Reach("OfferBankPopupModel");
  // After 10 minutes out the way home takes 5, so the ship arrives while the bank is still open.
  RunFor(10min);
  ASSERT_EQ(Voyage()->State(), ExpeditionState::Idle);
  EXPECT_EQ(BuyFirstDiamondPack(), 0);
  // The bought diamonds stay with the player, and the count of speed-ups below stays at zero.
  EXPECT_GT(Count("diamond"), 0);
  EXPECT_TRUE(speedUp.IsDone());
  EXPECT_EQ(Context()->SpeedUpTimes, 0);
}

TEST_F(VoyageTest, TheWayHomeTakesHalfTheTimeOutAndEachSpeedUpHalvesWhatIsLeftForOneDiamondLess) {
  Start(7, R"(, "diamond": 20)");
  Sail(2);
  RunFor(10min);
  Voyage()->StartReturning();
  RunFor(1s);
  EXPECT_EQ(Voyage()->State(), ExpeditionState::Returning);
  const TimeSpan left = Context()->ArrivingTime - Voyage()->CurrentTime();
  // 600 s out make 300 s home; the margin covers the seconds that pass between the steps.
  EXPECT_NEAR(TotalSeconds(left), 300, 3);
  EXPECT_EQ(Voyage()->GetSpeedUpPrice(), 5);
  Voyage()->TrySpeedUp().Forget();
  RunFor(1s);
  EXPECT_EQ(Count("diamond"), 15);
  // About 299 s were left, and half of that less the second just run is near 149.
  EXPECT_NEAR(TotalSeconds(Context()->ArrivingTime - Voyage()->CurrentTime()), 149, 3);
  Voyage()->TrySpeedUp().Forget();
  RunFor(1s);
  // The first speed-up cost 5 of 20 and the second 4 of 15, which leaves 11.
  EXPECT_EQ(Count("diamond"), 11);
  const int64_t arriving = StoredVoyage()["arrivingTime"].As<int64_t>();
  SaveAndRestart();
  RunUntil([] { return Voyage() && Voyage()->State() == ExpeditionState::Returning; });
  EXPECT_EQ(ToServerSeconds(Context()->ArrivingTime), arriving);
  // The price depends on the speed-ups already made, so 3 here shows that their count outlived the
  // restart; a lost count would give 5 again.
  EXPECT_EQ(Voyage()->GetSpeedUpPrice(), 3);
  // The second speed-up left about 74 s, so two minutes bring the ship home.
  RunFor(2min);
  EXPECT_EQ(Voyage()->State(), ExpeditionState::Idle);
  EXPECT_TRUE(Context()->HasReward());
  EXPECT_TRUE(Pier()->NeedDropReward());
}

// Away for longer than the whole voyage: the turn and the arrival are played at their own moments, and the quay
// waits with everything that the voyage earned.
TEST_F(VoyageTest, AShipThatCameHomeWhileTheGameWasClosedWaitsWithAllItEarned) {
  Start();
  Sail(2);
  RunFor(30min);
  const Played early = Log();
  // Two boxes give 45 minutes out and half as long home, 67.5 minutes in all, so three hours away
  // cover both the turn and the arrival.
  SaveAndRestart(3h);
  RunUntil([] { return Voyage() && Voyage()->CurrentExpeditionContext()->HasReward(); });
  EXPECT_EQ(Voyage()->State(), ExpeditionState::Idle);
  const Played home = Log();
  EXPECT_GT(home.Lines.size(), early.Lines.size());
  // 45 minutes are 2700 s, and 135 coins over them come to 0.05 a second. The time on the way home
  // adds nothing to that part.
  EXPECT_GE(home.Coins, 135);  // All the 45 minutes at the capped rate.
  // A line about the way home shows that the turn itself was played on loading and not skipped on
  // the way to the final state.
  EXPECT_TRUE(std::ranges::any_of(home.Lines, [](const auto& line) { return line.contains("homeward"); }));
  const Json stored = StoredVoyage();
  EXPECT_EQ(stored["state"].String(), "idle");
  EXPECT_EQ(ShipState(), "ready");
}

// The town's voyage icon takes no height while the ship idles with nothing to collect, and its own while the ship is
// out or waits with its loot.
TEST_F(VoyageTest, TheVoyageIconTakesNoRoomWhileTheShipIdlesWithNothingToCollect) {
  Start();
  // A pointer to the helper, so each icon() searches the scene again and does not hold on to an
  // element that may have been replaced.
  const auto icon = &VoyageIcon;
  ASSERT_TRUE(icon());
  EXPECT_TRUE(icon()->Owner()->IsActiveInHierarchy());
  // The idle icon stays active and only its height drops to zero, which is why the size is checked
  // after the activity.
  EXPECT_EQ(icon()->Size().Y, 0) << "idle, nothing to collect";
  Sail(1);
  EXPECT_EQ(icon()->Size().Y, 118) << "exploring";
  Voyage()->CheatFinishExploring();
  RunFor(1s);
  EXPECT_EQ(icon()->Size().Y, 118) << "returning";
  Voyage()->CheatFinishReturning();
  // The controller is home at once, but the ship still has to come in on screen, and the loot is
  // collected by a click on the standing ship.
  RunUntil([] { return Pier()->GetView()->IsStanding(); }, 20s);
  EXPECT_EQ(icon()->Size().Y, 118) << "waiting with the loot";
  Pier()->GetView()->ClickEvent().Invoke();
  RunFor(3s);
  EXPECT_EQ(icon()->Size().Y, 0) << "unloaded";
}

// A town screen that comes up over a pier whose voyage has been taken down closes its voyage icon, rather than wait
// for a voyage that this pier will not start again.
TEST_F(VoyageTest, TheVoyageIconOfAPierWithNoVoyageCloses) {
  Start();
  const auto screen =
      Session::Service::Get<IUiService>()->ElementsModule()->TryGetHandler([](const Ref<IUiElementHandler>& handler) {
        // A handler may have no view, so that is tested before its scene object is asked for a
        // name.
        return handler->View() && handler->View()->GetSceneObject()->Name() == "TownScreen";
      });
  ASSERT_TRUE(screen);
  Pier()->Exit();
  ASSERT_FALSE(Voyage());
  // The screen is hidden and shown again so that it comes up when the voyage is already gone,
  // which is the case under test.
  Await(HideElementCommand(screen).Execute());
  Await(ShowElementCommand(UiElementModel::Empty(), true, AssetReference::FromAddress("Screens/Town")).Execute());
  RunFor(2s);
  const auto icon = Scene::Find("UiContainer/ScreenLayer/TownScreen/Voyage");
  // The icon must still exist in the new screen and merely be inactive.
  ASSERT_TRUE(icon);
  EXPECT_FALSE(icon->IsActiveInHierarchy());
}

// A pier whose state is left and entered again has a voyage of its own: the icon lets the old one go and follows it.
TEST_F(VoyageTest, TheVoyageIconFollowsThePierIntoItsStateAgain) {
  Start();
  // Kept so that the wait below can tell the new controller from the one that the pier had before.
  const auto old = Voyage();
  Await(Item("stone_pier")->SwitchState("idle"));
  // Context() comes last because it dereferences Voyage(), which may be null while the state is
  // being switched.
  RunUntil([&] { return Voyage() && Voyage() != old && Context(); });
  RunFor(1s);
  Sail(1);
  ASSERT_TRUE(VoyageIcon());
  EXPECT_EQ(VoyageIcon()->Size().Y, 118) << "exploring";
  // The icon's height alone could follow the ship; the tap shows that its button works with the
  // new voyage too.
  Player::Tap("Voyage/Button");
  RunFor(1s);
  Player::Expect("StonePierPopupModel");
}

// While the beach bar runs, the picked box shows every good of the bar's bonus, each with its count.
class VoyageBonusTest : public VoyageTest {
protected:
  // Set in the constructor, which GoogleTest runs before SetUp, so the value is in place when the
  // fixture is set up.
  VoyageBonusTest() { ListsLocations = true; }
};

TEST_F(VoyageBonusTest, ThePickedBoxShowsEveryGoodOfTheBarsBonus) {
  // The content is replaced before Start so that the town comes up with it. The level range takes
  // in the player's level 7, and the counts are shown as written, 3 and 5, without the multiplier
  // of 40.
  SetContent("events/decoration/Balance/DecorationEvent.json", R"({ "$type": "DecorationEventBalance",
    "_rewardForExpeditionBox": [{ "ItemConsumableConfig": "Consumables/decoration_token", "Count": 3 },
                                { "ItemConsumableConfig": "Consumables/coin", "Count": 5 }],
    "_levelRanges": [{ "_minLevel": 1, "_maxLevel": 99, "_multiplier": 40 }] })");
  Start();
  RunFor(5s);
  // Popups that opened with the town are closed first, so that the pier's own popup is the one
  // that the click brings up.
  Await(HideAllPopupsCommand().Execute());
  Pier()->GetView()->ClickEvent().Invoke();
  RunFor(1s);
  Player::Expect("StonePierPopupModel");
  std::vector<std::string> shown;
  // The search can return labels that are switched off, so only those active on screen are kept;
  // their order follows the order of the rewards.
  for (const auto& text : Scene::Find("StonePierPopupModel/Idle/Selected/Bonus")->GetComponentsInChildren<TextLabel>())
    if (text->Owner()->IsActiveInHierarchy()) shown.push_back(text->Text());
  EXPECT_EQ(shown, (std::vector<std::string>{"+3", "+5"}));
}

TEST_F(VoyageTest, UnloadingPaysOnceAndSetsTheBoxesDownOnTheQuay) {
  Start();
  Sail(1);
  Voyage()->CheatFinishExploring();
  RunFor(1s);
  Voyage()->CheatFinishReturning();
  RunUntil([] { return Pier()->GetView()->IsStanding(); }, 20s);
  ASSERT_TRUE(Pier()->NeedDropReward());
  // Read before unloading, as the amount that the purse must grow by.
  const int coins = Voyage()->CoinsReward();
  const int before = Count("coin");
  const size_t goods =
      std::ranges::count_if(Voyage()->Reward(), [](const auto& reward) { return !reward.first->Uid().empty(); });
  // Two clicks in a row, before any time has passed: the second must not pay the loot again.
  Pier()->GetView()->ClickEvent().Invoke();
  Pier()->GetView()->ClickEvent().Invoke();
  RunFor(3s);
  EXPECT_EQ(Count("coin"), before + coins);
  EXPECT_FALSE(Pier()->NeedDropReward());
  // After unloading, the pier offers a full set of boxes for the next voyage.
  EXPECT_EQ(Voyage()->Boxes().size(), 3u);
  EXPECT_GE(Item("stone_pier")->Model()->SubItems().size(), 1u);  // One box at least, though the voyage was short.
  (void)goods;
  const auto box = Items()->TryGetLocationItems("any_ship_box");
  ASSERT_FALSE(box.empty());
  EXPECT_EQ(box.front()->Model()->Row(), 17);  // Two rows in front of the pier.
  SaveAndRestart();
  RunFor(2s);
  // The record is found under 930, the ItemId that Start gives the pier.
  const Json pier = SavedState()["locations"]["town"]["location_items"]["930"];
  ASSERT_TRUE(pier["subItems"].IsArray());
  EXPECT_EQ(pier["subItems"].Items().front()["row"].As<int>(), 2);  // Stored relative to the pier.
  // The boxes come back from the pier's sub-items in the same number, neither lost nor doubled by
  // the restart.
  EXPECT_EQ(Items()->TryGetLocationItems("any_ship_box").size(), box.size());
}

TEST_F(VoyageTest, AnItemOnTheQuayKeepsTheLootOnBoard) {
  Start();
  Sail(1);
  Voyage()->CheatFinishExploring();
  RunFor(1s);
  Voyage()->CheatFinishReturning();
  RunUntil([] { return Pier()->GetView()->IsStanding(); }, 20s);
  // The lantern stands in row 17, two rows in front of the pier at row 15, where the boxes would
  // be set down. Unloading is then refused as a whole: no coins are paid, and the loot stays for a
  // later click.
  CreateItem("lantern", {33, 17});
  const int before = Count("coin");
  Pier()->GetView()->ClickEvent().Invoke();
  RunFor(2s);
  EXPECT_EQ(Count("coin"), before);
  EXPECT_TRUE(Pier()->NeedDropReward());
}

TEST_F(VoyageTest, ALevelUpAtThePierAddsTheNewLevelsBoxes) {
  // Level 9 still has three boxes and level 10 has four, so one level-up has to extend the set of
  // a voyage that is already waiting at the pier.
  Start(9);
  ASSERT_EQ(Voyage()->Boxes().size(), 3u);
  Session::Provider::Get<IUserLevelProvider>()->IncreaseLevel().Forget();
  RunFor(3s);
  EXPECT_EQ(Voyage()->Boxes().size(), 4u);
  for (const auto& box : Voyage()->Boxes()) EXPECT_LE(box->Item->Level(), 10);
}

TEST_F(VoyageTest, PayoutsPayWhatTheRatesEarnedUpToTheVoyagesLengthAndTheirChildrenShowIt) {
  Start();
  const auto reward = LoadAction<IExpeditionAction>(R"({ "$type": "CreateReward", "_actions": [)" + Line("paid") +
                                                    R"(], "_negativeActions": [)" + Line("none") + "] }");
  // 1000 s at 0.05 and 0.02 a second earn 50 coins and 20 xp.
  auto voyage = VoyageAt(1, 1000);
  voyage->RewardCoinsPerSecond = 0.05;
  voyage->RewardXpPerSecond = 0.02;
  EXPECT_EQ(Run(reward, voyage), std::vector<std::string>{"paid"});
  EXPECT_EQ(voyage->RewardCoins, 50);
  EXPECT_EQ(voyage->RewardXp, 20);
  EXPECT_EQ(voyage->Messages.back()->Tags()->at("coins"), 50);
  // A payout gives what was earned since the start less what was already paid. Here that is 50 -
  // 50 = 0, so the negative actions run.
  EXPECT_EQ(Run(reward, voyage).back(), "none");  // Nothing more was earned at the same moment.
  voyage->EventsTime = 9000s;                     // Past its length, the time counts as its length.
  Run(reward, voyage);
  // 9000 s count as 3600, and 3600 x 0.05 = 180 coins in total, of which this run adds 130. The xp
  // come to 3600 x 0.02 = 72 in the same way.
  EXPECT_EQ(voyage->RewardCoins, 180);
  EXPECT_EQ(voyage->RewardXp, 72);
  EXPECT_TRUE(voyage->HasReward());

  // Equal bounds fix the amounts, and the voyage stands at 0 s with no rates set: a micro reward
  // does not depend on the time sailed.
  const auto micro = LoadAction<IExpeditionAction>(
      R"({ "$type": "CreateMicroReward", "_coinsMin": 2, "_coinsMax": 2, "_expMin": 3, "_expMax": 3 })");
  auto small = VoyageAt(1, 0);
  Run(micro, small);
  EXPECT_EQ(small->RewardCoins, 2);
  EXPECT_EQ(small->RewardXp, 3);
}

TEST_F(VoyageTest, ThePiersViewDressesTheShipAndHangsAPaperForEachBox) {
  Start();
  const auto view = Pier()->GetView();
  const auto papers = view->Papers();
  // The view has more papers than the level has boxes: the third hangs for the last of three, the
  // fourth stays hidden.
  EXPECT_TRUE(papers[2]->Owner()->IsActiveSelf());
  EXPECT_FALSE(papers[3]->Owner()->IsActiveSelf());
  EXPECT_FALSE(papers[0]->IsChecked());
  Load(0);
  EXPECT_TRUE(papers[0]->IsChecked());
  // The ship's skin follows the number of full boxes.
  EXPECT_EQ(view->BoatView()->CurrentSkin(), "boxes_1");
  EXPECT_FALSE(view->SeeYa()->IsActiveSelf());
  Voyage()->StartExploring();
  RunFor(1s);
  EXPECT_TRUE(view->SeeYa()->IsActiveSelf());
  EXPECT_FALSE(papers[0]->Owner()->IsActiveSelf());
  // The ship needs some seconds to leave the picture; after that its view is switched off and its
  // legacy record reads "no".
  RunFor(10s);
  EXPECT_FALSE(view->BoatView()->Owner()->IsActiveSelf());
  EXPECT_EQ(ShipState(), "no");
}

TEST_F(VoyageTest, AFullHoldBoosterLoadsABoxInPlaceOfItsGoods) {
  Start(7, R"(, "booster_full_hold": 1)");
  const auto box = Voyage()->Boxes().at(2);
  const int goods = Count(box->Item->Uid());
  // The second call comes while the first is under way. With a single booster in stock, one box is
  // filled and the stock ends at zero.
  Voyage()->TryLoadBoxWithBooster(box, nullptr, nullptr).Forget();
  Voyage()->TryLoadBoxWithBooster(box, nullptr, nullptr).Forget();
  RunFor(2s);
  EXPECT_TRUE(box->IsFull());
  EXPECT_EQ(Context()->FullBoxesCounter, 1);
  EXPECT_EQ(Count("booster_full_hold"), 0);
  // The goods are untouched, because the booster is paid in their place.
  EXPECT_EQ(Count(box->Item->Uid()), goods);
  Voyage()->TryLoadBoxWithBooster(Voyage()->Boxes().at(1), nullptr, nullptr).Forget();  // None left.
  RunFor(2s);
  EXPECT_EQ(Context()->FullBoxesCounter, 1);
}

// Another player's pier: the ship is out of sight and every paper is ticked, and no voyage of its own runs.
TEST_F(VoyageTest, TheVisitorsPierShowsItsNeutralPicture) {
  Start();
  const auto decorator = New<PlayerStonePierStateDecorator>();
  // The decorator is laid over the player's own running pier, so what is checked below is the
  // picture it puts on that pier's view.
  decorator->Initialize(Pier(), nullptr, nullptr);
  Await(decorator->Enter());
  const auto view = Pier()->GetView();
  EXPECT_FALSE(view->BoatView()->Owner()->IsActiveSelf());
  for (const auto& paper : view->Papers()) EXPECT_TRUE(paper->IsChecked());
  EXPECT_FALSE(view->SeeYa()->IsActiveSelf());
}

TEST_F(VoyageTest, ADamagedRecordKeepsWhatCanBeRead) {
  SetLayout(R"({ "ItemId": 930, "Uid": "stone_pier", "Column": 32, "Row": 15, "State": "idle" })");
  // Written out here and not through Start, because the damage has to be in the state before the
  // pier first reads it: an unknown state name, a good that does not exist, and a box that is a
  // number.
  StartWithState(R"({ "consumables": { "level": 7 }, "locations": { "town": { "state": "started", "expedition": {
    "state": "sailing", "fullBoxesCounter": 0, "duration": 0, "startTime": 0, "arrivingTime": 0,
    "boxes": [["no_such_good", 3, "idle"], ["wheat", 5, "idle"], 7] } } } })");
  RunUntil([] { return Voyage() && Voyage()->CurrentExpeditionContext(); });
  RunFor(1s);
  EXPECT_EQ(TakeErrors("which is no good"), 1);
  EXPECT_EQ(TakeErrors("is no array"), 1);
  // The unknown "sailing" falls back to idle, so the pier can be used.
  EXPECT_EQ(Voyage()->State(), ExpeditionState::Idle);
  // The one readable box is kept with its own count, and the set is not filled up to the three
  // that this level would offer.
  ASSERT_EQ(Voyage()->Boxes().size(), 1u);
  EXPECT_EQ(Voyage()->Boxes()[0]->Item->Uid(), "wheat");
  EXPECT_EQ(Voyage()->Boxes()[0]->RequiredQuantity, 5);
}

}  // namespace
}  // namespace Tidewell
