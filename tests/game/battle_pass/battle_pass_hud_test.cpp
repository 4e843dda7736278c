/*
 * Drives the season's town button, start popup and task notices through the running game and
 * checks what the player would see. The fixture records the messages that Play sends and finds
 * popups, notices and button parts afresh at each call, so a test changes the season or publishes
 * a message, lets game time run, and looks again. Most time spans are chosen around the notice's
 * three seconds, so the order and length of the runs are part of what is tested. The tests that
 * follow notices close the start popup first, and the last suite repeats one tap on the rewards
 * notice in different places.
 */
#include <gtest/gtest.h>

#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/commands/battle_pass_score_commands.h"
#include "game/battle_pass/hud/battle_pass_notification_popup.h"
#include "game/battle_pass/map/battle_pass_location_loading.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/battle_pass/tasks/i_battle_pass_task.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/locations/ui/universal_start_event_popup.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/social/people/visit_friend_commands.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/ui_messages.h"
#include "tests/game/battle_pass/battle_pass_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A farm of level 7 in its own town, the day the feed offers it the first season.
class BattlePassHudTest : public BattlePassTest {
protected:
  void SetUp() override {
    BattlePassTest::SetUp();
    _messages += Message::BattlePass::LaunchedFromPopup::Subscribe(
        [this](const Message::BattlePass::LaunchedFromPopup& message) { Launched = message.LaunchedBattlePass; });
    _messages += Message::Ui::Pointer::Simple::ShowUiElement::Subscribe(
        [this](const Message::Ui::Pointer::Simple::ShowUiElement& message) { Pointed.push_back(message); });
  }

  // Gives null while there is no UI service or no such popup, so RunUntil can poll it both for the
  // popup's arrival and for its closing.
  static Ref<UniversalStartEventPopupModel> StartPopup() {
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto handler = ui ? ui->ElementsModule()->TryGetHandler([](const Ref<IUiElementHandler>& handler) {
      return Is<UniversalStartEventPopupModel>(handler->Model());
    })
                            : nullptr;
    return handler ? As<UniversalStartEventPopupModel>(handler->Model()) : nullptr;
  }

  // The path is relative to the button's root. An empty path gives the root itself, and a missing
  // root gives null whatever the path.
  static Ref<SceneObject> Button(std::string_view path = "") {
    const auto root = Scene::Find("UiContainer/ScreenLayer/TownScreen/BattlePass/Root");
    return root && !path.empty() ? root->Find(path) : root;
  }

  // Activity is read through the whole hierarchy: an object that is active itself under an
  // inactive parent counts as hidden.
  static bool Shown(std::string_view path = "") {
    const auto object = Button(path);
    return object && object->IsActiveInHierarchy();
  }

  // An empty string also stands for a missing marker, component or label, and the text is read
  // even when the marker is hidden. Visibility is therefore checked apart, with Shown("Marker").
  static std::string MarkerText() {
    const auto marker = Button("Marker/Count");
    const auto text = marker ? marker->GetComponent<TextTarget>() : nullptr;
    return text && text->Label() ? text->Label()->Text() : "";
  }

  // Reads the image's own switch, not the object's activity: the plain and the premium background
  // are told apart by which image is enabled.
  static bool Enabled(std::string_view path) {
    const auto object = Button(path);
    const auto image = object ? object->GetComponent<Image>() : nullptr;
    return image && image->IsEnabled();
  }

  // The rewards are claimed one after another, each command awaited, and the state update is
  // published once after the last. The second of game time then lets the button react before the
  // test looks at it.
  void ClaimAll(const Ref<IBattlePass>& season) {
    for (const auto& reward : BattlePassUtility::GetUnclaimedRewards(*season))
      Await(AddBattlePassRewardCommand(reward, {}, BattlePassUtility::GetExpirationInterval(*season)).Execute());
    Message::BattlePass::StateUpdated::Publish();
    RunFor(1s);
  }

