/*
 * Plays skeletons and animators made from JSON and compares poses, bounds and event logs with
 * values worked out by hand. The fixture adds one shared skeleton, "Hen", and Make() turns JSON
 * into a scene object through the asset loader. Handlers write starts, completions and ends into
 * one string, so their order is checked along with their number. Step(n) advances n frames, 60 to
 * the second, and the expected values rest on that rate.
 */
#include "engine/animation/animator.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/animation/skeleton_graphic.h"
#include "engine/assets/assets.h"
#include "engine/canvas/canvas_group.h"
#include "engine/render/sprite.h"
#include "engine/scene/method_call.h"
#include "engine/scene/rect_transform.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

class Clucker final : public Component {
public:
  void Cluck() { ++Clucks; }

  int Clucks = 0;

  STORED(Clucker, Component);
};

// Logs a state machine's moves in order: + and the name for a state entered, - for one left, * for
// the machine itself entered.
class StateDiary final : public AnimatorBehaviour {
public:
  void OnStateEnter(const Ref<Animator>&, const AnimatorStateInfo& state) override { Text += "+" + state.Name; }
  void OnStateExit(const Ref<Animator>&, const AnimatorStateInfo&) override { Text += "-"; }
  void OnStateMachineEnter(const Ref<Animator>&, const std::string&) override { Text += "*"; }

  std::string Text;

  STORED(StateDiary, Object);
};

REGISTER_STORED(Clucker);
REGISTER_METHOD(Clucker, Cluck);
REGISTER_STORED(StateDiary);

namespace {

class AnimationTest : public EngineTest {
protected:
  AnimationTest() {
    AddAsset("Box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"/>)");
    // The head is listed before its parent, so the order of parts does not matter. The three keys
    // of idle spread evenly over its second, with the peak of 10 at 0.5 s; lean has no length and
    // only sets a pose; spin is another name for turn.
    AddAsset("Hen.json", R"({ "$type": "SkeletonData",
      "_parts": { "head": { "parent": "body", "position": [10, 0] }, "body": { "sprite": "Box", "position": [0, 5] } },
      "_skins": { "big": { "body": { "size": [40, 30] } } },
      "_clips": {
        "idle": { "length": 1, "ease": "Linear", "body.y": [0, 10, 0], "events": { "end": "Cluck" } },
        "turn": { "length": 0.5, "body.rotation": { "0": 0, "end": 90 }, "events": { "0": "Cluck" } },
        "lean": { "length": 0, "x": 8 },
        "spin": "turn" } })");
  }

  Ref<SceneObject> Make(const std::string& text) {
    const std::string address = "Made" + std::to_string(++_made);
    AddAsset(address + ".json", text);
    return Assets::Load<SceneObject>(address)->Instantiate();
  }

  Ref<SkeletonAnimation> MakeHen() {
    const auto hen =
        Make(R"({ "components": [{ "$type": "SkeletonAnimation", "_data": "Hen" }, { "$type": "Clucker" }] })")
            ->GetComponent<SkeletonAnimation>();
    // The sign tells the event: + for start, = for completion, - for end. The name is the one the
    // entry was asked for by, so spin is logged as spin, not as turn.
    const auto note = [this](std::string sign) {
      return [this, sign](const Ref<TrackEntry>& entry) { _notes += sign + entry->Name(); };
    };
    _subscriptions += hen->State()->OnStart.Subscribe(note("+"));
    _subscriptions += hen->State()->OnComplete.Subscribe(note("="));
    _subscriptions += hen->State()->OnEnd.Subscribe(note("-"));
    return hen;
  }

  int _made = 0;
  std::string _notes;
  // Declared last and so destroyed first, which ends the handlers before the string they write to
  // is gone.
  Subscriptions _subscriptions;
};

