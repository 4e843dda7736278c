/*
 * Builds small views from JSON text and checks how their renderers and animations behave. The
 * fixture stores the text as an asset and instantiates it; a test then takes a component from the
 * view and drives it directly. Tests of timing look just before an expected moment and again well
 * past it, so that an early, a missing or a repeated signal fails them.
 */
#include <functional>
#include <tuple>

#include "engine/animation/animator.h"
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"
#include "game/core/messages/animation_messages.h"
#include "game/location_items/animations/spine_animation_view.h"
#include "game/location_items/views/composite_renderer_controller.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

class ItemViewTest : public EngineTest {
protected:
  // Three clips of one second each, so a sequence lasts as many seconds as it has clips.
  ItemViewTest() {
    AddAsset("Figure.json", R"({"$type": "SkeletonData", "_parts": {"body": {}},
        "_clips": {"a": {"length": 1}, "b": {"length": 1}, "c": {"length": 1}}})");
  }

  Ref<SceneObject> Show(const std::string& view) {
    // The count gives each call its own address, View1, View2 and so on, so a test may show
    // several views.
    const std::string address = "View" + std::to_string(++_count);
    AddAsset(address + ".json", view);
    return Assets::Load<SceneObject>(address)->Instantiate();
  }

private:
  int _count = 0;
};

TEST_F(ItemViewTest, HidingFadingAndTintingReachNestedControllers) {
  const auto view = Show(R"({"components": [{"$type": "CompositeRendererController"}, {"$type": "SpriteRenderer"}],
      "children": [{"name": "Hen", "components": [{"$type": "CompositeRendererController"}, {"$type": "SpriteRenderer"}]}]})");
  const auto controller = view->GetComponent<CompositeRendererController>();
  const auto hen = view->Find("Hen")->GetComponent<SpriteRenderer>();
  controller->RefreshCache();
  // The view has two sprites but the controller lists one: the Hen's stands under a nested
  // controller and is reached through that.
  EXPECT_EQ(controller->Renderers().size(), 1u);

  controller->SetVisible(false);
  // Set while hidden, the alpha must not bring the hen back, yet must still hold once she is
  // shown.
  controller->SetVisibleAlpha(0.5f);
  EXPECT_FALSE(hen->IsActiveAndEnabled());
  controller->SetVisible(true);
  // The overlay's alpha of 0.25 becomes the fill phase; the sprite's own alpha stays 0.5.
  controller->SetOverlayColor({1, 0, 0, 0.25f});
  EXPECT_TRUE(hen->IsActiveAndEnabled());
  EXPECT_EQ(hen->GetColor().A, 0.5f);
  EXPECT_EQ(hen->FillPhase(), 0.25f);
}

// Hidden or faded out and back, the picture is as the view left it: a part that it switched off, before or meanwhile,
// stays off, and one that it switched on meanwhile shows.
TEST_F(ItemViewTest, APartSwitchedByTheViewStaysSoThroughHidingAndFading) {
  const auto view = Show(R"({"components": [{"$type": "CompositeRendererController"}, {"$type": "SpriteRenderer"}],
      "children": [{"name": "Paper", "components": [{"$type": "SpriteRenderer", "_enabled": false}]},
                   {"name": "Tick", "components": [{"$type": "SpriteRenderer"}]},
                   {"name": "Flag", "components": [{"$type": "SpriteRenderer"}]}]})");
  const auto controller = view->GetComponent<CompositeRendererController>();
  const auto part = [&](const char* name) { return view->Find(name)->GetComponent<SpriteRenderer>(); };
  const auto drawn = [&] {
    return std::vector<bool>{part("Paper")->IsActiveAndEnabled(), part("Tick")->IsActiveAndEnabled(),
                             part("Flag")->IsActiveAndEnabled()};
  };
  // Paper, Tick, Flag: the first two end a round opposite to how they began it, and Flag stays off
  // throughout.
  const std::vector<bool> left{true, false, false};
  for (const auto& [name, hide, show] :
       {std::tuple<const char*, std::function<void()>, std::function<void()>>{
            "hidden", [&] { controller->SetVisible(false); }, [&] { controller->SetVisible(true); }},
        {"faded", [&] { controller->SetVisibleAlpha(0); }, [&] { controller->SetVisibleAlpha(1); }}}) {
    // The first round leaves Paper on and Tick off, so the second needs its start set again.
    part("Paper")->SetEnabled(false);
    part("Tick")->SetEnabled(true);
    part("Flag")->SetEnabled(false);
    hide();
    EXPECT_EQ(drawn(), std::vector<bool>(3, false)) << name;
    // Switched while nothing is drawn: showing must honour this and not bring back the state from
    // before hiding.
    part("Paper")->SetEnabled(true);
    part("Tick")->SetEnabled(false);
    show();
    EXPECT_EQ(drawn(), left) << name;
  }
}

