#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "base/json/json.h"
#include "base/stored/stored_reader.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/frame.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"
#include "engine/world/world_text.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/commands/battle_pass_score_commands.h"
#include "game/battle_pass/map/battle_pass_character.h"
#include "game/battle_pass/map/battle_pass_item.h"
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/map/battle_pass_location_loading.h"
#include "game/battle_pass/map/battle_pass_location_logic_provider.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_config.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/battle_pass/ui/battle_pass_nodes.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/camera/camera_service.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/loading/place_loads.h"
#include "game/profile/service/model_sources.h"
#include "game/services/audio/audio_container.h"
#include "game/services/content/commands/item_description_commands.h"
#include "game/services/localization/language_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/people/visit_friend_commands.h"
#include "game/ui/popups/loading/game_loading_ui.h"
#include "tests/game/battle_pass/battle_pass_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A level-7 farm whose first season runs, and the season's map opened from the town.
class BattlePassMapTest : public BattlePassTest {
protected:
  void SetUp() override {
    BattlePassTest::SetUp();
    AwaitStartedSeason();
  }

  static Ref<BattlePassLocationLogicProvider> Map() {
    return As<BattlePassLocationLogicProvider>(Session::Provider::TryGet<ILocationLogicProvider>());
  }

  void OpenMap() {
    const auto module = BattlePassLocation::ActiveModule();
    ASSERT_TRUE(module);
    LoadBattlePassLocationCommand(module->Data()->Id).Execute().Forget();
    RunUntil([] { return Map() && Map()->Character(); });
    RunFor(2s);
  }

  static void Shoot(const std::string& name) {
    std::filesystem::create_directories("build/screenshots");
    SaveScreenshot("build/screenshots/battle-pass-map-" + name + ".png");
  }

  static Ref<BattlePassItem> Item(int score, int type) { return Map()->Items().at({score, type}); }
  static float CharacterX() { return Map()->Character()->CharacterView()->Owner()->Position().X; }
  static float CheckpointX(int score) { return Map()->Checkpoints().at(score)->View()->Owner()->Position().X; }
};

// The season's module opens its map the one way that the town's button does, with the screen on the rewards.
TEST_F(BattlePassMapTest, TheModulesOwnWayInOpensTheMapAsTheTownsButtonDoes) {
  int switched = 0;
  const auto subscription = Message::BattlePass::SwitchedScreen::Subscribe([&] { ++switched; });
  const auto module = BattlePassLocation::ActiveModule();
  ASSERT_TRUE(module);
  EXPECT_TRUE(module->TryLoadLocation({}));
  RunFor(20s);
  ASSERT_TRUE(Map() && Map()->Character());
  EXPECT_TRUE(BattlePassLocation::IsMapLoaded());
  EXPECT_EQ(switched, 1);
}

