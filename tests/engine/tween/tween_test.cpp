/*
 * Runs tweens and sequences against one boat and checks its pose together with a string of notes
 * left by callbacks. A frame lasts a sixtieth of a second, so Step(30) is half a second and the
 * expected positions can be worked out by hand. Slides are linear for the same reason. Tweens run
 * without being held by the test, which is why many are created and dropped in one statement.
 */
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

class TweenTest : public EngineTest {
protected:
  // The text is copied into the callback, since the callback runs long after this call has
  // returned.
  Action Note(std::string what) {
    return [this, what] { _notes += what; };
  }

  Ref<ValueTween<float>> Slide(float end, float duration) {
    return Tweens::MoveX(_boat, end, duration)->SetEase(Easing::Linear);
  }

  float X() const { return _boat->Position().X; }

  Ref<SceneObject> _boat = SceneObject::Create("Boat");
  std::string _notes;
};

TEST(EasingTest, EveryEaseRunsWithoutJumpsFromZeroToOne) {
  for (const Easing easing : EnumValues<Easing>()) {
    EXPECT_EQ(Eased(easing, 0), 0);
    EXPECT_EQ(Eased(easing, 1), 1);
    // Neighbouring steps may differ by 0.05 at most, which leaves room for steep eases but catches
    // a break between two pieces of a formula.
    for (float step = 0; step < 1000; ++step)
      ASSERT_NEAR(Eased(easing, step / 1000), Eased(easing, (step + 1) / 1000), 0.05) << EnumName(easing);
  }
  // One minus 0.5 cubed is 0.875; the next line is 2 * 0.25 * 0.25 = 0.125.
  EXPECT_FLOAT_EQ(Eased(Easing::OutCubic, 0.5f), 0.875f);
  EXPECT_FLOAT_EQ(Eased(Easing::InOutQuad, 0.25f), 0.125f);
  EXPECT_GT(Eased(Easing::OutBack, 0.7f), 1);
}