TEST_F(AnimationTest, PartsFollowTheirParentsAndHigherTracksLieOverLowerOnes) {
  const auto hen = MakeHen();
  hen->State()->SetAnimation(0, "idle", true);
  hen->State()->SetAnimation(1, "spin", false);
  hen->State()->SetAnimation(2, "lean", false)->SetAlpha(0.5f);
  Step(90);
  // After 1.5 s idle is at its peak, so the body is at 5 + 10 = 15; spin holds its final 90
  // degrees and turns the head's (10, 0) into (0, 10), up to 25; lean at half strength adds 8 / 2
  // = 4 across. The two clucks are spin's start and idle's first end.
  EXPECT_NEAR(Distance(hen->GetSkeleton()->PositionOf("head"), {4, 25}), 0, 0.01);
  EXPECT_EQ(hen->Owner()->GetComponent<Clucker>()->Clucks, 2);

  hen->State()->ClearTracks();
  Step(10);
  EXPECT_NEAR(hen->GetSkeleton()->PositionOf("head").Y, 25, 0.01);
}

TEST_F(AnimationTest, SkinsAndBasesChangeParts) {
  const auto hen = MakeHen();
  EXPECT_NEAR(hen->LocalBounds().Width, 0.2, 1e-5);
  hen->GetSkeleton()->SetSkin("big");
  EXPECT_NEAR(hen->LocalBounds().Width, 0.4, 1e-5);
  EXPECT_THROW(hen->GetSkeleton()->SetSkin("Big"), NotFoundError);
  EXPECT_THROW(hen->State()->SetAnimation(0, "fly", false), NotFoundError);

  const auto chick = Make(R"({ "size": [9, 9], "components": [{ "$type": "SkeletonGraphic", "_skin": "big",
    "_animation": "lean", "_data": { "_base": "Hen", "_parts": { "body": { "scale": 0.5 } } } }] })");
  // The body keeps the place (0, 5) and the skin of its base: 40 by 30 at scale 0.5 is 20 by 15.
  // With lean's 8 across, the corner is at 8 - 10 = -2 and 5 - 7.5 = -2.5.
  EXPECT_EQ(chick->GetComponent<SkeletonGraphic>()->GetSkeleton()->Bounds(), (Rect{-2, -2.5f, 20, 15}));
}

TEST_F(AnimationTest, APartCanTakeOtherArtUntilItIsGivenBack) {
  AddAsset("Tall.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="30"/>)");
  const auto skeleton = MakeHen()->GetSkeleton();
  const Rect own = skeleton->Bounds();
  skeleton->SetArt("body", Assets::Load<Sprite>("Tall"));
  EXPECT_EQ(skeleton->Bounds().Size(), (Vector2{10, 30}));
  skeleton->SetSkin("big");
  EXPECT_EQ(skeleton->Bounds().Size(), (Vector2{40, 30})) << "In the size that the skin gives the part";
  skeleton->SetSkin("");
  skeleton->SetArt("body", nullptr);
  EXPECT_EQ(skeleton->Bounds(), own);
  EXPECT_THROW(skeleton->SetArt("tail", nullptr), NotFoundError);
}

TEST_F(AnimationTest, QueuedEntriesWaitForAPlayThroughAndTheirDelay) {
  const auto state = MakeHen()->State();
  state->SetAnimation(0, "idle", true)->SetTimeScale(2);
  state->AddAnimation(0, "turn", false);
  // The delay counts from the end of turn's play-through: idle at double speed takes 30 frames,
  // turn 30 more and the delay 60, so lean starts at about frame 120, between the two checks.
  const auto last = state->AddAnimation(0, "lean", false, 1);
  _subscriptions += last->OnComplete.Subscribe([this] { _notes += "!"; });
  Step(110);
  EXPECT_EQ(_notes, "+idle=idle-idle+turn=turn");
  EXPECT_TRUE(state->GetCurrent(0)->IsComplete());
  Step(60);
  // The entry's own handler, which writes the !, runs before the shared one.
  EXPECT_EQ(_notes, "+idle=idle-idle+turn=turn-turn+lean!=lean");
  EXPECT_EQ(state->GetCurrent(0), last);
}