  // A snapshot of the notices open at this moment, so it must be called again after time has run
  // or another step was announced.
  static std::vector<Ref<BattlePassNotificationPopupModel>> Notifications() {
    std::vector<Ref<BattlePassNotificationPopupModel>> models;
    const auto ui = Session::Service::TryGet<IUiService>();
    if (!ui) return models;
    for (const auto& handler : ui->ElementsModule()->GetHandlers([](const Ref<IUiElementHandler>& handler) {
           return Is<BattlePassNotificationPopupModel>(handler->Model());
         }))
      models.push_back(As<BattlePassNotificationPopupModel>(handler->Model()));
    return models;
  }

  // What a field's harvest announces.
  void Harvest(const std::string& crop, int count) {
    const auto config = Await(ConsumableUtility::TryGetConsumableConfigByUid(crop));
    const auto goods =
        New<AttachmentContainer>(std::vector<Ref<BaseAttachment>>{New<ItemConsumableAttachment>(config, count)});
    // Publishing the message directly spares the test from sowing and waiting for a crop.
    Message::Contract::Collected::Publish(nullptr, nullptr, goods);
    // Long enough for the notice to come up, yet far below its three seconds, so a second harvest
    // right after finds the first notice still open.
    RunFor(100ms);
  }

  // Stays null until the popup announces a launch, so comparing it with the season also proves
  // that the message came.
  Ref<IBattlePass> Launched;
  // Every pointer message is appended, which lets a test prove that exactly one was sent.
  std::vector<Message::Ui::Pointer::Simple::ShowUiElement> Pointed;
  Subscriptions _messages;
};

// The season's start shows its popup counting down to the season's end; Play points at the town button and closes it.
TEST_F(BattlePassHudTest, TheStartPopupCountsDownToTheSeasonsEndAndPointsAtTheTownButton) {
  const auto season = AwaitStartedSeason();
  RunUntil([] { return StartPopup() != nullptr; });
  const auto popup = StartPopup();
  EXPECT_EQ(popup->TitleKey, "popup.location_event_start.header");
  EXPECT_EQ(popup->DescriptionKey, "popup.battlepass_event_start.text");
  EXPECT_TRUE(popup->BackgroundImage) << "the season's foreground";

  // It counts down to the season's own end, not to a span laid from now: a session begun days ago has less left.
  EXPECT_EQ(popup->Time(), DateTime::FromUnixSeconds(season->EndTime()));
  // The start moves back by 3 * 24 * 3600 = 259200 seconds while the popup is open, so the next
  // check reads the popup's time again against the season's current end.
  season->SetStartedTime(season->StartedTime() - 3 * 24 * 3600);
  EXPECT_EQ(popup->Time(), DateTime::FromUnixSeconds(season->EndTime()));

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
  // With nothing waiting, the check below that rewards come before new tasks would prove nothing.
  ASSERT_GE(waiting, 1u);
  Await(season->InitializeTasks(true));
  ASSERT_TRUE(season->HasUnseenTasks());
  // No game time runs between this message and the checks, so the marker has to change while the
  // message is being published.
  Message::BattlePass::Task::Updated::Publish();
  EXPECT_TRUE(Shown("Marker"));
  EXPECT_EQ(MarkerText(), std::to_string(waiting)) << "the waiting rewards come before the new tasks";
  EXPECT_TRUE(Enabled("Button"));
  EXPECT_FALSE(Enabled("Button/Premium"));

  // Only the rewards are cleared here; the tasks stay unseen, which is what brings the "!" marker.
  ClaimAll(season);
  ASSERT_TRUE(BattlePassUtility::GetUnclaimedRewards(*season).empty());
  EXPECT_TRUE(Shown("Marker"));
  EXPECT_EQ(MarkerText(), "!");

  const auto tasks = season->ActivatedTasks();
  // The lists hold references, so marking these tasks changes the season's own ones, as
  // HasUnseenTasks() confirms below.
  for (const auto& task : tasks.Daily) task->SetSeen(true);
  for (const auto& task : tasks.Static) task->SetSeen(true);
  Message::BattlePass::Task::Updated::Publish();
  EXPECT_FALSE(season->HasUnseenTasks());
  EXPECT_FALSE(Shown("Marker"));

  Await(season->SetPremium(true));
  Message::BattlePass::StateUpdated::Publish();
  EXPECT_FALSE(Enabled("Button"));
  EXPECT_TRUE(Enabled("Button/Premium"));
}

