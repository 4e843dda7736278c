/*
 * Runs the scene helpers on a small hierarchy under one root object: walks, waits, debug text,
 * rectangles, overlay and click tweens, and skeleton animation. Many effects need time, so the
 * tests call Step or RunFor between an action and its check; the number of frames is part of what
 * is tested. Destroyed objects, pending waits and tweens are therefore checked both before and
 * after those steps where the difference matters.
 */
#include "engine/animation/skeleton_animation.h"
#include "engine/assets/assets.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tweens.h"
#include "engine/world/world_text.h"
#include "game/core/animation/skeletal_animation_utility.h"
#include "game/core/animation/tween_utility.h"
#include "game/core/scene/colors.h"
#include "game/core/scene/component_waits.h"
#include "game/core/scene/hierarchy.h"
#include "game/core/scene/rect_transforms.h"
#include "game/core/scene/rect_utility.h"
#include "game/core/scene/renderer_controller.h"
#include "game/core/scene/scene_objects.h"
#include "game/ui/widgets/texts/debug_text.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

// Answers the interface with fixed values and remembers only the overlay colour, which the blink
// test reads back while tweens change it.
class OverlayProbe final : public Component, public IRendererController {
public:
  Event<Ref<IRendererController>, bool>& VisibleChangedEvent() override { return _changed; }
  Color OverlayColor() const override { return _overlay; }
  void SetOverlayColor(Color color) override { _overlay = color; }
  bool Visible() const override { return true; }
  void SetVisible(bool) override {}
  float VisibleAlpha() const override { return 1; }
  void SetVisibleAlpha(float) override {}
  const std::vector<Ref<Renderer>>& Renderers() const override { return _renderers; }
  void ReplaceSortingLayers(SortingLayer, SortingLayer) override {}

private:
  Event<Ref<IRendererController>, bool> _changed;
  Color _overlay;
  std::vector<Ref<Renderer>> _renderers;
};

class SceneHelpersTest : public EngineTest {
protected:
  // Joins the names into one string, so that a single comparison checks both the members and the
  // order of a walk.
  static std::string Names(const std::vector<Ref<SceneObject>>& objects) {
    std::string names;
    for (const auto& object : objects) names += object->Name();
    return names;
  }

  Ref<SkeletonAnimation> MakeSkeleton(const Ref<SceneObject>& parent) {
    // The asset is added once, since a test may ask for several skeletons. Its clips last 0.5 and
    // 1 second, which the timings below rely on.
    if (!Assets::Exists("Crab"))
      AddAsset("Crab.json", R"({ "components": [{ "$type": "SkeletonAnimation", "_data": { "_skins": { "red": {} },
        "_clips": { "a": { "length": 0.5 }, "b": { "length": 1 } } } }] })");
    return Assets::Load<SceneObject>("Crab")->Instantiate(parent)->GetComponent<SkeletonAnimation>();
  }

  Ref<SceneObject> _root = SceneObject::Create("R");
};

TEST_F(SceneHelpersTest, WalksHaveTheirOrders) {
  const auto a = SceneObject::Create("A", _root);
  const auto leaf = SceneObject::Create("1", a);
  SceneObject::Create("2", a);
  const auto b = SceneObject::Create("B", _root);
  // This walk gives children before their parent, while GetAllChildren gives the parent first.
  EXPECT_EQ(Names(EnumerateChildren(_root)), "12AB");
  EXPECT_EQ(Names(GetAllChildren(_root)), "A12B");
  EXPECT_EQ(Names(EnumerateParents(leaf)), "AR");
  // Five levels are asked for but only two exist, so the climb stops at the top.
  EXPECT_EQ(GetParent(leaf, 5), _root);

  // The second argument lists the children to spare. A destroyed child stays in the hierarchy
  // until the frame is stepped.
  DestroyChildren(_root, {b});
  EXPECT_EQ(Names(GetTopChildren(_root)), "AB");
  Step();
  EXPECT_EQ(Names(GetTopChildren(_root)), "B");
}