TEST_F(AnimationTest, AJumpOfTheTrackTimePlaysOutAtTheNextUpdate) {
  const auto hen = MakeHen();
  const auto clucker = hen->Owner()->GetComponent<Clucker>();
  const auto idle = hen->State()->SetAnimation(0, "idle", false);
  hen->State()->AddAnimation(0, "lean", false);
  Step(6);
  idle->SetTrackTime(idle->Animation()->Duration());
  EXPECT_EQ(_notes, "+idle");
  Step(1);
  EXPECT_EQ(_notes, "+idle=idle-idle+lean");
  EXPECT_EQ(clucker->Clucks, 1);  // The event at the end of the skipped part.

  // Back to the start of a clip that has played through: it plays, and completes, once more.
  const auto spin = hen->State()->SetAnimation(1, "spin", false);
  Step(40);
  spin->SetTrackTime(0);
  Step(40);
  EXPECT_EQ(_notes, "+idle=idle-idle+lean+spin=lean=spin=spin");
  EXPECT_EQ(clucker->Clucks, 3);
}

TEST_F(AnimationTest, AHandlerMayReplaceWhatPlaysAndADisabledSkeletonStandsStill) {
  const auto hen = MakeHen();
  const auto first = hen->State()->SetAnimation(0, "turn", false);
  hen->State()->AddAnimation(0, "lean", false);
  _subscriptions += first->OnComplete.Subscribe([&] { hen->SetAnimationName("idle"); });
  hen->SetEnabled(false);
  Step(60);
  hen->SetEnabled(true);
  Step(40);
  // Only the 40 enabled frames count: turn ends at 30 and idle is 10 frames in. Were the 60
  // disabled ones counted too, idle would play through at frame 90 and add "=idle".
  EXPECT_EQ(_notes, "+turn=turn-turn+idle");
}

TEST_F(AnimationTest, MistakesInContentFailTheLoadAndSayWhere) {
  // The first text goes in right after "$type": and so starts with the type's name; the second
  // must occur in the error's message.
  const std::pair<std::string, std::string> cases[] = {
      {R"("SkeletonAnimation", "_data": "Hen", "_animation": "fly")", "no animation \"fly\""},
      {R"("SkeletonAnimation", "_data": { "_clips": { "a": { "length": 1, "leg.x": 1 } } })", "no part \"leg\""},
      {R"("SkeletonAnimation", "_data": { "_clips": { "a": { "length": 1, "x": { "2": 1 } } } })", "_clips.a.x.2"},
      {R"("SkeletonAnimation", "_data": { "_clips": { "a": { "length": 1, "spin": 1 } } })", "no such property"},
      {R"("SkeletonAnimation", "_data": { "_clips": { "a": { "x": 1 } } })", "length"},
      {R"("SkeletonAnimation", "_data": { "_parts": { "a": { "parent": "a" } } })", "circle"},
      {R"("Animator", "_controller": { "_states": { "a": { "to": { "b": "end" } } } })", "no state \"b\""},
      {R"("Animator", "_controller": { "_states": { "a": { "to": { "a": "Go = 1" } } } })", "no name of a parameter"},
      {R"("Animator", "_controller": { "_states": { "a": { "length": 1, "Lid.x": 1 } } })", "no \"Lid\""},
  };
  for (const auto& [component, complaint] : cases) {
    try {
      Make(R"({ "components": [{ "$type": )" + component + " }] }");
      ADD_FAILURE() << component;
    } catch (const ContentError& error) {
      EXPECT_TRUE(std::string(error.what()).contains(complaint)) << error.what();
    }
  }
}

