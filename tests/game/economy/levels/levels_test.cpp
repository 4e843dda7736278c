#include "app/local_server_transport.h"
#include "base/bytes/files.h"
#include "base/text/format.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/input/input.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/level_commands.h"
#include "game/economy/levels/level_unlocks.h"
#include "game/economy/levels/popups/experience_threshold_popup.h"
#include "game/economy/levels/popups/level_up_popup.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location_items/attachments/attachment_view_element.h"
#include "game/profile/player/add_level_up_rewards_command.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/anchors/anchor_targets.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/rewards/effects/base_effect_controller.h"
#include "game/ui/rewards/effects/consumable_effects.h"
#include "game/ui/rewards/popups/reward_commands.h"
#include "game/ui/rewards/popups/reward_list_popups.h"
#include "game/ui/targets/text_target.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"
#include "tools/pack_builder/pack_builder.h"

namespace Tidewell {

// Four levels of 100 experience. Half way through level L there are L coins, and for leaving it 100 x L.
class LevelsTest : public ProfileTest {
protected:
  // The content of those levels; the third in a folder of its own when asked.
  static std::map<std::string, std::string> LevelFiles(const std::string& thirdLevelFolder = "economy/levels") {
    const auto coins = [](int count) {
      return R"({ "_attachments": [{ "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/coin", "_count": )" +
             std::to_string(count) + " }] }";
    };
    std::map<std::string, std::string> files;
    for (int level = 1; level <= 4; ++level)
      files[Format("{}/Levels/{}.json", level == 3 ? thirdLevelFolder : "economy/levels", level)] = Format(
          R"({{ "$type": "LevelConfig", "_index": {}, "_levelUpExperience": 100, "_previousLevelTotalExperience": {}, "_resetExperienceOnLevelUp": {}, "_experienceThresholdRewardContainers": [{}], "_levelUpRewardAttachmentContainer": {},
              "_unlockedItems": [{{ "$type": "LevelUpUnlockedConsumableInfo", "_localizationKey": "unlock_{}" }}] }})",
          level, 100 * (level - 1), level == 4, coins(level), coins(100 * level), level);
    files["economy/levels/Levels/Provider.json"] = R"({ "$type": "UserLevelProvider", "_releaseTrigger": "town",
      "_levelConsumableConfigReference": "Consumables/level", "_experienceConsumableConfigReference": "Consumables/xp",
      "_levelConfigReferences": ["Levels/1", "Levels/2", "Levels/3", "Levels/4"] })";
    return files;
  }

  void SetUp() override {
    if (!SkipsStart) {
      for (const auto& [path, text] : LevelFiles()) SetContent(path, text);
      StartGame();
      _startCoins = ConsumableUtility::GetConsumableCount("coin");
    }
  }

  static Ref<IUserLevelProvider> Levels() { return Session::Provider::Get<IUserLevelProvider>(); }
  static Ref<ItemConsumableConfig> Coin() { return Global::Config::Consumable::GetCoinConfig(); }
  int CoinsGained() const { return ConsumableUtility::GetConsumableCount("coin") - _startCoins; }

  static void Gain(int experience) {
    AddConsumablesCommand gain;
    gain.Consumables = {{Global::Config::Consumable::GetExperienceConfig(), experience}};
    gain.SourceActionName = "crop_finished";
    gain.Execute().Forget();
  }

  // Closes the popups as they come, and answers them: "t1" for a threshold of level 1, "L2" for reaching level 2, "R5"
  // for the list of rewards that a start found still owed, with the count it lists.
  std::string ClosePopups() {
    std::string seen;
    for (RunFor(3s); const auto popup = Session::Service::Get<IUiService>()->ElementsModule()->ActiveElement();
         RunFor(3s)) {
      if (const auto levelUp = As<LevelUpPopupModel>(popup->Model()))
        seen += Format("L{} ", levelUp->NewLevel);
      else if (const auto threshold = As<ExperienceThresholdPopupModel>(popup->Model()))
        seen += Format("t{} ", threshold->CurrentLevel);
      else if (const auto list = As<CompactRewardPopupModel>(popup->Model())) {
        int listed = 0;
        for (const auto& reward : list->Rewards) listed += reward.Count;
        seen += Format("R{} ", listed);
      } else
        ADD_FAILURE() << "Another popup came";
      Await(HideElementCommand(popup).Execute());
    }
    return seen;
  }

  bool SkipsStart = false;
  int _startCoins = 0;
};