TEST_F(SceneHelpersTest, WaitsEndWhenTheirObjectIsSwitchedOff) {
  const auto component = _root->AddComponent<OverlayProbe>();
  std::string calls;
  WaitForFrames(component, 0, [&] { calls += "0"; });
  WaitForFrames(component, 2, [&] { calls += "2"; });
  WaitForSeconds(component, 1, [&] { calls += "never"; });
  Step();
  EXPECT_EQ(calls, "0");
  Step();
  // Switching the object off drops the one-second wait for good: switching it on again in the same
  // frame does not revive it. The wait started afterwards runs normally.
  _root->SetActive(false);
  _root->SetActive(true);
  WaitForSeconds(component, 1, [&] { calls += "s"; });
  RunFor(2s);
  EXPECT_EQ(calls, "02s");

  // Nothing to wait for: the callback comes inside the call, even on an object switched off.
  _root->SetActive(false);
  WaitForFrames(component, 0, [&] { calls += "0"; });
  WaitForFrames(component, 1, [&] { calls += "never"; });
  EXPECT_EQ(calls, "02s0");
  Step(2);
  EXPECT_EQ(calls, "02s0");
}

TEST_F(SceneHelpersTest, DebugTextComesAndGoes) {
  AddAsset("Prefabs/DebugTextContent.json", R"({ "components": [{ "$type": "WorldText" }] })");
  SetDebugText(_root, "old");
  SetDebugText(_root, "new");
  EXPECT_EQ(CastSmart<WorldText>(_root->Find("Content"))->Text(), "new");
  // A blank text removes the content object instead of showing an empty one; the steps let the
  // destruction take effect.
  SetDebugText(_root, " ");
  Step(2);
  EXPECT_TRUE(_root->Children().empty());
}

// The world rectangle runs from the lower left corner to the upper right one, whichever way the rectangle is turned.
TEST_F(SceneHelpersTest, WorldRectanglesKeepTheirCornersAndSizesTheirPivot) {
  const auto rect = SceneObject::CreateRect("Board", _root)->GetRect();
  // The rectangle's corner sets the pivot: -50 of width 100 and -25 of height 50 both give 0.5.
  // The call below with corner (0, 0) moves the pivot to the lower left, which is why the world
  // rectangle later starts exactly at the object's position.
  SetSizeWithCurrentAnchors(rect, {-50, -25, 100, 50});
  EXPECT_EQ(rect->Size(), (Vector2{100, 50}));
  EXPECT_EQ(rect->Pivot(), (Vector2{0.5f, 0.5f}));
  SetSizeWithCurrentAnchors(rect, {0, 0, 100, 50});
  rect->SetAnchoredPosition({1, 1});
  Move(rect, {5, 0});
  EXPECT_EQ(rect->AnchoredPosition(), (Vector2{6, 1}));

  rect->Owner()->SetLocalPosition({10, 20, 3});
  const Rect world = GetWorldRect(rect);
  EXPECT_EQ((std::array{world.X, world.Y, world.Width, world.Height}), (std::array{10.0f, 20.0f, 100.0f, 50.0f}));
  const Bounds box = GetWorldBounds(rect);
  EXPECT_EQ(box.Min, (Vector3{10, 20, 3}));
  EXPECT_EQ(box.Max, (Vector3{110, 70, 3}));
  EXPECT_TRUE(box.Contains(Bounds{{10, 20, 3}, {50, 50, 3}}));
  // The box ends at X = 110, so a corner at 111 falls outside.
  EXPECT_FALSE(box.Contains(Bounds{{10, 20, 3}, {111, 50, 3}}));

  rect->Owner()->SetLocalEulerAngles({0, 0, 180});
  // After half a turn the upper right corner lies to the left of and below the lower left one. The
  // size keeps that as negative numbers instead of swapping corners.
  const Rect turned = GetWorldRect(rect);
  EXPECT_NEAR(turned.Width, -100, 0.01);
  EXPECT_NEAR(turned.Height, -50, 0.01);
}

