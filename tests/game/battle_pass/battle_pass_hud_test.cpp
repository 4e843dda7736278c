#include <gtest/gtest.h>

#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/battle_pass/commands/battle_pass_score_commands.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/core/messages/battle_pass_messages.h"
#include "game/core/messages/ui_messages.h"
#include "game/core/session/session.h"
#include "game/events/locations/ui/universal_start_event_popup.h"
#include "game/services/time/i_time_service.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/text_target.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

constexpr char LevelSevenFarm[] =
    R"({"consumables": {"level": 7, "coin": 100}, "locations": {"town": {"state": "started"}}})";

// A farm of level 7 in its own town, the day the feed offers it the first season.
class BattlePassHudTest : public ProfileTest {
protected:
  void SetUp() override {
    ProfileTest::SetUp();
    RunsBattlePasses = true;
    HasConsented = true;
    StartWithState(LevelSevenFarm);
    _messages += Message::BattlePass::LaunchedFromPopup::Subscribe(
        [this](const Message::BattlePass::LaunchedFromPopup& message) { Launched = message.LaunchedBattlePass; });
    _messages += Message::Ui::Pointer::Simple::ShowUiElement::Subscribe(
        [this](const Message::Ui::Pointer::Simple::ShowUiElement& message) { Pointed.push_back(message); });
  }

  Ref<IBattlePass> AwaitStartedSeason() {
    RunUntil([] {
      const auto season = BattlePassLocation::ActiveSeason();
      return season && BattlePassUtility::HasStartedSession(*season);
    });
    return BattlePassLocation::ActiveSeason();
  }

  static Ref<UniversalStartEventPopupModel> StartPopup() {
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto handler = ui ? ui->ElementsModule()->TryGetHandler([](const Ref<IUiElementHandler>& handler) {
      return Is<UniversalStartEventPopupModel>(handler->Model());
    })
                            : nullptr;
    return handler ? As<UniversalStartEventPopupModel>(handler->Model()) : nullptr;
  }

  static Ref<SceneObject> Button(std::string_view path = "") {
    const auto root = Scene::Find("TownScreen/BattlePass/Root");
    return root && !path.empty() ? root->Find(path) : root;
  }

  static bool Shown(std::string_view path = "") {
    const auto object = Button(path);
    return object && object->IsActiveInHierarchy();
  }

  static std::string MarkerText() {
    const auto marker = Button("Marker/Count");
    const auto text = marker ? marker->GetComponent<TextTarget>() : nullptr;
    return text && text->Label() ? text->Label()->Text() : "";
  }

  static bool Enabled(std::string_view path) {
    const auto object = Button(path);
    const auto image = object ? object->GetComponent<Image>() : nullptr;
    return image && image->IsEnabled();
  }

  void ClaimAll(const Ref<IBattlePass>& season) {
    for (const auto& reward : BattlePassUtility::GetUnclaimedRewards(*season))
      Await(AddBattlePassRewardCommand(reward, {}, BattlePassUtility::GetExpirationInterval(*season)).Execute());
    Message::BattlePass::StateUpdated::Publish();
    RunFor(1s);
  }

  Ref<IBattlePass> Launched;
  std::vector<Message::Ui::Pointer::Simple::ShowUiElement> Pointed;
  Subscriptions _messages;
};

// The season's start shows its popup with the whole fortnight left; Play points at the town button and closes it.
TEST_F(BattlePassHudTest, TheStartPopupCountsTheWholeSeasonAndPointsAtTheTownButton) {
  const auto season = AwaitStartedSeason();
  RunUntil([] { return StartPopup() != nullptr; });
  const auto popup = StartPopup();
  EXPECT_EQ(popup->TitleKey, "popup.location_event_start.header");
  EXPECT_EQ(popup->DescriptionKey, "popup.battlepass_event_start.text");
  EXPECT_TRUE(popup->BackgroundImage) << "the season's foreground";

  // Shown a day after the session began, it still counts the span from that start to the end.
  RunFor(24h);
  const auto span = FromSeconds(double(season->EndTime() - season->StartedTime()));
  EXPECT_NEAR(TotalSeconds(popup->Time() - ITimeService::Now()), TotalSeconds(span), 1.0);

  Player::Tap("Play");
  RunUntil([] { return StartPopup() == nullptr; });
  EXPECT_EQ(Launched, season);
  ASSERT_EQ(Pointed.size(), 1u);
  EXPECT_EQ(Pointed[0].Alias, "battle_pass_button_pointer");
  EXPECT_EQ(Pointed[0].ElementMark, "BattlePassTownUiElement");
  EXPECT_EQ(Pointed[0].HideTimeout, 0.f) << "the pointer stays until the button is used";
  EXPECT_TRUE(Shown("Button"));
}

// The marker counts the rewards waiting, else marks tasks not seen, else hides; premium turns the background gold.
TEST_F(BattlePassHudTest, TheTownButtonCountsWaitingRewardsMarksNewTasksAndShowsPremium) {
  const auto season = AwaitStartedSeason();
  RunFor(1s);
  ASSERT_TRUE(Shown());
  const auto waiting = BattlePassUtility::GetUnclaimedRewards(*season).size();
  ASSERT_GE(waiting, 1u);
  Await(season->InitializeTasks(true));
  ASSERT_TRUE(season->HasUnseenTasks());
  Message::BattlePass::Task::Updated::Publish();
  EXPECT_TRUE(Shown("Marker"));
  EXPECT_EQ(MarkerText(), std::to_string(waiting)) << "the waiting rewards come before the new tasks";
  EXPECT_TRUE(Enabled("Button"));
  EXPECT_FALSE(Enabled("Button/Premium"));

  ClaimAll(season);
  ASSERT_TRUE(BattlePassUtility::GetUnclaimedRewards(*season).empty());
  EXPECT_TRUE(Shown("Marker"));
  EXPECT_EQ(MarkerText(), "!");

  for (const auto& task : season->CurrentDailyTasks()) task->SetSeen(true);
  for (const auto& task : season->ActiveStaticTasks()) task->SetSeen(true);
  Message::BattlePass::Task::Updated::Publish();
  EXPECT_FALSE(season->HasUnseenTasks());
  EXPECT_FALSE(Shown("Marker"));

  Await(season->SetPremium(true));
  Message::BattlePass::StateUpdated::Publish();
  EXPECT_FALSE(Enabled("Button"));
  EXPECT_TRUE(Enabled("Button/Premium"));
}

// Only the player's own town shows the button, and only while the season runs.
TEST_F(BattlePassHudTest, TheTownButtonHidesOnceTheSeasonHasExpired) {
  const auto season = AwaitStartedSeason();
  RunFor(1s);
  ASSERT_TRUE(Shown());
  RunFor(FromSeconds(double(season->EndTime()) - ITimeService::Now().UnixSeconds() + 60));
  Message::BattlePass::StateUpdated::Publish();
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace Tidewell