// Each step of a task brings one notice that follows the live count; the step that completes the task and reaches
// rewards turns into the reward notice; a step past the goal brings none.
TEST_F(BattlePassHudTest, ATasksStepsShowOneNoticeThatTurnsIntoTheRewardNotice) {
  const auto season = AwaitStartedSeason();
  RunUntil([] { return StartPopup() != nullptr; });
  Player::Tap("Play");
  Await(season->InitializeTasks(true));
  const auto corn = StaticTask(*season, "bp_harbour_s_corn");
  ASSERT_TRUE(corn);

  Harvest("corn", 4);
  ASSERT_EQ(Notifications().size(), 1u);
  EXPECT_EQ(Notifications()[0]->Task, corn);
  EXPECT_FALSE(Notifications()[0]->HasNewRewards);
  Player::Expect("\"4/10\"");
  // 4 + 2 = 6 of 10, announced while the first notice is still up, so its count must change in
  // place.
  Harvest("corn", 2);
  EXPECT_EQ(Notifications().size(), 1u) << "one notice for each task";
  Player::Expect("\"6/10\"");
  RunFor(3500ms);
  EXPECT_TRUE(Notifications().empty()) << "a step that does not complete shows for three seconds";

  // 6 + 9 = 15 passes the goal of 10, and the notice shows the count held at "10/10".
  Harvest("corn", 9);
  ASSERT_EQ(Notifications().size(), 1u);
  EXPECT_TRUE(Notifications()[0]->HasNewRewards);
  // The notice knows of the new rewards at once but shows the finished count first; the reward
  // line takes its place after about three seconds.
  Player::Expect("\"10/10\"");
  Player::ExpectNo("\"New season rewards! Tap to see them.\"");
  RunFor(3500ms);
  Player::Expect("\"New season rewards! Tap to see them.\"");
  // With the 100 ms and 3500 ms already run, this makes 8.6 seconds, just past the notice's whole
  // life.
  RunFor(5s);
  EXPECT_TRUE(Notifications().empty()) << "eight seconds in all";

  Harvest("corn", 3);
  EXPECT_TRUE(Notifications().empty()) << "past the goal nothing is shown";
}

// Two tasks have a notice each, and a step past the goal adds none.
TEST_F(BattlePassHudTest, NoticesOfTwoTasksStandTogether) {
  const auto season = AwaitStartedSeason();
  RunUntil([] { return StartPopup() != nullptr; });
  Player::Tap("Play");
  Await(season->InitializeTasks(true));
  const auto tasks = season->ActivatedTasks();
  ASSERT_FALSE(tasks.Daily.empty());
  const Ref<IBattlePassTask> first = tasks.Daily[0];
  const Ref<IBattlePassTask> second = tasks.Static[0];
  // The commands are run directly, so the notices are tested without any harvest. The third call
  // names the first task again with a count of 1 and must reuse its notice, leaving two.
  Await(ShowBattlePassNotificationCommand(first, 0, first->RequiredCount(), false).Execute());
  Await(ShowBattlePassNotificationCommand(second, 0, second->RequiredCount(), false).Execute());
  Await(ShowBattlePassNotificationCommand(first, 1, first->RequiredCount(), false).Execute());
  EXPECT_EQ(Notifications().size(), 2u);
  // One past the required count adds nothing, even with the last argument true.
  Await(
      ShowBattlePassNotificationCommand(second, second->RequiredCount() + 1, second->RequiredCount(), true).Execute());
  EXPECT_EQ(Notifications().size(), 2u);
  RunFor(4s);
  EXPECT_TRUE(Notifications().empty());
}