TEST_F(AnimationTest, AnimatorFollowsItsParametersAndPlaysTheSkeleton) {
  const auto hen = Make(R"({ "components": [{ "$type": "AnimatorSkeleton", "_data": "Hen" }, { "$type": "Clucker" },
    { "$type": "Animator", "_controller": { "_behaviours": [{ "$type": "StateDiary" }],
      "_states": { "idle": { "loop": true, "to": { "walk": "Walk && Way >= 2 && end" } },
                   "walk": { "clip": "lean", "to": { "exit": "!Walk" } },
                   "turn": { "to": { "idle": "end" } } },
      "_entry": { "turn": "Way == 3" }, "_any": { "turn": "Turn" } } }] })");
  const auto animator = hen->GetComponent<Animator>();
  // A copy has its own parameters, state and diary: its idle goes on looping to the end of the
  // test, and a loop does not enter the state anew.
  const auto twin = hen->Instantiate()->GetComponent<Animator>();
  animator->SetBool("Walk", true);
  Step(90);
  EXPECT_NEAR(animator->CurrentState().NormalizedTime, 1.5, 0.01);
  // Idle's first end, at frame 60, passed before Way was set, so the move waits for the next one
  // at frame 120: still idle at 110, in walk at 130.
  animator->SetInteger("Way", 3);
  Step(20);
  EXPECT_EQ(animator->CurrentState().Name, "idle");
  Step(20);
  EXPECT_EQ(hen->GetComponent<AnimatorSkeleton>()->GetSkeleton()->PositionOf("head"), (Vector2{18, 5}));
  animator->SetBool("Walk", false);
  Step(40);
  animator->SetTrigger("Turn");
  Step(40);
  // Clearing Walk leaves the machine through "exit", so it is entered again (the second *) and
  // _entry picks turn, as Way is still 3. The Turn trigger then starts turn out of idle through
  // _any.
  EXPECT_EQ(animator->GetBehaviour<StateDiary>()->Text, "*+idle-+walk-*+turn-+idle-+turn-+idle");
  EXPECT_EQ(twin->GetBehaviour<StateDiary>()->Text, "*+idle");
  // Two ends of idle, at frames 60 and 120, and two starts of turn.
  EXPECT_EQ(hen->GetComponent<Clucker>()->Clucks, 4);
}

TEST_F(AnimationTest, AnimatorMovesSceneObjectsFromTheirRestAndPutsThemBack) {
  const auto chest = Make(R"({ "size": [9, 9], "components": [{ "$type": "Animator", "_controller": { "_states": {
      "open": { "length": 1, "Lid.y": [0, 20], "Lid.alpha": [1, 0], "Coin.active": [false, true],
                "to": { "shut": "Shut" } },
      "shut": {} } } }],
    "children": [{ "name": "Lid", "position": [3, 4], "components": [{ "$type": "CanvasGroup" }] },
                 { "name": "Coin", "active": false }] })");
  const auto animator = chest->GetComponent<Animator>();
  const auto lid = chest->Find("Lid");
  // Starts a quarter of the way in; 15 frames more make 0.5, where the lid's offset of 10 is added
  // to its resting 4.
  animator->Play("open", 0.25f);
  Step(15);
  EXPECT_NEAR(lid->GetRect()->AnchoredPosition().Y, 14, 0.01);
  EXPECT_NEAR(lid->GetComponent<CanvasGroup>()->Alpha(), 0.5, 0.01);
  Step();
  EXPECT_TRUE(chest->Find("Coin")->IsActiveSelf());

  animator->SetTrigger("Shut");
  // The state shut animates nothing, so what open had moved goes back to its rest.
  Step();
  EXPECT_EQ(lid->GetRect()->AnchoredPosition(), (Vector2{3, 4}));
  EXPECT_EQ(lid->GetComponent<CanvasGroup>()->Alpha(), 1);
  EXPECT_FALSE(chest->Find("Coin")->IsActiveSelf());

  chest->SetActive(false);
  chest->SetActive(true);
  Step();
  // Switching the object off and on starts the machine over, though it last stood in shut.
  EXPECT_EQ(animator->CurrentState().Name, "open");
}

}  // namespace
}  // namespace Tidewell
