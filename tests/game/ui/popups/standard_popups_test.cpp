/*
 * Puts the common popups of a started game through their paces: dialogs, alerts, text entry, the
 * loading and start screens, the confirm button and the question before quitting. Most tests build
 * a model, hang callbacks on it that record what happens, show it, tap by name or by screen
 * position, and compare the record. RunFor stands between a tap and its check wherever a popup
 * needs time to close.
 */
#include "base/stored/stored_reader.h"
#include "engine/assets/assets.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/analytics/events/start_screen_event_type.h"
#include "game/core/processes/processes_config.h"
#include "game/core/timers/timer.h"
#include "game/network/errors/global_error_handler.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/alerts/alert_popup.h"
#include "game/ui/popups/alerts/enter_message_popup.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"
#include "game/ui/popups/loading/game_loading_ui.h"
#include "game/ui/popups/loading/waiting_popups.h"
#include "game/ui/ui_messages.h"
#include "tests/support/game_test.h"
#include "tools/journey/player.h"

namespace Tidewell {

namespace {

class StandardPopupsTest : public GameTest {
protected:
  StandardPopupsTest() { StartGame(); }

  // Shown by the test, a popup comes by itself: a tap outside closes it once it has settled.
  void Show(const Ref<IUiElementModel>& model) {
    Await(ShowElementCommand(model, false).Execute());
    RunFor(2s);
  }
};

TEST_F(StandardPopupsTest, OnlyTheOkButtonConfirmsADialog) {
  std::string answers;
  // Each way out gets a fresh dialog, and the last is a point on the screen outside it. The
  // answers pile up in one string over the whole loop, so a tap that ran both callbacks, or none,
  // would show as well.
  for (const char* target : {"Ok", "No", "Close", "40,400"}) {
    const auto model = New<ConfirmDialogPopupModel>();
    model->OnOk = [&] { answers += "ok "; };
    model->OnCancel = [&] { answers += "cancel "; };
    Show(model);
    Player::Tap(target);
    RunFor(1s);
  }
  EXPECT_EQ(answers, "ok cancel cancel cancel ");
}

TEST_F(StandardPopupsTest, AnAlertsTimerClosesItWithoutRunningOk) {
  const auto model = New<AlertPopupModel>();
  model->Ok = [] { ADD_FAILURE(); };
  // Show alone runs for two seconds: a shorter timer could close the alert before the first Expect
  // looks for it.
  model->Timer = Timer::Create(3s);
  Show(model);
  Player::Expect("AlertPopupModel/Ok");
  Player::ExpectNo("AlertPopupModel/Ok");
}

TEST_F(StandardPopupsTest, AnEnteredTextCanBeAwaitedAndClosingCancelsTheWait) {
  const auto ask = [&](const char* button) {
    const auto model = New<EnterMessagePopupModel>("Cove");
    // The source is in place before the popup shows, so whichever button is tapped finds one to
    // complete or to cancel.
    const Task<std::string> text = model->ResultSource.emplace().GetTask();
    Show(model);
    Player::Tap(button);
    RunFor(1s);
    return text;
  };
  // Nothing is typed, so Ok gives back the text that the model was made with.
  EXPECT_EQ(ask("Ok").Result(), "Cove");
  EXPECT_TRUE(ask("Close").IsCancelled());
}

TEST_F(StandardPopupsTest, AnInvisiblePopupTakesOneTap) {
  int taps = 0;
  const auto model = New<InvisiblePopupModel>();
  model->OnClicked = [&] { ++taps; };
  Show(model);
  Player::Tap("40,400");
  // No RunFor comes between the taps: the popup must stop counting from the first tap on, not
  // merely once it has gone.
  Player::Tap("40,400");
  EXPECT_EQ(taps, 1);
}

TEST_F(StandardPopupsTest, TheLoadingScreenWritesTheWholePercentOnceForEachChange) {
  float progress = 42.4f;
  const auto model = New<GameLoadingUIModel>();
  model->GetProgress = [&] { return progress; };
  model->BackgroundTemplate = Assets::Load<SceneObject>("Loading/Background");
  Await(ShowElementCommand(model, true, AssetReference::FromAddress("Loading/Screen")).Execute());
  model->UpdateModel();
  Player::Expect("\"42%\"");
  const auto label = Scene::Find("LoadingScreen/Bar/Label")->GetComponent<TextLabel>();
  // A text that the screen would not write itself shows whether the label is written again. 42.4
  // and 41.6 both round to 42, so the mark stays; cutting the fraction off would give 41 and
  // overwrite it.
  label->SetText("kept");
  progress = 41.6f;
  model->UpdateModel();
  EXPECT_EQ(label->Text(), "kept");
  progress = 43;
  model->UpdateModel();
  EXPECT_EQ(label->Text(), "43%");
}

TEST_F(StandardPopupsTest, AConfirmButtonActsOnTheSecondTapUnlessItConfirmsItself) {
  const auto object = Assets::Load<SceneObject>("Kit/Button.Confirm")->Instantiate();
  const auto button = object->GetComponent<ConfirmButton>();
  int presses = 0;
  button->OnPressed = [&] { ++presses; };
  // Answers the running total, not whether this press counted: the expected numbers climb 0, 0, 1,
  // 2.
  const auto press = [&] {
    object->GetComponent<Button>()->Press();
    return presses;
  };
  EXPECT_EQ(press(), 0);
  // Reload forgets the first tap, so the next press asks again and only the one after it counts.
  button->Reload();
  EXPECT_EQ(press(), 0);
  EXPECT_EQ(press(), 1);

  button->IsAutoConfirmed = [] { return true; };
  button->DisableOnClick = true;
  EXPECT_EQ(press(), 2);
  EXPECT_FALSE(object->Find("Idle")->IsActiveSelf());
}

TEST_F(StandardPopupsTest, AWorseFailureReplacesTheAlertThatShows) {
  const auto warning = GlobalErrorHandler::HandleError("Error", "drizzle", ErrorHandlingLevel::Warning);
  Player::Expect("AlertMessageModel/Ok");
  const auto failure = GlobalErrorHandler::HandleError("Error", "storm", ErrorHandlingLevel::Medium);
  Player::Tap("Retry");
  EXPECT_EQ(Await(failure), HandleErrorResult::Retry);
  // Nobody answered the warning. Being replaced settles it with Throw, so its caller is not left
  // waiting.
  EXPECT_EQ(warning.Result(), HandleErrorResult::Throw);
  Player::ExpectNo("AlertMessageModel");
  EXPECT_EQ(TakeErrors("storm"), 1);
}

TEST_F(StandardPopupsTest, BackQuitsOnlyAfterOk) {
  Player::Back();
  Player::Tap("Cancel");
  RunFor(1s);
  EXPECT_FALSE(Engine::Current().IsQuitRequested());
  Player::Back();
  Player::Tap("Ok");
  RunUntil([] { return Engine::Current().IsQuitRequested(); });
}

// The start screen holds its list until play is pressed, and is told of as shown and as left; a background that cannot
// be found leaves the screen bare, and play still works.
TEST_F(StandardPopupsTest, TheStartScreenHoldsTheLaunchUntilPlayEvenWithoutItsBackground) {
  for (const std::string background : {"Loading/Background", "Loading/NoSuchBackground"}) {
    std::vector<StartScreenEventType> events;
    // Declared after the events it writes to, the subscription is destroyed before them at the end
    // of each pass.
    const Subscription hearing = Message::Other::StartScreenEvent::Subscribe(
        [&](const Message::Other::StartScreenEvent& event) { events.push_back(event.Type); });
    const auto list = Cast<ProcessesConfig>(LoadStored(Json::Parse(
        R"({"$type": "ProcessesConfig", "_processes": [{"$type": "FirstLaunchPopupProcess", "_backgroundReference": ")" +
        background + R"("}]})")));
    // Not awaited here: the launch ends only after the tap on Play further down.
    const Task<> launch = list->StartAsync();
    RunFor(2s);
    EXPECT_FALSE(launch.IsDone()) << background;
    EXPECT_EQ(events, std::vector{StartScreenEventType::Shown});
    Player::Tap("Play");
    RunFor(1s);
    EXPECT_TRUE(launch.IsDone()) << background;
    EXPECT_EQ(events, (std::vector{StartScreenEventType::Shown, StartScreenEventType::StartClick}));
  }
  // Two passes, one error: only the second names a background that cannot be found.
  EXPECT_EQ(TakeErrors("Not found key"), 1);
}

}  // namespace

}  // namespace Tidewell