TEST_F(LevelsTest, OneGainPassesSeveralLevelsAndEveryThresholdOnTheWay) {
  Gain(250);
  EXPECT_EQ(ClosePopups(), "t1 L2 t2 L3 t3 ");
  EXPECT_EQ(CoinsGained(), 306);
  EXPECT_EQ(Levels()->TotalExperience(), 250);
  EXPECT_FALSE(Levels()->IsPopupDelayed());

  // The last level drops what was left over, and has no level after it.
  Gain(90);
  EXPECT_EQ(ClosePopups(), "L4 ");
  EXPECT_EQ(Levels()->ExperienceCount(), 0);
  Gain(500);
  EXPECT_EQ(ClosePopups(), "t4 ");
  EXPECT_EQ(Levels()->LevelCount(), 4);
}

TEST_F(LevelsTest, APopupWaitsUntilTheFingerLifts) {
  Input::FeedPointerMove(0, {640, 700});
  Input::FeedPointerButton(0, true);
  RunFor(100ms);
  Gain(50);
  RunFor(3s);
  EXPECT_FALSE(Session::Service::Get<IUiService>()->ElementsModule()->ActiveElement());
  EXPECT_TRUE(Levels()->IsPopupDelayed());
  Input::FeedPointerButton(0, false);
  EXPECT_EQ(ClosePopups(), "t1 ");
}

// Level 1 pays at 33 and 66. The popup of the first waits, while the player earns more: as it comes up, its bar, its
// count and the next gift's marker all read the experience of that moment.
TEST_F(LevelsTest, AThresholdPopupShowsTheExperienceOfWhenItComesUp) {
  SetContent("economy/levels/Levels/1.json", R"({ "$type": "LevelConfig", "_index": 1, "_levelUpExperience": 100,
    "_experienceThresholdRewardContainers": [{ "_attachments": [] }, { "_attachments": [] }] })");
  RestartGame();
  Input::FeedPointerMove(0, {640, 700});
  Input::FeedPointerButton(0, true);
  RunFor(100ms);
  Gain(40);
  RunFor(1s);
  Gain(10);
  RunFor(1s);
  Input::FeedPointerButton(0, false);
  RunFor(1s);
  Player::Expect("\"50/100\"");
  Player::ExpectNo("\"40/100\"");
  Player::Expect("\"16\"");
  Player::ExpectNo("\"26\"");
  Player::Expect("\"Earned at 33 experience\"");
}

// Four gifts on one bar stand too close for a caption under each: only the next gift's count says what it counts.
TEST_F(LevelsTest, OnlyTheNextGiftOnTheBarSaysWhatItsCountCounts) {
  SetContent("economy/levels/Levels/1.json", R"({ "$type": "LevelConfig", "_index": 1, "_levelUpExperience": 100,
    "_experienceThresholdRewardContainers": [{ "_attachments": [] }, { "_attachments": [] }, { "_attachments": [] },
      { "_attachments": [] }] })");
  RestartGame();
  Gain(25);
  Player::Expect("\"Well done!\"");
  const std::string screen = DescribeScreen();
  const auto captions = [&screen] {
    int count = 0;
    for (auto at = screen.find("experience to go"); at != std::string::npos;
         at = screen.find("experience to go", at + 1))
      ++count;
    return count;
  };
  EXPECT_EQ(captions(), 1) << screen;
}

// One gain passes three levels and the gift of each: every popup says where its own gift was earned, though the count
// of each level it has left stands full.
TEST_F(LevelsTest, EachThresholdPopupOfOneGainNamesItsOwnThreshold) {
  Gain(250);
  std::string earned;
  for (RunFor(3s); const auto popup = Session::Service::Get<IUiService>()->ElementsModule()->ActiveElement();
       RunFor(3s)) {
    if (const auto threshold = As<ExperienceThresholdPopupModel>(popup->Model())) {
      earned += Format("{} ", threshold->EarnedAtExperience);
      Player::Expect(Format("\"Earned at {} experience\"", threshold->EarnedAtExperience));
      if (threshold->CurrentLevel < 3) Player::Expect("\"100/100\"");
    }
    Await(HideElementCommand(popup).Execute());
  }
  EXPECT_EQ(earned, "50 50 50 ");
}

