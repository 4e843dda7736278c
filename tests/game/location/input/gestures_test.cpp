#include <algorithm>

#include "engine/canvas/controls/button.h"
#include "engine/input/input.h"
#include "engine/loop/loop.h"
#include "engine/render/screen.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/input/gestures/placing_states.h"
#include "game/location/input/input_handler.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/input/veil.h"
#include "tests/support/game_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

namespace Said = Message::Input;

// Feeds real pointer input, and writes down what the gestures say; a repeated word counts once.
class GesturesTest : public GameTest {
protected:
  static constexpr Vector2 Start{640, 360};

  void SetUp() override {
    StartGame();
    RunFor(2s);
    Screen::SetDpi(160);
    Hear<Said::State::OnPointerUp>("tap");
    Hear<Said::Scroll::Begin>("scroll(");
    Hear<Said::Scroll::Update>("step");
    Hear<Said::Scroll::End>(")");
    Hear<Said::Zoom::Begin>("zoom(");
    Hear<Said::Zoom::End>(")");
    Hear<Said::Grab::Begin>("grab(");
    Hear<Said::Grab::End>(")");
    Hear<Said::Drag::Begin>("drag(");
    Hear<Said::Drag::Update>("step");
    Hear<Said::Drag::End>(")");
    Hear<Said::Hold::Begin>("hold(");
    Hear<Said::Hold::End>(")");
    Hear<Said::SimpleDrag::Begin>("place(");
    Hear<Said::SimpleDrag::End>(")");
  }

  template <class TMessage>
  void Hear(const std::string& word) {
    Listening += TMessage::Subscribe([this, word] {
      if (!_heard.ends_with(word + " ")) _heard += word + " ";
    });
  }
  std::string TakeHeard() { return std::exchange(_heard, {}); }

  void Move(Vector2 offset, int pointer = 0) {
    Input::FeedPointerMove(pointer, Start + offset);
    Step();
  }
  void Press(Vector2 offset = {}, int pointer = 0) {
    Input::FeedPointerMove(pointer, Start + offset);
    Input::FeedPointerButton(pointer, true);
    Step();
  }
  void Lift(int pointer = 0) {
    Input::FeedPointerButton(pointer, false);
    Step();
  }

  // Whatever is pressed from now on is this listener.
  Ref<InputListener> PutListenerUnderPointer() {
    const auto listener = SceneObject::Create("Thing")->AddComponent<InputListener>();
    const auto pick = [listener](const Said::State::OnPointerDown& down) {
      down.StateMachine->SetInputListener(listener);
    };
    Listening += Said::State::OnPointerDown::Subscribe(pick, -1);
    return listener;
  }

  Subscriptions Listening;

private:
  std::string _heard;
};

TEST_F(GesturesTest, APressIsATapUntilItPassesTheThresholdOfItsScreen) {
  for (const auto& [dpi, heard] : {std::pair{320.0f, "tap "}, {160.0f, "scroll( step ) "}}) {
    Screen::SetDpi(dpi);
    Press();
    Move({12, 0});
    Move({19, 0});
    Lift();
    EXPECT_EQ(TakeHeard(), heard);
  }
}

// A quick flick may be a single move after the press: the map still follows it all the way, from a building too.
TEST_F(GesturesTest, AScrollFollowsTheMoveThatStartedIt) {
  const auto listener = PutListenerUnderPointer();
  listener->SetDraggable(true);
  const auto world = [](Vector2 offset) { return CameraUtility::GetWorldPositionInWorld(Start + offset).X; };
  float scrolled = 0;
  Listening +=
      Said::Scroll::Update::Subscribe([&](const Said::Scroll::Update& step) { scrolled += step.DeltaWorldPosition.X; });
  for (const TimeSpan rest : {TimeSpan{}, TimeSpan{300ms}}) {
    scrolled = 0;
    Press();
    RunFor(rest);
    Move({200, 0});
    Lift();
    EXPECT_EQ(TakeHeard(), rest > TimeSpan{} ? "grab( ) scroll( step ) " : "scroll( step ) ");
    EXPECT_NEAR(scrolled, world({200, 0}) - world({}), 1e-3f);
  }

  // So does the drag of what moves at once, also when the press and the move come in one frame: the step counts once.
  listener->SetFastDraggable(true);
  float dragged = 0;
  Listening +=
      Said::Drag::Update::Subscribe([&](const Said::Drag::Update& step) { dragged += step.DeltaWorldPosition.X; });
  Input::FeedPointerMove(0, Start);
  Input::FeedPointerButton(0, true);
  Input::FeedPointerMove(0, Start + Vector2{200, 0});
  Step();
  Lift();
  EXPECT_EQ(TakeHeard(), "drag( step ) ");
  EXPECT_NEAR(dragged, world({200, 0}) - world({}), 1e-3f);
}