TEST_F(SceneHelpersTest, RectanglesAndSmallConversions) {
  const auto parent = SceneObject::CreateRect("Parent", _root)->GetRect();
  const auto child = SceneObject::CreateRect("Child", parent->Owner())->GetRect();
  SetSizeWithCurrentAnchors(parent, {0, 0, 200, 100});
  // Local zero is the parent's lower left corner, while the anchored position counts from the
  // centre of the 200 by 100 parent, hence (-100, -50).
  SetLocalPos(child, {});
  EXPECT_EQ(child->AnchoredPosition(), (Vector2{-100, -50}));
  EXPECT_EQ(GetLocalPos(child), Vector2{});
  // The root was created without a rectangle, so there is no parent rectangle to return.
  EXPECT_EQ(GetParent(parent), nullptr);

  child->Owner()->SetLocalEulerAngles({0, 0, 180});
  EXPECT_NEAR(GetWorldRect(child).Width, -100, 0.01);
  // The child is turned by 180 degrees, so a move of 5 along its own X axis is -5 for the parent.
  Move(child, {5, 0}, Space::Self);
  EXPECT_NEAR(GetLocalPos(child).X, -5, 0.01);

  // Rectangles that share only the edge at X = 2 count as intersecting; a gap of 0.01 is enough to
  // part them.
  EXPECT_TRUE(RectUtility::Intersect({0, 0, 2, 2}, {2, 0, 2, 2}));
  EXPECT_FALSE(RectUtility::Intersect({0, 0, 2, 2}, {2.01f, 0, 2, 2}));
  // The rectangle is centred on (0, 0) and reaches from -1 to 1, so the point lies on its corner.
  // Z is ignored.
  EXPECT_TRUE(RectUtility::PointInCenteredRect({0, 0, 2, 2}, {1, 1, 5}));
  EXPECT_TRUE(RectUtility::IntersectCenterWithLeftDown({0, 0, 2, 2}, {1, 1, 3, 3}));
  // The second rectangle starts at -4 and is 2.9 wide, so it ends at -1.1, just short of the
  // centred one's edge at -1.
  EXPECT_FALSE(RectUtility::IntersectCenterWithLeftDown({0, 0, 2, 2}, {-4, -4, 2.9f, 9}));
  // Channels are clamped first: 2 becomes FF and -1 becomes 00. 0.04 of 255 is about 10, or 0A,
  // and alpha is left out.
  EXPECT_EQ(ToHex({2, 0.04f, -1, 0.25f}), "#FF0A00");
  // The first argument is the mask. Layer 33 wraps around at 32 bits to bit 1, which the mask 2
  // has.
  EXPECT_TRUE(HasLayer(2, 33));
  EXPECT_TRUE(HasLayer(1u << 31, "Nowhere"));
}

TEST_F(SceneHelpersTest, AStoppedBlinkFadesOutFirstAndAnOverlayStopEndsItAtOnce) {
  const auto probe = _root->AddComponent<OverlayProbe>();
  TweenUtility::DoBlinkStart(_root, {0, 0, 1, 1}, 9);
  // A second start takes the place of the first: only the red blink may show, and no tween of the
  // blue one may be left at the end.
  TweenUtility::DoBlinkStart(_root, {1, 0, 0, 0.8f}, 0.5f);
  Step(70);
  TweenUtility::DoBlinkStop(_root);
  Step(35);
  // The blink is still at half of its 0.8 alpha 35 frames after the stop, and has faded to clear
  // 20 frames later.
  EXPECT_NEAR(probe->OverlayColor().A, 0.4, 0.01);
  Step(20);
  EXPECT_EQ(probe->OverlayColor(), Color::Clear());
  EXPECT_TRUE(Tweens::Find(probe).empty());

  TweenUtility::DoBlinkStart(_root, {1, 0, 0, 1}, 0.5f);
  Step(10);
  TweenUtility::DoOverlayStop(_root);
  Step(10);
  EXPECT_EQ(probe->OverlayColor(), Color::Clear());
}