// The next start lists the gift before it pays it, and pays it only once the list has closed.
TEST_F(LevelsTest, AThresholdReachedExactlyIsPaidOnceThoughTheGameEndsWithItsPopupOpen) {
  Gain(50);
  RunFor(1s);
  for (const std::string shown : {"R1 ", ""}) {
    SavedState();
    RestartGame();
    RunFor(3s);
    if (!shown.empty()) EXPECT_EQ(CoinsGained(), 0);
    EXPECT_EQ(ClosePopups(), shown);
    EXPECT_EQ(CoinsGained(), 1);
  }
}

// The start's list names the source of each reward it holds, oldest first; what a popup takes is struck off its own
// source, though an older one holds the same goods. Once paid, no source is left on record.
TEST_F(LevelsTest, AStartsListNamesTheSourceOfEachRewardAndAPopupStrikesItsOwn) {
  Await(AddLevelUpRewardsCommand({{"coin", 40}}, {"reward.from.news"}).Execute());
  Gain(50);  // The threshold's coin is recorded; its popup is still open when the game ends.
  RunFor(1s);
  Await(AddLevelUpRewardsCommand({{"coin", 2}}, LevelGiftSource(1)).Execute());
  Await(PayOwedRewards({.Consumables = {{Coin(), 2}}, .SourceActionName = LevelUpSourceAction}, LevelGiftSource(1)));
  SavedState();
  RestartGame();
  RunFor(3s);
  const auto shown = Session::Service::Get<IUiService>()->ElementsModule()->ActiveElement();
  const auto list = shown ? As<CompactRewardPopupModel>(shown->Model()) : nullptr;
  ASSERT_TRUE(list);
  ASSERT_EQ(list->CompensationTextTags.size(), 1u);
  EXPECT_EQ(list->CompensationTextTags.front().Value(),
            "A gift from the news: +40\u00a0Coins\nGifts of level 1: +1\u00a0Coin");
  EXPECT_EQ(ClosePopups(), "R41 ");
  EXPECT_EQ(CoinsGained(), 43);
  EXPECT_FALSE(Pipe().IsPathExist("custom.onStartLevelupDropFrom"));
}

// A source on record whose goods are missing or no object takes the new goods rather than failing the record.
TEST_F(LevelsTest, ARecordedSourceWithoutGoodsTakesTheNewOnes) {
  for (const std::string goods : {"", R"(, "goods": 5)"}) {
    SCOPED_TRACE(goods);
    StartWithState(R"({"locations": {"town": {"state": "started"}}})");
    Pipe().Write("custom.onStartLevelupDropFrom",
                 Json::Parse(R"([{"text": "reward.from.news", "tag": "", "value": "")" + goods + "}]"));
    Await(AddLevelUpRewardsCommand({{"coin", 40}}, {"reward.from.news"}).Execute());
    EXPECT_EQ(Pipe().Read<int>("custom.onStartLevelupDrop.coin"), 40);
    EXPECT_EQ(Pipe().Read<Json>("custom.onStartLevelupDropFrom").ToText(),
              R"([{"text":"reward.from.news","tag":"","value":"","goods":{"coin":40}}])");
  }
}

// A gain as the town opens (a reward that the start pays) queues its own popup: the start's list of what an earlier
// session left owed names only that, and each is paid once.
TEST_F(LevelsTest, AStartListsNoRewardThatAPopupOfItsOwnPays) {
  for (const auto& [leftOwed, popups, coins] : {std::tuple{0, "t1 ", 1}, std::tuple{50, "R1 L2 ", 101}}) {
    SCOPED_TRACE(leftOwed);
    StartWithState(R"({"locations": {"town": {"state": "started"}}})");
    _startCoins = ConsumableUtility::GetConsumableCount("coin");
    if (leftOwed) {
      Gain(leftOwed);  // Its threshold popup is still open when the game ends.
      RunFor(1s);
      SavedState();
    }
    StopGame();
    RestartEngine({});
    const auto gaining = Message::Location::Transition::Subscribe(
        [](const Message::Location::Transition& transition) {
          if (transition.TransitionType == LocationStateTransition::Enter) Gain(50);
        },
        100);
    StartGame();
    EXPECT_EQ(ClosePopups(), popups);
    EXPECT_EQ(CoinsGained(), coins);
  }
}