TEST(EasingTest, CurvesPassTheirKeysAndAreLevelOutsideThem) {
  const auto curve = [](const char* text) { return AnimationCurve::FromJson(Json::Parse(text)); };
  EXPECT_FLOAT_EQ(curve("[[0, 0], [2, 4]]").Evaluate(0.5f), 1);
  // The third number of a key is its slope. Level at both ends, the curve gives 3 * 0.0625 - 2 *
  // 0.015625 = 0.15625.
  EXPECT_FLOAT_EQ(curve("[[0, 0, 0], [1, 1, 0]]").Evaluate(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(curve("[[0, 1], [1, 3], [2, 2]]").Evaluate(1), 3);
  EXPECT_FLOAT_EQ(curve("[[0, 1], [1, 3], [2, 2]]").Evaluate(9), 2);
  // Keys must come in order of time, and the next line shows that a key needs a value besides its
  // time.
  EXPECT_THROW(curve("[[1, 0], [0, 1]]"), FormatError);
  EXPECT_THROW(curve("[[1]]"), FormatError);
}

TEST_F(TweenTest, ReadsItsStartAfterTheDelayAndEndsExactly) {
  const auto tween = Slide(10, 1)->SetDelay(0.5f)->OnStart(Note("s"))->OnComplete(Note("c"))->OnKill(Note("k"));
  const Task<> end = tween->WaitForEnd();
  Step(20);
  // Twenty frames are still within the delay of thirty, so the slide has to start from 2 and not
  // from the 0 at which it was created. Halfway to 10 is then 6, and Y is left alone.
  _boat->SetPosition({2, 7, 0});
  Step(40);
  EXPECT_NEAR(X(), 6, 0.01);
  EXPECT_FALSE(end.IsDone());
  Step(30);
  EXPECT_EQ(_boat->Position(), Vector3(10, 7, 0));
  EXPECT_EQ(_notes, "sck");
  EXPECT_TRUE(end.IsSucceeded());
  EXPECT_FALSE(Alive(tween));
}

TEST_F(TweenTest, ZeroDurationCompletesAtTheNextUpdateAndEndlessOnesDoNotHang) {
  Slide(3, 0)->OnComplete(Note("c"));
  // A sequence without length could loop forever inside one update. It runs one loop per update
  // instead, hence two "e" in two frames.
  New<Sequence>()->AppendCallback(Note("e"))->SetLoops(Tween::Endless);
  EXPECT_EQ(X(), 0);
  Step(2);
  EXPECT_EQ(X(), 3);
  EXPECT_EQ(_notes, "cee");
}

TEST_F(TweenTest, YoyoComesBackAndReportsEachStep) {
  Slide(4, 0.5f)->SetLoops(4, LoopType::Yoyo)->OnStepComplete(Note("."));
  // Three quarters of a second is the middle of the second loop, on the way back from 4 to 0.
  Step(45);
  EXPECT_NEAR(X(), 2, 0.01);
  Step(75);
  EXPECT_EQ(X(), 0);
  EXPECT_EQ(_notes, "....");
}

TEST_F(TweenTest, KillIsSynchronousAndFindsByIdOrTarget) {
  Slide(4, 1)->SetId("slide")->OnComplete(Note("c"))->OnKill(Note("k"));
  Tweens::Scale(_boat, 2, 1)->OnComplete(Note("never"))->OnKill(Note("K"));
  // An empty target must match nothing; both tweens are still there for the calls below.
  Tweens::Kill(Ref<SceneObject>());
  // True completes the tween before killing it, so X jumps to 4 and "c" comes before "k". The kill
  // by target further down completes nothing.
  Tweens::Kill("slide", true);
  EXPECT_EQ(X(), 4);
  EXPECT_EQ(Tweens::Find(_boat).size(), 1u);
  Tweens::Kill(_boat);
  EXPECT_EQ(_notes, "ckK");
}

TEST_F(TweenTest, DiesWithItsTargetOrWhenACallbackFails) {
  const auto pulse = New<Sequence>()->Append(Slide(1, 1))->SetLoops(Tween::Endless)->OnKill(Note("k"));
  const auto broken = New<Sequence>()->AppendCallback([] { throw Error("snapped"); })->AppendInterval(9);
  const Task<> wait = broken->WaitForEnd();
  Step();
  EXPECT_EQ(TakeErrors("snapped"), 1);
  // The failed callback ends the sequence without waiting for the interval of 9, and whoever waits
  // for the end is released normally.
  EXPECT_TRUE(wait.IsSucceeded());
  // The sequence has no target of its own here; it ends because the slide inside it loses the
  // boat.
  _boat->DestroyImmediate();
  Step();
  EXPECT_FALSE(Alive(pulse));
  EXPECT_EQ(_notes, "k");
}

TEST_F(TweenTest, SequenceChainsValuesAndRepeatsFromItsStart) {
  const auto sequence = New<Sequence>()->AppendCallback(Note("a"))->Append(Slide(2, 0.5f)->OnComplete(Note("b")));
  // Join starts together with the slide before it, so the scaling takes no extra time. One loop is
  // 0.5 + 0.5 + 0.5 = 1.5 seconds long.
  sequence->Join(Tweens::Scale(_boat, 3, 0.25f))->AppendInterval(0.5f)->Append(Slide(6, 0.5f));
  // Added last but placed at 0.75 seconds, so "c" is heard before "d".
  sequence->AppendCallback(Note("d"))->InsertCallback(0.75f, Note("c"))->SetLoops(2);
  Step(75);
  EXPECT_NEAR(X(), 4, 0.01);
  EXPECT_EQ(_boat->LocalScale().X, 3);
  Step(30);
  // At 1.75 seconds the second loop is 0.25 in. It slides from 0 to 2 again, as recorded in the
  // first loop, and not from the 6 where that loop ended.
  EXPECT_NEAR(X(), 1, 0.01);
  EXPECT_EQ(_notes, "abcda");
  sequence->Complete();
  EXPECT_EQ(X(), 6);
  EXPECT_EQ(_notes, "abcdabcd");
}

TEST_F(TweenTest, YoyoSequenceRestsAtBothEnds) {
  New<Sequence>()->AppendInterval(0.5f)->Append(Slide(2, 1))->AppendInterval(0.5f)->SetLoops(-1, LoopType::Yoyo);
  // Samples every half second. The rest at the far end is played forwards and then backwards, so 2
  // shows up three times in a row, and so does 0 after the way back.
  for (const float expected : {0, 1, 2, 2, 2, 1, 0, 0, 0, 1, 2}) {
    Step(30);
    EXPECT_NEAR(X(), expected, 0.01);
  }
}

TEST_F(TweenTest, ACallbackMayKillOrRedirectItsOwnTween) {
  const auto sequence = New<Sequence>();
  sequence->AppendCallback([sequence] { sequence->Kill(); })->AppendCallback(Note("never"));
  const auto walk = Slide(10, 1)->OnComplete(Note("c"));
  walk->OnUpdate([&] {
    // The upper bound keeps the change from being made again once X is past 20. It happens in
    // frame 31, and the new half second ends in time for the 62 frames below.
    if (X() > 5 && X() < 10) walk->ChangeValues(20, 30, 0.5f);
  });
  Step(62);
  EXPECT_EQ(X(), 30);
  EXPECT_EQ(_notes, "c");
}

TEST_F(TweenTest, PlaysBackwardsToItsStart) {
  const auto tween = Slide(4, 1)->OnComplete(Note("never"))->OnRewind(Note("r"));
  Step(30);
  tween->PlayBackwards();
  // Half a second was played, so the way back takes as long. Arriving at the start ends the wait
  // just as completion would, but reports a rewind.
  Await(tween->WaitForEnd(), 600ms);
  EXPECT_EQ(X(), 0);
  EXPECT_EQ(_notes, "r");
}

TEST_F(TweenTest, PunchSwingsBothWaysAndReturns) {
  const auto punch = Tweens::PunchScale(_boat, {0.5f, 0, 0}, 0.4f);
  Step(3);
  EXPECT_NEAR(_boat->LocalScale().X, 1.5, 0.01);
  Step(6);
  EXPECT_LT(_boat->LocalScale().X, 0.7);
  Await(punch->WaitForEnd());
  EXPECT_EQ(_boat->LocalScale(), Vector3::One());
}

TEST_F(TweenTest, PathsKeepAnEvenSpeedAndMissNoWaypoint) {
  const auto noteWaypoint = [this](int index) { _notes += std::to_string(index); };
  Tweens::Path(_boat, {{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, 1)->SetEase(Easing::Linear)->OnWaypointChange(noteWaypoint);
  // The path is 1 + 3 = 4 long, so half the time covers 2: the whole first leg and 1 of the
  // second.
  Step(30);
  EXPECT_NEAR(_boat->Position().Y, 1, 0.01);
  EXPECT_EQ(_notes, "01");
  Step(30);
  // The boat is not at the first waypoint this time, so its own place counts as 0 and the three
  // points as 1 to 3. With no duration all of them are still reported in one update.
  Tweens::Path(_boat, {{2, 0, 0}, {3, 3, 0}, {4, 0, 0}}, 0, PathType::CatmullRom)->OnWaypointChange(noteWaypoint);
  Step();
  EXPECT_EQ(_notes, "0120123");
  EXPECT_EQ(_boat->Position(), Vector3(4, 0, 0));

  const TweenPath arch({}, {{4, 0, 0}, {0, 4, 0}, {4, 4, 0}}, PathType::CubicBezier, 10);
  // The first of the three points is the end and the others are its controls. The middle is x = (3
  // * 0 + 3 * 4 + 4) / 8 = 2 and y = (3 * 4 + 3 * 4) / 8 = 3.
  EXPECT_NEAR(Distance(arch.PointAt(0.5f), {2, 3, 0}), 0, 0.01);
  EXPECT_THROW(TweenPath({}, {{1, 0, 0}}, PathType::CubicBezier, 10), Error);
}

}  // namespace
}  // namespace Tidewell