TEST_F(SceneHelpersTest, QuickTapsLeaveAnObjectAsItWas) {
  // Each tap comes four frames after the last, while its tweens are still running. A tween that
  // took the current scale or height as its resting value would leave the object smaller or higher
  // after the five taps.
  for (int tap = 0; tap < 5; ++tap) {
    TweenUtility::DoButtonClickPunch(_root);
    TweenUtility::DoClickJump(_root, 0.5f, 0.4f);
    Step(4);
    EXPECT_LT(_root->LocalScale().X, 0.92);
    EXPECT_GT(_root->Position().Y, 0);
  }
  RunFor(1s);
  EXPECT_EQ(_root->LocalScale(), Vector3::One());
  EXPECT_EQ(_root->Position(), Vector3());
}

TEST_F(SceneHelpersTest, SafeKillTurnsAFailureIntoAWarning) {
  SafeKill(nullptr);
  // The exception comes from the tween's own kill callback. SafeKill logs it as a warning, and the
  // tween still ends up dead.
  const auto pulse = TweenUtility::DoPulse(_root)->OnKill([] { throw Error("stuck"); });
  SafeKill(pulse);
  EXPECT_TRUE(WasLogged("[Warning (Default)] stuck"));
  EXPECT_FALSE(Alive(pulse));
}

TEST_F(SceneHelpersTest, ALoopedSequenceCyclesUntilSomethingElsePlays) {
  const auto crab = MakeSkeleton(_root);
  std::string started;
  const auto noting = crab->State()->OnStart.Subscribe([&](const Ref<TrackEntry>& entry) { started += entry->Name(); });
  PlayLoopedSequence(crab->State(), {"a", "b"});
  // The clips start at 0, 0.5, 1.5 and 2 seconds, and the next start would be at 3, so 2.5 seconds
  // give "abab".
  RunFor(2500ms);
  EXPECT_EQ(started, "abab");
  // The blank name is skipped. "b" and "a" start once each and "a" then loops, which raises no
  // further start; the old sequence adds nothing either.
  PlayAnimations(crab->State(), true, {"b", " ", "a"});
  RunFor(5s);
  EXPECT_EQ(started, "ababba");
  EXPECT_TRUE(crab->State()->GetCurrent(0)->Loop());
  // The blank name is now the last in the list, and "a" plays without looping.
  PlayAnimations(crab->State(), true, {"a", ""});
  EXPECT_FALSE(crab->State()->GetCurrent(0)->Loop());
  EXPECT_EQ(GetAnimationDuration(crab, "a"), 0.5f);
  EXPECT_FALSE(TryGetAnimationDuration(crab, "A"));
}

TEST_F(SceneHelpersTest, ALoopedSequenceGoesWithItsSkeleton) {
  // The strong references live only inside this lambda, so afterwards the entry survives only if
  // something else, such as the loop's callback, still holds it.
  const auto play = [&] {
    const auto crab = MakeSkeleton(_root);
    PlayLoopedSequence(crab->State(), {"a"});
    const Weak<TrackEntry> entry = crab->State()->GetCurrent(0);
    crab->Owner()->Destroy();
    return entry;
  };
  const Weak<TrackEntry> entry = play();
  Step(2);
  EXPECT_FALSE(entry);
}

TEST_F(SceneHelpersTest, SkeletonSettingsAreCopiedOnlyBetweenEqualNumbers) {
  const auto source = MakeSkeleton(_root);
  source->GetSkeleton()->SetSkin("red");
  source->State()->SetAnimation(1, "b", true);
  const auto other = SceneObject::Create("Other");
  const auto target = MakeSkeleton(other);
  const auto extra = MakeSkeleton(other);
  // One skeleton on the left and two on the right: nothing is copied, not even to the first.
  CopySkeletonSettings(_root, other);
  EXPECT_EQ(target->GetSkeleton()->Skin(), "");

  // Destroyed at once, because an ordinary Destroy would leave the extra skeleton to be counted by
  // the copy in this same frame.
  extra->Owner()->DestroyImmediate();
  CopySkeletonSettings(_root, other);
  EXPECT_EQ(target->GetSkeleton()->Skin(), "red");
  EXPECT_TRUE(target->State()->GetCurrent(1)->Loop());
}

}  // namespace
}  // namespace Tidewell