TEST_F(LevelsTest, AGainDuringALevelUpCountsOnce) {
  std::vector<int> announced;
  const auto gaining = Message::UserLevel::Increased::Subscribe([&](const auto& increase) {
    if (increase.Level == 2) Gain(105);
    announced.push_back(increase.Level);
  });
  Gain(110);
  RunFor(1s);
  EXPECT_EQ(announced, (std::vector{2, 3}));
  EXPECT_EQ(Levels()->ExperienceCount(), 15);
  EXPECT_EQ(ConsumableUtility::GetConsumableCount("xp"), 15);
}

// The third level lies in a bundle of its own that the server has changed since the game was built, so its first
// load waits for a download.
class LevelLoadTest : public LevelsTest {
protected:
  LevelLoadTest() { SkipsStart = true; }

  void StartWithSlowThirdLevel() {
    ContentFiles content = ReadContentFolder("content");
    content.erase("economy/levels/Levels/3.json");
    // A start downloads whatever the global config names, and so the visit's list and the level provider that it
    // registers: the visit asks for its own levels here, so that nothing at the start needs the third one.
    std::string& visit = content.at("social/people/Process/LoadUserLocation.json");
    visit.replace(visit.find("\"Levels/Provider\""), 17, "\"Levels/VisitProvider\"");
    for (const auto& [path, text] : LevelFiles("far")) content[path] = text;
    WritePack(MakePack(content), _pack.Path());
    GameOptions.ContentFolder = _pack.Path();

    std::string& changed = content.at("far/Levels/3.json");
    changed.replace(changed.find("300"), 3, "301");
    for (const auto& [path, bytes] : MakePack(std::move(content)))
      if (!path.starts_with("builtin/")) WriteFileAtomically(_pack.Path() + "/" + path, bytes);
    StartGame();
    Server().Fail({.What = ServerFault::Kind::Delay, .Path = "/static/local/desktop/bundles/far_", .Duration = 2s});
  }

private:
  TemporaryFolder _pack;
};

TEST_F(LevelLoadTest, AGainWhileALevelUpAwaitsTheFollowingLevelCountsOnce) {
  StartWithSlowThirdLevel();
  Gain(100);
  Step(3);
  EXPECT_EQ(Levels()->LevelCount(), 1) << "The level-up has not waited for the third level.";
  Gain(30);
  EXPECT_EQ(ClosePopups(), "t1 L2 ");
  EXPECT_EQ(Levels()->LevelCount(), 2);
  EXPECT_EQ(Levels()->ExperienceCount(), 30);
  EXPECT_EQ(ConsumableUtility::GetConsumableCount("xp"), 30);
}

TEST_F(LevelsTest, AddedLevelsShowOnePopupAndPayEverythingOnce) {
  Await(AddLevelCommand{9, true}.Execute());
  EXPECT_EQ(ClosePopups(), "L4 ");
  EXPECT_EQ(CoinsGained(), 606);
}

TEST_F(LevelsTest, LevelsReachedWithoutPopupsAreShownLaterInOrder) {
  Levels()->SetShowRewardPopups(false);
  Gain(200);
  EXPECT_EQ(ClosePopups(), "");
  const Task<> shown = ShowUserLevelUpPopupsCommand{{3, 2}}.Execute();
  EXPECT_EQ(ClosePopups(), "L2 L3 ");
  EXPECT_TRUE(shown.IsSucceeded());
  EXPECT_EQ(CoinsGained(), 300);
}

TEST_F(LevelsTest, EachLevelReachedAwayListsWhatItsOwnLevelMadeAvailable) {
  Levels()->SetShowRewardPopups(false);
  Gain(200);
  EXPECT_EQ(ClosePopups(), "");
  ShowUserLevelUpPopupsCommand{{2, 3}}.Execute().Forget();
  std::string listed;
  for (RunFor(3s); const auto popup = Session::Service::Get<IUiService>()->ElementsModule()->ActiveElement();
       RunFor(3s)) {
    if (const auto levelUp = As<LevelUpPopupModel>(popup->Model())) {
      listed += Format("L{}:", levelUp->NewLevel);
      for (const auto& unlock : levelUp->LevelUpUnlockedItemsInfo)
        if (unlock->LocalizationKey().starts_with("unlock_")) listed += unlock->LocalizationKey() + " ";
    }
    Await(HideElementCommand(popup).Execute());
  }
  EXPECT_EQ(listed, "L2:unlock_2 L3:unlock_3 ");
}