// A notice comes by itself while the player plays: the bubble he has open stays.
TEST_F(BattlePassHudTest, ANoticeLeavesTheOpenBubble) {
  const auto season = AwaitStartedSeason();
  RunUntil([] { return StartPopup() != nullptr; });
  Player::Tap("Play");
  RunFor(1s);
  Await(season->InitializeTasks(true));
  Player::Tap("item:field#1");
  Player::Expect("Seed#1");
  Harvest("corn", 4);
  ASSERT_EQ(Notifications().size(), 1u);
  // Gives a late closing of the bubble time to happen, while the notice, about 600 ms old, is
  // still on screen.
  RunFor(500ms);
  Player::Expect("Seed#1");
}

// Where the season's rewards notice is tapped: in the own town it opens the season's map, as the town's button does;
// on a friend's farm or an event island, where the season's energy and goods tasks also count, the player stays there.
enum class NoticePlace { OwnTown, FriendsFarm, EventIsland };

class BattlePassNoticePlaceTest : public BattlePassHudTest, public testing::WithParamInterface<NoticePlace> {
protected:
  // Set in the constructor because GoogleTest calls SetUp() after construction, so the flag is in
  // place before the fixture's setup runs.
  BattlePassNoticePlaceTest() { RunsEvents = true; }

  // Returns nothing because the ASSERT macros leave the function with a plain return.
  void GoThere() {
    switch (GetParam()) {
      case NoticePlace::OwnTown:
        return;
      case NoticePlace::FriendsFarm:
        Await(VisitFriendCommand("bot_state_id").Execute());
        RunFor(2s);
        ASSERT_TRUE(LocationUtility::Service()->IsInFriendsTown());
        return;
      case NoticePlace::EventIsland:
        ASSERT_TRUE(Await(LoadLocationCommand("event_1").Execute()).first);
        // The test goes on only once the current location reports the island's type, not merely
        // when the load command has returned.
        RunUntil([] { return LocationUtility::GetCurrentLocationType() == LocationType::TemporaryExpedition; });
        RunFor(2s);
        return;
    }
  }
};

TEST_P(BattlePassNoticePlaceTest, TheRewardsNoticeOpensTheMapOnlyInTheOwnTown) {
  const auto season = AwaitStartedSeason();
  RunUntil([] { return StartPopup() != nullptr; });
  Player::Tap("Play");
  Await(season->InitializeTasks(true));
  GoThere();
  // Taken after the journey, so the comparison at the end is with the place where the notice was
  // tapped.
  const auto type = LocationUtility::GetCurrentLocationType();

  // Ten at once meets the corn task's goal in a single step, so the first notice already carries
  // the rewards.
  Harvest("corn", 10);
  ASSERT_EQ(Notifications().size(), 1u);
  ASSERT_TRUE(Notifications()[0]->HasNewRewards);
  // The reward line replaces the count only after about three seconds, and the tap looks for that
  // line.
  RunFor(3500ms);
  Player::Tap("\"New season rewards! Tap to see them.\"");
  // Leaves time for the map to load in the own town, and for a wrongly opened map to show itself
  // elsewhere.
  RunFor(10s);
  EXPECT_TRUE(Notifications().empty());
  if (GetParam() == NoticePlace::OwnTown) {
    EXPECT_TRUE(BattlePassLocation::IsMapLoaded());
    return;
  }
  EXPECT_FALSE(BattlePassLocation::IsMapLoaded());
  EXPECT_EQ(LocationUtility::GetCurrentLocationType(), type);
  // True is expected for the friend's farm alone; on the island the same check must give false.
  EXPECT_EQ(LocationUtility::Service()->IsInFriendsTown(), GetParam() == NoticePlace::FriendsFarm);
}

INSTANTIATE_TEST_SUITE_P(Places, BattlePassNoticePlaceTest,
                         testing::Values(NoticePlace::OwnTown, NoticePlace::FriendsFarm, NoticePlace::EventIsland));

}  // namespace
}  // namespace Tidewell