// The map lays out one checkpoint per score and one item per reward, the character at the start checkpoint, and tells
// the rewards reached from those still ahead.
TEST_F(BattlePassMapTest, TheMapLaysOutTheTrackFromTheRunningSeason) {
  int switched = 0;
  const auto subscription = Message::BattlePass::SwitchedScreen::Subscribe([&] { ++switched; });
  OpenMap();
  ASSERT_TRUE(Map());
  EXPECT_TRUE(BattlePassLocation::IsMapLoaded());
  const auto season = Map()->BattlePass();
  EXPECT_EQ(Map()->Checkpoints().size(), 9u);
  EXPECT_EQ(Map()->Items().size(), season->Config()->Rewards().size());
  EXPECT_EQ(Map()->AllRewards().size(), season->Config()->Rewards().size());
  EXPECT_EQ(switched, 1);

  // The start score reaches the first checkpoint only; its index counts rewards, not checkpoints.
  EXPECT_TRUE(Map()->Checkpoints().at(10)->IsComplete());
  EXPECT_FALSE(Map()->Checkpoints().at(60)->IsComplete());
  EXPECT_EQ(Map()->Checkpoints().at(10)->Index(), 1);
  EXPECT_EQ(Map()->Checkpoints().at(60)->Index(), 3);
  EXPECT_NEAR(CharacterX(), CheckpointX(10), 0.01);
  EXPECT_TRUE(Item(10, 0)->IsRewardUnlocked());
  EXPECT_FALSE(Item(60, 0)->IsRewardUnlocked());
  // Free rewards lie below the path, premium ones above it.
  EXPECT_LT(Item(10, 0)->View()->Owner()->Position().Y, 0);
  EXPECT_GT(Item(10, 1)->View()->Owner()->Position().Y, 0);
  Shoot("start");
  // A reward ahead names on its button the score that opens it; a reached one is claimed.
  const auto label = [](int score, int type) {
    return Item(score, type)->View()->Owner()->Find("Button/Label")->GetComponent<WorldText>()->Text();
  };
  EXPECT_EQ(label(60, 0), "At ⭐60");
  EXPECT_EQ(label(440, 1), "At ⭐440");
  EXPECT_EQ(label(10, 0), "Claim");

  // A second open while one runs is dropped, and so are a trip and a visit: one place loads at a time.
  LoadBattlePassLocationCommand("bp_harbour").Execute().Forget();
  LoadBattlePassLocationCommand("bp_harbour").Execute().Forget();
  EXPECT_TRUE(PlaceLoads::Runs());
  EXPECT_FALSE(Await(LoadLocationCommand("town").Execute()).first);
  EXPECT_FALSE(Await(LoadFriendLocationCommand("bot_state_id").Execute()));
  RunUntil([] { return !PlaceLoads::Runs(); });
  EXPECT_EQ(switched, 2);
  EXPECT_FALSE(Session::Provider::TryGet<IPlayerProfileProvider>());
}

// The button of a reached free reward claims it once: the goods arrive, the pedestal empties with a tick, and it stays
// so on the next visit.
TEST_F(BattlePassMapTest, ClaimingAReachedRewardEmptiesItsPedestalForGood) {
  OpenMap();
  const int coins = ConsumableUtility::TryGetConsumableCount("coin", "town");
  const auto reward = Item(10, 0)->Reward();
  ASSERT_EQ(reward->Uid(), "coin");
  const auto ticked = [](int score, int type) {
    return Item(score, type)->View()->Owner()->Find("Claimed")->GetComponent<SpriteRenderer>()->IsEnabled();
  };
  EXPECT_FALSE(ticked(10, 0));
  Player::Tap("Rewards/Item/Button");
  RunFor(3s);
  EXPECT_TRUE(Item(10, 0)->IsEmpty());
  EXPECT_TRUE(ticked(10, 0));
  EXPECT_FALSE(ticked(10, 1));
  EXPECT_EQ(ConsumableUtility::TryGetConsumableCount("coin", "town"), coins + reward->Count());
  Shoot("claimed");

  // A padlocked premium reward is not claimed without the premium pass: its button offers the pass.
  const auto premium = Item(10, 1);
  Player::Tap("Rewards/Item/Button#2");
  Player::Expect("BattlePassOfferPopupModel");
  RunFor(1s);
  EXPECT_FALSE(premium->IsEmpty());
  Player::Tap("BattlePassOfferPopupModel/Close");
  Player::ExpectNo("BattlePassOfferPopupModel");

  Await(CloseBattlePassLocationCommand{}.Execute());
  EXPECT_EQ(LocationUtility::GetCurrentLocationType(), LocationType::Town);
  OpenMap();
  EXPECT_TRUE(Item(10, 0)->IsEmpty());
  EXPECT_TRUE(ticked(10, 0));
  EXPECT_FALSE(Item(10, 1)->IsEmpty());
  EXPECT_EQ(ConsumableUtility::TryGetConsumableCount("coin", "town"), coins + reward->Count());
}

// Goods of the track fly to the barn's card, as in the town, and are counted there.
TEST_F(BattlePassMapTest, ClaimedGoodsFlyToTheirStorageOnTheMap) {
  OpenMap();
  const auto season = Map()->BattlePass();
  Await(season->SetScore(60));
  Message::BattlePass::ChangeScreen::Publish(season, BattlePassScreenType::Rewards);
  RunUntil([] { return Item(60, 0)->IsRewardUnlocked(); }, 30s);
  ASSERT_EQ(Item(60, 0)->Reward()->Uid(), "plank");
  const int planks = ConsumableUtility::TryGetConsumableCount("plank", "town");
  AddBattlePassRewardCommand(Item(60, 0)->Reward(), {}, BattlePassUtility::GetExpirationInterval(*season))
      .Execute()
      .Forget();
  RunFor(1500ms);
  Shoot("goods");
  RunFor(3s);
  EXPECT_EQ(ConsumableUtility::TryGetConsumableCount("plank", "town"), planks + Item(60, 0)->Reward()->Count());
}