TEST_F(LevelsTest, FlightsThatWereClearedAwayDoNotHoldUpThePopups) {
  EffectUtility::CreateDefaultConsumableEffects({}, {New<ItemConsumableAttachment>(Coin(), 3)});
  Step(5);
  for (const auto& controller : Scene::FindAll<BaseEffectController>()) controller->Clear();
  EXPECT_TRUE(Scene::FindAll<ConsumableEffect>().empty());
  Message::Location::Transition::Publish("town", LocationStateTransition::Enter);
  Gain(100);
  EXPECT_EQ(ClosePopups(), "t1 L2 ");
}

// While a harvest's goods fly, no gift opens over them; and the bar keeps the level it leaves, full, until that
// level's gift has opened.
TEST_F(LevelsTest, AGiftWaitsForTheHarvestInFlightAndTheBarForTheGift) {
  const auto shown = [](const char* part) {
    return Scene::Find(std::string("TownScreen/Experience/") + part)->GetComponent<TextLabel>()->Text();
  };
  const auto popup = [] { return Session::Service::Get<IUiService>()->ElementsModule()->ActiveElement(); };
  EffectUtility::CreateDefaultConsumableEffects({}, {New<ItemConsumableAttachment>(Coin(), 3)});
  Step(2);
  Gain(100);
  RunFor(200ms);
  ASSERT_FALSE(Scene::FindAll<ConsumableEffect>().empty());
  EXPECT_FALSE(popup());
  EXPECT_EQ(shown("Badge/Level"), "1");
  EXPECT_EQ(shown("Progress"), "100/100");

  RunUntil([&] { return popup() != nullptr; });
  EXPECT_TRUE(Scene::FindAll<ConsumableEffect>().empty());
  EXPECT_EQ(Cast<ExperienceThresholdPopupModel>(popup()->Model())->CurrentLevel, 1);
  EXPECT_EQ(shown("Badge/Level"), "1");
  Await(HideElementCommand(popup()).Execute());
  RunUntil([&] { return popup() && As<LevelUpPopupModel>(popup()->Model()); });
  EXPECT_EQ(shown("Badge/Level"), "2");
  EXPECT_EQ(shown("Progress"), "0/100");
}

// A level left without its gifts, as the debug levels leave it, shows them on that level, full.
TEST_F(LevelsTest, AThresholdPaidAsItsLevelIsLeftShowsThatLevel) {
  Levels()->SetShowRewardPopups(true);
  const Task<> raised = Levels()->IncreaseLevel();
  RunUntil([&] { return Session::Service::Get<IUiService>()->ElementsModule()->ActiveElement() != nullptr; });
  const auto threshold = Cast<ExperienceThresholdPopupModel>(
      Session::Service::Get<IUiService>()->ElementsModule()->ActiveElement()->Model());
  EXPECT_EQ(threshold->CurrentLevel, 1);
  EXPECT_EQ(threshold->CurrentExperience, threshold->LevelUpRequiredExperience);
  EXPECT_EQ(threshold->LevelUpRequiredExperience, 100);
  EXPECT_EQ(ClosePopups(), "t1 L2 ");
}

// A farm saved above the highest level of the content, as one from a richer pack, starts at the highest level and keeps
// what it saved.
TEST_F(LevelsTest, AFarmSavedAboveTheHighestLevelStartsThereAndKeepsItsCount) {
  StopGame();
  StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 9, "xp": 50}})");
  EXPECT_EQ(Levels()->LevelCount(), 4);
  EXPECT_EQ(SavedState()["consumables"]["level"], Json(9));
}

// The levels of the starter pack: reaching level 3 pays ten rewards, the most that any level pays.
using StarterLevelsTest = ProfileTest;