TEST_F(ItemViewTest, ASequenceOfAnyLengthReportsItsEndOnceUnlessItIsAShortLoop) {
  // The clips, whether the last one loops, and the second at which the end is due; 0 means that no
  // report may come.
  const std::tuple<std::string, bool, int> cases[] = {
      {R"(["a"])", false, 1}, {R"(["a", "b"])", false, 2}, {R"(["a", "b", "c"])", true, 3}, {R"(["a"])", true, 0}};
  for (const auto& [names, loops, seconds] : cases) {
    const auto view = Show(R"({"components": [{"$type": "SkeletonAnimation", "_data": "Figure"},
        {"$type": "SpineAnimationView", "_animations": [{"_skeletonAnimation": "@", "_animations": )" +
                           names + R"(, "_loopLastAnimation": )" + (loops ? "true" : "false") + "}]}]}");
    int reports = 0;
    view->GetComponent<SpineAnimationView>()->Play([&] { ++reports; });
    RunFor(Seconds(seconds) - 100ms);
    EXPECT_EQ(reports, 0) << names;
    // With a, b and a looping c there is no report at 2.9 s and one by 5.9 s, although c has come
    // round again meanwhile.
    RunFor(3s);
    EXPECT_EQ(reports, seconds > 0 ? 1 : 0) << names;
  }
}

// A view with nothing to play has played it all: a state that waits for its end must not wait for ever.
TEST_F(ItemViewTest, AViewWithNothingToPlayReportsItsEndAtOnce) {
  for (const std::string sequences : {"[]", R"([{"_skeletonAnimation": "@", "_animations": []}])"}) {
    const auto view = Show(R"({"components": [{"$type": "SkeletonAnimation", "_data": "Figure"},
        {"$type": "SpineAnimationView", "_animations": )" +
                           sequences + "}]}");
    int reports = 0;
    view->GetComponent<SpineAnimationView>()->Play([&] { ++reports; });
    // Checked before any time runs, so the report has to come from within Play itself.
    EXPECT_EQ(reports, 1) << sequences;
    RunFor(3s);
    EXPECT_EQ(reports, 1) << sequences;
  }
}

TEST_F(ItemViewTest, ALoopTakesOneStepForEachClipAlsoAfterBeingSwitchedOffAndOn) {
  const auto view = Show(R"({"components": [{"$type": "SkeletonAnimation", "_data": "Figure"},
      {"$type": "SpineAnimationLoop", "_startAnimationName": "c", "_animationNames": ["a", "b"]}]})");
  Step(3);
  view->SetActive(false);
  view->SetActive(true);
  std::string played;
  const auto listening = view->GetComponent<SkeletonAnimation>()->State()->OnStart.Subscribe(
      [&](const Ref<TrackEntry>& entry) { played += entry->Name(); });
  // Clips start at about 0, 1, 2, 3 and 4 s: the start clip c again, then a and b in turn. Steps
  // left over from before the switching off would add letters.
  RunFor(4500ms);
  EXPECT_EQ(played, "cabab");
}

TEST_F(ItemViewTest, AnimatorBehavioursCountLoopsWaitForConditionsAndUndoTheirFlip) {
  const auto view =
      Show(R"({"components": [{"$type": "Animator", "_controller": {"$type": "AnimatorController", "_states": {
      "idle": {"length": 1, "loop": true, "to": {"turn": "Turn"}, "behaviours": [
        {"$type": "AnimationLoopCounterTriggerBehaviour", "_trigger": "Turn", "_loopCountMin": 2, "_loopCountMax": 2}]},
      "turn": {"length": 1, "loop": true, "to": {"rest": "Rest"}, "behaviours": [
        {"$type": "AnimationFlipBehaviour", "_flipAngle": [0, 180, 0]},
        {"$type": "AnimationPublishMessageBehaviour", "_uid": "turned"},
        {"$type": "AnimationRandomTriggerBehaviour", "_triggers": [{"_trigger": "Rest", "_default": true}],
         "_conditions": [{"$type": "ParameterBoolValueConditionBehaviour", "_parameterName": "Tired"}]}]},
      "rest": {"length": 1}}}}]})");
  const auto animator = view->GetComponent<Animator>();
  std::string events;
  const auto listening = Message::Animation::Event::Subscribe([&](const auto& event) { events += event.Uid; });
  // The counter fires Turn after two loops of one second, so at 1.9 s idle still holds.
  RunFor(1900ms);
  EXPECT_EQ(animator->CurrentState().Name, "idle");
  // At 4.9 s turn has looped more than once, yet Rest waits for Tired, and the flip holds.
  RunFor(3s);
  EXPECT_EQ(view->LocalEulerAngles().Y, 180);

  animator->SetBool("Tired", true);
  // Longer than one loop of turn, which leaves time for Rest to fire now that its condition is
  // met; leaving turn takes the flip back.
  RunFor(1500ms);
  EXPECT_EQ(view->LocalEulerAngles().Y, 0);
  // One message although turn looped several times: it belongs to the stay in the state, not to
  // the loop.
  EXPECT_EQ(events, "turned");
}

}  // namespace
}  // namespace Tidewell