TEST_F(GesturesTest, APinchZoomsByTheSpreadOfTheFingersAndTheLastOneScrolls) {
  float factor = 1;
  Listening += Said::Zoom::Update::Subscribe([&](const Said::Zoom::Update& zoom) { factor *= 1 + zoom.DeltaZoom; });
  Press();
  Move({20, 0});
  Press({20, 0}, 1);  // On the very same pixel.
  for (const float x : {50.0f, 120.0f, 145.0f, 170.0f}) Move({x, 0}, 1);
  Lift(1);
  Move({-40, 0});
  Lift();
  EXPECT_FLOAT_EQ(factor, 1.5f);
  EXPECT_EQ(TakeHeard(), "scroll( step ) zoom( ) scroll( step ) ");
}

TEST_F(GesturesTest, ALongPressBecomesWhatItsListenerAllows) {
  const auto listener = PutListenerUnderPointer();
  const auto pressAndMove = [&](TimeSpan rest) {
    Press();
    RunFor(rest);
    Move({30, 0});
    Move({60, 0});
    Lift();
    return TakeHeard();
  };
  EXPECT_EQ(pressAndMove(1s), "scroll( step ) ");
  listener->SetHoldable(true);
  EXPECT_EQ(pressAndMove(100ms), "scroll( step ) ");
  EXPECT_EQ(pressAndMove(250ms), "hold( ) ");
  listener->SetFastDraggable(true);
  EXPECT_EQ(pressAndMove(0ms), "drag( step ) ");

  // Pressed and moved past the threshold within one frame, as a quick mouse does.
  Input::FeedPointerMove(0, Start);
  Input::FeedPointerButton(0, true);
  Input::FeedPointerMove(0, Start + Vector2{30, 0});
  Step();
  Move({60, 0});
  Lift();
  EXPECT_EQ(TakeHeard(), "drag( step ) ");
}

TEST_F(GesturesTest, TheMapKeepsStillWhileSomethingElseIsDragged) {
  const auto tool = SceneObject::Create("Tool");
  Said::Drag::Begin::Publish(tool);
  Press();
  Move({30, 0});
  Move({60, 0});
  Lift();
  Said::Drag::End::Publish(tool);
  Press();
  Lift();
  EXPECT_EQ(TakeHeard(), "drag( ) tap ");
}

TEST_F(GesturesTest, AReleaseWhileInputIsOffLeavesNoPointerStuckAndIsNoTap) {
  Press();
  Said::Set::Publish(false);
  Lift();
  Said::Set::Publish(true);
  Move({30, 0});
  Move({60, 0});
  EXPECT_EQ(TakeHeard(), "");
}

// Three moves a frame are taken; a frame in which input went off, before its end, leaves no count for the next.
TEST_F(GesturesTest, TheMovesOfAFrameInWhichInputWentOffDoNotHoldBackALaterFrame) {
  Press();
  for (const float x : {30.0f, 40.0f, 50.0f}) Input::FeedPointerMove(0, Start + Vector2{x, 0});
  bool isOff = false;
  const Subscription switchingOff = Loop::On(Stage::Frame).Subscribe([&] {
    if (!std::exchange(isOff, true)) Said::Set::Publish(false);
  });
  Step();
  Said::Set::Publish(true);
  TakeHeard();
  Move({80, 0});
  EXPECT_EQ(TakeHeard(), "step ");
}

TEST_F(GesturesTest, ASimpleDragEndsOnce) {
  int ends = 0;
  Listening += Said::SimpleDrag::End::Subscribe([&] { ++ends; });
  CameraUtility::GetCameraContainer()->GetInputHandler()->SetState<SimpleDragState>();
  Press();
  Move({1, 0});
  Lift();
  EXPECT_EQ(TakeHeard(), "place( ) ");
  EXPECT_EQ(ends, 1);
}

TEST_F(GesturesTest, AMoveThatIsBrokenOffIsNotCompletedWhateverTheOneBefore) {
  std::vector<bool> ends;
  Listening +=
      Said::MovePointer::End::Subscribe([&](const Said::MovePointer::End& end) { ends.push_back(end.IsValid); });
  Said::State::MoveState::Publish();
  Press();
  Lift();
  Said::State::MoveState::Publish();
  Said::State::IdleState::Publish();
  EXPECT_EQ(ends, (std::vector{true, false}));
}

// A quick mouse or a touch screen can deliver both in one frame. The control has acted on the release before the map
// hears of the press, so what lay under the press must be judged when it came.
TEST_F(GesturesTest, APressAndReleaseInOneFrameOnAControlThatGoesAtOnceAreNoTap) {
  ShowElementCommand(UiElementModel::Empty(), false, AssetReference::FromAddress("Kit/Popup"), UiElementLayer::Default)
      .Execute()
      .Forget();
  Player::Expect("Close");
  const auto buttons = Scene::FindAll<Button>();
  const auto close = std::ranges::find(buttons, "Close", [](const auto& button) { return button->Owner()->Name(); });
  ASSERT_NE(close, buttons.end());
  // As the shop does when one of its cards is tapped: the popup and its veil are gone at once.
  Listening += (*close)->OnClick.Subscribe([popup = (*close)->Owner()->Parent()] {
    popup->SetActive(false);
    for (const auto& veil : Scene::FindAll<Veil>()) veil->Owner()->SetActive(false);
  });

  Player::Click("Close");
  Player::Wait(1s);
  Player::ExpectNo("Close");
  EXPECT_EQ(TakeHeard(), "");
}

}  // namespace
}  // namespace Tidewell