TEST_F(StarterLevelsTest, EveryRewardAndUnlockOfALevelStandsWholeInsideItsPopup) {
  StartGame();
  const auto levels = Session::Provider::Get<IUserLevelProvider>();
  const auto active = [] { return Session::Service::Get<IUiService>()->ElementsModule()->ActiveElement(); };
  levels->SetShowRewardPopups(true);
  for (int level = 2; level <= 3; ++level) {
    const Task<> raised = levels->IncreaseLevel();
    RunUntil([&] {
      if (active() && !As<LevelUpPopupModel>(active()->Model())) HideElementCommand(active()).Execute().Forget();
      return active() && As<LevelUpPopupModel>(active()->Model());
    });
    RunFor(1s);
    const Rect panel = Scene::Find("LevelUpPopupModel")->GetRect()->WorldRect();
    for (const char* row : {"LevelUpPopupModel/Content/Rewards", "LevelUpPopupModel/Content/Unlocked/Unlocks"})
      for (float lastEnd = panel.Min().X; const auto& cell : Scene::Find(row)->Children()) {
        const Rect rect = cell->GetRect()->WorldRect();
        EXPECT_GE(rect.Min().X, lastEnd - 0.001f) << "level " << level << ", " << row;
        EXPECT_LE(rect.Max().X, panel.Max().X) << "level " << level << ", " << row;
        lastEnd = rect.Max().X;
      }
    Await(HideElementCommand(active()).Execute());
  }
}

// The label over a newly available thing shows only where the cell's template switches it on, as the starter cell does.
class UnlockLabelTest : public LevelsTest {
protected:
  UnlockLabelTest() { SkipsStart = true; }

  // Whether a label over level 2's unlocks shows, with the starter cell or with one that leaves the switch unset.
  bool ShowsNewLabel(bool keepsSwitch) {
    for (const auto& [path, text] : LevelFiles()) SetContent(path, text);
    std::string cell = ReadFile("content/economy/levels/Levels/UnlockCell.json").value();
    const std::string_view on = R"("_showNewLabel": true, )";
    EXPECT_NE(cell.find(on), std::string::npos);
    if (!keepsSwitch) cell.erase(cell.find(on), on.size());
    SetContent("economy/levels/Levels/UnlockCell.json", cell);
    StartGame();
    Levels()->SetShowRewardPopups(true);
    Gain(100);
    const auto active = [] { return Session::Service::Get<IUiService>()->ElementsModule()->ActiveElement(); };
    RunUntil([&] {
      if (active() && !As<LevelUpPopupModel>(active()->Model())) HideElementCommand(active()).Execute().Forget();
      return active() && As<LevelUpPopupModel>(active()->Model());
    });
    RunFor(1s);
    std::vector<Ref<SceneObject>> cells = Scene::Find("LevelUpPopupModel/Content/Unlocked/Unlocks")->Children();
    // Level 2's own unlock is new, as an entry is unless its content says otherwise.
    return std::ranges::count_if(cells, [](const Ref<SceneObject>& cell) {
             return cell->IsActiveSelf() && cell->Find("New")->IsActiveInHierarchy();
           }) > 0;
  }
};

TEST_F(UnlockLabelTest, TheStarterCellMarksANewUnlock) { EXPECT_TRUE(ShowsNewLabel(true)); }

TEST_F(UnlockLabelTest, ACellThatLeavesTheSwitchUnsetMarksNothing) { EXPECT_FALSE(ShowsNewLabel(false)); }

TEST_F(LevelsTest, AnIconThatHasNowhereToFlyAfterItsDropGoesBackToItsFactory) {
  const std::function<void()> losses[] = {
      [] {
        for (const auto& anchor : Scene::FindAll<BaseAnchorTarget>(Inactive::Include)) anchor->Destroy();
      },
      [] { As<Component>(CameraUtility::GetCameraContainer()->GetCameraController())->Destroy(); }};
  for (const auto& lose : losses) {
    RestartGame();
    EffectUtility::CreateDefaultConsumableEffects({}, {New<ItemConsumableAttachment>(Coin(), 1)});
    Step(2);
    EXPECT_FALSE(Scene::FindAll<ConsumableEffect>().empty());
    lose();
    RunFor(5s);
    EXPECT_TRUE(Scene::FindAll<ConsumableEffect>().empty());
  }
}