// Back on the rewards with more score, the seen score rises, the path fills past the reached checkpoints and the
// character walks there, through the portal between the first two, with the camera after it.
TEST_F(BattlePassMapTest, NewScoreWalksTheCharacterThroughThePortalToTheCheckpointReached) {
  OpenMap();
  const auto season = Map()->BattlePass();
  std::vector<float> completed;
  const auto subscription = Message::BattlePass::Visual::CheckpointComplete::Subscribe(
      [&](const Message::BattlePass::Visual::CheckpointComplete& message) {
        completed.push_back(message.CheckpointScore);
      });
  int moves = 0;
  const auto moved = Message::BattlePass::Visual::CharacterMoveComplete::Subscribe([&] { ++moves; });
  Await(season->SetScore(140));
  Message::BattlePass::ChangeScreen::Publish(season, BattlePassScreenType::Rewards);
  EXPECT_EQ(season->ScoreSeen(), 140) << "the seen score rises at once";
  RunFor(1500ms);
  Shoot("walking");
  RunUntil([&] { return moves == 1; }, 30s);
  // The path fills on a little after the walk.
  RunFor(3s);

  EXPECT_NEAR(CharacterX(), CheckpointX(130), 0.01);
  EXPECT_TRUE(Map()->Checkpoints().at(60)->IsComplete());
  EXPECT_TRUE(Map()->Checkpoints().at(130)->IsComplete());
  EXPECT_FALSE(Map()->Checkpoints().at(220)->IsComplete());
  EXPECT_TRUE(Item(60, 0)->IsRewardUnlocked());
  EXPECT_TRUE(Item(130, 0)->IsRewardUnlocked());
  // Each reached score is told once, in order; the borders between bars match no checkpoint.
  std::vector<float> reached;
  for (const float score : completed)
    if (score == 60 || score == 130) reached.push_back(score);
  EXPECT_EQ(reached, (std::vector<float>{60, 130}));
  Shoot("walked");

  // The same score again moves nothing.
  Message::BattlePass::ChangeScreen::Publish(season, BattlePassScreenType::Rewards);
  RunFor(2s);
  EXPECT_EQ(moves, 1);
}

// The captain and his parrot greet the player as the map opens, and the captain's steps are heard on his walk.
TEST_F(BattlePassMapTest, TheCaptainAndHisParrotAreHeard) {
  std::set<std::string> heard;
  const auto listen = [&] {
    if (const auto audio = Scene::FindFirst<AudioContainer>())
      for (const auto& source : audio->EffectSources())
        if (source->IsPlaying() && source->Clip()) heard.insert(source->Clip()->Name());
    return false;
  };
  const auto module = BattlePassLocation::ActiveModule();
  LoadBattlePassLocationCommand(module->Data()->Id).Execute().Forget();
  RunUntil([&] { return listen() || (heard.contains("CaptainHi") && heard.contains("ParrotHi")); }, 10s);

  const auto season = Map()->BattlePass();
  Await(season->SetScore(60));
  Message::BattlePass::ChangeScreen::Publish(season, BattlePassScreenType::Rewards);
  RunUntil([&] { return listen() || heard.contains("Step"); }, 30s);
}