TEST_F(LevelsTest, TheHappinessCounterStillCountsWhenItIsShownAgain) {
  SetContent("test/Happiness.json", R"({ "size": [120, 40],
    "components": [{ "$type": "ScreenHappinessUiElement", "_progressText": "@Count", "_iconTransform": "@",
      "_happinessConfig": "Consumables/coin" }],
    "children": [{ "name": "Count", "base": "Kit/Text" }] })");
  RestartGame();
  const auto counter =
      Await(ShowElementCommand(New<BaseUiElementModel>(), false, AssetReference::FromAddress("Happiness")).Execute())
          ->View();
  const auto count = counter->GetSceneObject()->Find("Count")->GetComponent<TextLabel>();
  for (int showing = 0; showing < 2; ++showing) {
    if (showing > 0) {
      Await(counter->HideSequence(true));
      Await(counter->ShowSequence(true));
    }
    AddConsumablesCommand{.Consumables = {{Coin(), 5}}, .SourceActionName = "test"}.Execute().Forget();
    Step(2);
    EXPECT_EQ(count->Text(), std::to_string(ConsumableUtility::GetConsumableCount("coin"))) << showing;
  }
}

TEST_F(LevelsTest, ExperienceThatARewardListFliesAfterItsGrantCountsOnce) {
  const auto experience = Global::Config::Consumable::GetExperienceConfig();
  Gain(30);
  const Task<> shown = ShowRewardsCommand{{{30, experience}}}.Execute();
  RunFor(1s);
  Await(HideElementCommand(Session::Service::Get<IUiService>()->ElementsModule()->ActiveElement()).Execute());
  RunFor(5s);
  EXPECT_TRUE(shown.IsSucceeded());
  EXPECT_EQ(Levels()->ExperienceCount(), 30);
}

TEST_F(LevelsTest, AGainIsCutIntoAboutFivePiecesAndExperienceStaysWhole) {
  const auto counts = [](const Ref<ItemConsumableConfig>& config, int count) {
    std::vector<int> pieces;
    for (const auto& piece : EffectUtility::Separate({New<ItemConsumableAttachment>(config, count)}))
      pieces.push_back(piece.Count);
    return pieces;
  };
  EXPECT_EQ(counts(Coin(), 5), (std::vector{2, 2, 1}));
  EXPECT_EQ(counts(Coin(), 100), (std::vector{21, 21, 21, 21, 16}));
  EXPECT_TRUE(counts(Coin(), -3).empty());
  EXPECT_EQ(counts(Global::Config::Consumable::GetExperienceConfig(), 250), std::vector{250});
}

TEST_F(LevelsTest, EveryKindOfEffectEndsOnceWithItsCountAndLeavesNoIcon) {
  int landed = 0;
  const auto counting = Message::Effect::Consumable::End::Subscribe([&](const auto& end) { landed += end.Count; });
  for (const auto type : EnumValues<ConsumableEffectType>()) {
    landed = 0;
    EffectUtility::CreateDefaultConsumableEffects({}, {{Coin(), 7}}, type, 0.2f);
    const auto model = New<AttachmentViewElementModel>();
    model->ItemAttachment = New<ItemAttachment>(Coin(), 10);
    const auto slot = Await(ShowElementCommand(model, false).Execute())->View();
    Message::Effect::Consumable::Begin::Publish(Coin(), 10, Vector3{}, EffectDelay{},
                                                As<IPredefinedEffectElement>(slot), type, false);
    RunFor(8s);
    EXPECT_EQ(landed, 17) << EnumName(type);
    EXPECT_TRUE(Scene::FindAll<BaseConsumableEffect>().empty() && !Alive(slot));
  }
}

TEST_F(LevelsTest, TheCoinCounterShowsEachPaymentAtOnceWhileItsCoinFalls) {
  const auto counter = Scene::Find("ScreenLayer/Coins/Count")->GetComponent<TextLabel>();
  for (int field = 0; field < 3; ++field) {
    AddConsumablesCommand payment;
    payment.Consumables = {{Coin(), -1}};
    payment.SourceActionName = "sowing";
    Await(payment.Execute());
    EffectUtility::CreateDefaultDropDownConsumableEffects({}, {{Coin(), 1}});
    EXPECT_EQ(counter->Text(), std::to_string(ConsumableUtility::GetConsumableCount("coin")));
  }
}