// The character walks through the portal: it comes out at the exit without crossing the stretch between.
TEST_F(BattlePassMapTest, AWalkJumpsFromThePortalsEntranceToItsExit) {
  OpenMap();
  const auto season = Map()->BattlePass();
  const auto& portal = Map()->Map()->View()->Portals().at(0);
  const float in = portal.In->Position().X;
  const float out = portal.Out->Position().X;
  std::vector<float> xs;
  const auto subscription = Message::Camera::Position::UpdateImmediate::Subscribe([&] { xs.push_back(CharacterX()); });
  Await(season->SetScore(60));
  Message::BattlePass::ChangeScreen::Publish(season, BattlePassScreenType::Rewards);
  RunUntil([&] { return !Map()->Character()->CharacterView()->IsMoving(); }, 30s);
  ASSERT_FALSE(xs.empty());
  for (const float x : xs) EXPECT_FALSE(x > in + 0.2f && x < out - 0.01f) << "seen inside the portal at " << x;
  EXPECT_NEAR(CharacterX(), CheckpointX(60), 0.01);
  EXPECT_EQ(Map()->Character()->State(), BattlePassCharacter::CharacterState::Idle);
}

// The map's own preloader downloads the season's map; a season without a location config fails it.
TEST_F(BattlePassMapTest, ThePreloaderFetchesTheMapOfAKnownSeasonOnly) {
  const auto known = New<BattlePassPreloader>("bp_harbour", New<PreloaderParameters>(PreloadingPriority::BattlePass));
  known->Start();
  Await(known->Result());
  EXPECT_EQ(known->Status(), PreloaderStatus::Success);

  const auto unknown = New<BattlePassPreloader>("bp_nowhere", New<PreloaderParameters>(PreloadingPriority::BattlePass));
  unknown->Start();
  Await(unknown->Result());
  EXPECT_EQ(unknown->Status(), PreloaderStatus::Failed);
}

// The tutorial's conditions read the running season, and the map.
TEST_F(BattlePassMapTest, TheTutorialsConditionsReadTheSeasonAndTheMap) {
  const auto check = [this](const std::string& json) {
    const auto condition = Cast<BaseCondition>(LoadStored(Json::Parse(json)));
    condition->Initialize();
    const bool result = Await(condition->Check(true)).Result;
    condition->Release();
    return result;
  };
  // The start score is 10.
  struct Case {
    const char* Json;
    bool Expected;
  };
  for (const auto& [json, expected] : std::vector<Case>{
           {R"({"$type": "BattlePassScoreCondition", "_score": 10})", true},
           {R"({"$type": "BattlePassScoreCondition", "_score": 11})", false},
           {R"({"$type": "BattlePassScoreCondition", "_score": 5, "_andMore": true})", true},
           {R"({"$type": "BattlePassScoreCondition", "_score": 5, "_andLess": true})", false},
           {R"({"$type": "BattlePassScoreCondition", "_score": 50, "_andMore": true, "_andLess": true})", false},
           {R"({"$type": "BattlePassPremiumAvailableCondition"})", true},
           {R"({"$type": "BattlePassScreenCondition", "_tasksScreen": false})", false},
       })
    EXPECT_EQ(check(json), expected) << json;
  OpenMap();
  EXPECT_TRUE(check(R"({"$type": "BattlePassScreenCondition", "_tasksScreen": false})"));
  EXPECT_FALSE(check(R"({"$type": "BattlePassScreenCondition", "_tasksScreen": true})"));
}

// The tutorial's scroll shows the path to its end and back, with the screen locked all the while.
TEST_F(BattlePassMapTest, TheTutorialScrollGoesToTheLastCheckpointAndBack) {
  OpenMap();
  // The first visit plays the map's lesson, whose own scroll ends first.
  RunFor(8s);
  std::vector<bool> locks;
  const auto locked = Message::BattlePass::LockScreen::Subscribe(
      [&](const Message::BattlePass::LockScreen& message) { locks.push_back(message.Lock); });
  float furthest = 0;
  const auto camera = Message::Camera::Position::UpdateImmediate::Subscribe(
      [&](const Message::Camera::Position::UpdateImmediate& message) {
        furthest = std::max(furthest, message.Position.X);
      });
  const auto action = Cast<BaseAction>(LoadStored(Json::Parse(R"({"$type": "BattlePassScrollAction"})")));
  action->Initialize();
  action->Run();
  RunFor(4s);
  ASSERT_EQ(locks, std::vector<bool>{true});
  EXPECT_TRUE(Scene::Find("BattlePassScreen/Blocker")->IsActiveSelf());
  Shoot("scroll");
  RunFor(7s);
  EXPECT_EQ(locks, (std::vector<bool>{true, false}));
  EXPECT_NEAR(furthest, CheckpointX(850), 0.01);
  EXPECT_FALSE(Scene::Find("BattlePassScreen/Blocker")->IsActiveSelf());
  action->Release();
}

// The map opens on the captain every time. Its lesson's look along the path begins only once the loading screen has
// gone, so that the player sees the map first where it opens, and ends back at the captain; an open before the lesson
// is done looks again, once.
TEST_F(BattlePassMapTest, TheMapOpensOnTheCaptainAndTheLessonsLookEndsThere) {
  const auto cameraX = [] { return Session::Service::Get<ICameraService>()->GetWorldCamera()->Owner()->Position().X; };
  int locks = 0;
  float opened = 0;  // Where the camera stood as the look began.
  const auto locked = Message::BattlePass::LockScreen::Subscribe([&](const Message::BattlePass::LockScreen& message) {
    if (!message.Lock) return;
    ++locks;
    opened = cameraX();
    EXPECT_FALSE(LoadingScreenShows()) << "the look begins under the loading screen";
  });
  for (int open = 1; open <= 2; ++open) {
    OpenMap();
    RunFor(12s);
    EXPECT_EQ(locks, open);
    const float captain = CharacterX() + Map()->Map()->View()->FocusOffset().X;
    EXPECT_NEAR(opened, std::max(captain, cameraX()), 0.01) << "it opened away from the captain";
    EXPECT_NEAR(cameraX(), opened, 0.01);
    Await(CloseBattlePassLocationCommand{}.Execute());
  }
}

// A tap on a reward opens its bubble: what it is once reached, the premium pass for a padlocked one.
TEST_F(BattlePassMapTest, ARewardsBubbleTellsWhatItIsOrWhatItLacks) {
  OpenMap();
  Player::Tap("Rewards/Item#3");
  Player::Expect("BattlePassRewardInfoBubbleModel/Body/Score");
  // The stars still to earn say what they are.
  Player::Expect("\"50 more\"");
  Shoot("bubble-score");
  Player::Tap("Rewards/Item#2");
  Player::Expect("BattlePassRewardInfoBubbleModel/Body/Premium");
  Shoot("bubble-premium");
  RunFor(4s);
  Player::ExpectNo("BattlePassRewardInfoBubbleModel");
}

// Every reward a season can put on the track, drawn or set, is named in both languages, and its picture fills its
// pedestal's box in its own shape, a tall decoration as much as a square coin; the final reward's box is larger.
TEST_F(BattlePassMapTest, EveryRewardIsNamedAndDrawnAtTheSizeOfItsBox) {
  OpenMap();
  std::set<std::string> uids;
  for (const auto& reward : Map()->BattlePass()->Config()->Rewards()) uids.insert(reward->Uid());
  for (const auto& tier :
       BattlePassLocation::ActiveModule()->LocationEventConfig()->RewardsGeneratorConfig()->TierRewards()) {
    uids.erase(tier.Uid);
    uids.insert(tier.Rewards.begin(), tier.Rewards.end());
    uids.insert(tier.DefaultConsumable);
  }
  for (const auto language : {Language::EN, Language::DE}) {
    Await(SetLanguageCommand{language}.Execute());
    for (const auto& uid : uids) {
      const auto description = Await(TryLoadConsumableDescriptionCommand(uid).Execute());
      for (const auto& key : {description.NameKey, description.DescriptionKey})
        EXPECT_NE(LocalizationUtility::Localize(key), key) << uid;
    }
  }

  int pictures = 0;
  for (const auto& [place, item] : Map()->Items()) {
    if (item->IsEmpty()) continue;
    const auto icon = item->View()->Owner()->Find("Reward/Content/Icon");
    if (!icon || !icon->IsActiveInHierarchy()) continue;
    const Vector2 size = icon->GetComponent<SpriteRenderer>()->Bounds().Size();
    EXPECT_NEAR(std::max(size.X, size.Y), item->Reward()->IsFinal() ? 1.2f : 0.8f, 0.02f) << item->Reward()->Uid();
    EXPECT_GT(std::min(size.X, size.Y), 0.3f) << item->Reward()->Uid();
    ++pictures;
  }
  EXPECT_GT(pictures, 10);
}

}  // namespace
}  // namespace Tidewell