// A flight cut off on its way never lands: the counters still follow every change after it.
TEST_F(LevelsTest, TheCountersFollowEveryChangeAfterAFlightIsCutOff) {
  const auto coins = Scene::Find("ScreenLayer/Coins/Count")->GetComponent<TextLabel>();
  const auto experience = Scene::Find("TownScreen/Experience/Progress")->GetComponent<TextLabel>();
  const auto xp = Global::Config::Consumable::GetExperienceConfig();
  Gain(40);
  RunFor(1s);
  EXPECT_EQ(experience->Text(), "40/100");

  // Experience given silently and flown deferred counts only once it lands; cut off, it never does.
  EffectUtility::CreateOverlayConsumableEffects({}, {New<ItemConsumableAttachment>(Coin(), 10)}, 0);
  EffectUtility::CreateOverlayConsumableEffects({}, {New<ItemConsumableAttachment>(xp, 30)}, 0, true);
  Step(3);
  for (const auto& controller : Scene::FindAll<BaseEffectController>()) controller->Clear();
  RunFor(2s);

  AddConsumablesCommand payment;
  payment.Consumables = {{Coin(), -3}};
  payment.SourceActionName = "sowing";
  Await(payment.Execute());
  Gain(5);
  Step(2);
  // The coins that took off stay held back, as nothing says where they went.
  EXPECT_EQ(coins->Text(), std::to_string(ConsumableUtility::GetConsumableCount("coin") - 10));
  EXPECT_EQ(experience->Text(), "45/100");
}

// Hidden while experience, coins and energy fly, a counter hears none of their landings; shown again, it shows what is
// held.
TEST_F(LevelsTest, ACounterShownAgainAfterItsFlightsLandedShowsWhatIsHeld) {
  const auto counters = {Scene::Find("ScreenLayer/Coins")->GetComponent<UiElementCore>(),
                         Scene::Find("TownScreen/Experience")->GetComponent<UiElementCore>(),
                         Scene::Find("TownScreen/Energy")->GetComponent<UiElementCore>(),
                         Scene::Find("TownScreen/LocationButton")->GetComponent<UiElementCore>()};
  const auto text = [](const char* path) { return Scene::Find(path)->GetComponent<TextLabel>()->Text(); };
  const auto xp = Global::Config::Consumable::GetExperienceConfig();
  const auto energy = Global::Config::Consumable::GetEnergyConfig();
  AddConsumablesCommand grant;
  grant.Consumables = {{Coin(), 10}, {xp, 30}, {energy, 12}};
  grant.SourceActionName = "test";
  Await(grant.Execute());
  EffectUtility::CreateOverlayConsumableEffects(
      {},
      {New<ItemConsumableAttachment>(Coin(), 10), New<ItemConsumableAttachment>(xp, 30),
       New<ItemConsumableAttachment>(energy, 12)},
      0);
  Step(3);
  for (const auto& counter : counters) Await(counter->HideSequence(true));
  RunFor(3s);
  for (const auto& counter : counters) Await(counter->ShowSequence(true));

  Gain(5);
  AddConsumablesCommand payment;
  payment.Consumables = {{Coin(), -1}, {energy, -2}};
  payment.SourceActionName = "sowing";
  Await(payment.Execute());
  Step(2);
  EXPECT_EQ(text("ScreenLayer/Coins/Count"),
            LocalizationUtility::ToGroupedString(ConsumableUtility::GetConsumableCount("coin")));
  EXPECT_EQ(text("TownScreen/Experience/Progress"), "35/100");
  const std::string energyHeld = std::to_string(ConsumableUtility::GetConsumableCount(energy->Uid()));
  EXPECT_TRUE(text("TownScreen/Energy/Count").starts_with(energyHeld)) << text("TownScreen/Energy/Count");
  EXPECT_TRUE(text("TownScreen/LocationButton/Energy/Count").starts_with(energyHeld))
      << text("TownScreen/LocationButton/Energy/Count");
}

TEST_F(LevelsTest, DeferredExperienceCountsWhenItLands) {
  const auto experience = Global::Config::Consumable::GetExperienceConfig();
  EffectUtility::CreateOverlayConsumableEffects({}, {New<ItemConsumableAttachment>(experience, 30)}, 0, true);
  EXPECT_EQ(Levels()->ExperienceCount(), 0);
  RunFor(2s);
  EXPECT_EQ(Levels()->ExperienceCount(), 30);
}

}  // namespace Tidewell
