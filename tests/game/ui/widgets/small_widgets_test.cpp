/*
 * Exercises small interface and scene widgets: progress bars, the grey effect, sprites, grids,
 * tweens, buttons, flying texts and speed-up bubbles. A test describes its objects as JSON assets,
 * brings them to life directly or through the show commands, lets time pass with RunFor, and then
 * reads sizes, materials, positions or handler states. Tests that go through popups or show
 * commands register their content first and call StartGame before showing anything; tests of bare
 * components work without a started game. Time moves in the order written, so the length and place
 * of each RunFor is part of what is checked.
 */
#include <set>

#include "base/text/format.h"
#include "engine/assets/assets.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/canvas/layout/layout.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/text/text_layout.h"
#include "engine/tween/tweens.h"
#include "engine/world/sprite_renderer.h"
#include "game/core/timers/timer.h"
#include "game/economy/boosters/interface/use_booster_button.h"
#include "game/location/camera/camera_utility.h"
#include "game/location_items/pivots/pivot.h"
#include "game/ui/bubbles/speed_up/speed_up_base_skip_object.h"
#include "game/ui/bubbles/speed_up/speed_up_time_bubble.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "game/ui/framework/service/ui_container.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tweens/quadratic_bezier_curve_tween.h"
#include "game/ui/widgets/buttons/timed_buttons.h"
#include "game/ui/widgets/images/fixed_sizes.h"
#include "game/ui/widgets/images/grayscale_effect.h"
#include "game/ui/widgets/layout/custom_layouts.h"
#include "game/ui/widgets/progress/anchor_multi_progress_bar.h"
#include "game/ui/widgets/progress/staged_progress_bar.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"
#include "game/ui/widgets/texts/flying_text_commands.h"
#include "tests/game/ui/framework/probe_element.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// Adds to the framework fixture a short way to turn a JSON text into a live scene object, for
// components that need no popup or UI service around them.
class SmallWidgetsTest : public UiFrameworkTest {
protected:
  // Registers the text as an asset and returns a new instance of it, not the loaded asset itself.
  // The asset stays registered, so a test can load it by name and make a second instance of the
  // same thing.
  Ref<SceneObject> Make(const std::string& text) {
    // Names run Made1, Made2 and so on. The growing number keeps a later text from landing on the
    // name of an asset that is already registered.
    const std::string name = Format("Made{}", ++_made);
    AddAsset(name + ".json", text);
    return Assets::Load<SceneObject>(name)->Instantiate();
  }

private:
  // Starts at zero in every test, because GoogleTest builds a new fixture object for each; the
  // first Make of a test is therefore Made1, which SwayingObjectsShareOneTween relies on.
  int _made = 0;
};

TEST_F(SmallWidgetsTest, ABarWidensAndTakesTheColourOfItsRange) {
  // The ranges are listed with the widest first on purpose of the check: 0.01 fits under both 1
  // and 0.3 and must come out red, so the narrowest range that holds the value decides, not the
  // first in the list.
  SetContent("test/UiProgressBarModel.json", R"({ "size": [200, 20], "children": [
      { "name": "Fill", "size": [200, 20], "components": [{ "$type": "Image" }] }],
    "components": [{ "$type": "ColoredUiProgressBar", "_fillImage": "@Fill", "_minValue": 10, "_coloredRanges": [
      { "_range": 1, "_color": "#00ff00" }, { "_range": 0.3, "_color": "#ff0000" }] }] })");
  StartGame();
  const auto model = New<UiProgressBarModel>();
  const auto fill = As<UiProgressBar>(Await(ShowElementCommand(model, false).Execute())->View())->FillImage();
  // The full width is 200. A value of 0.01 would give 2 and is raised to the minimum of 10; 0.3
  // gives 60 and still counts as red, so a range includes its upper end; 1.5 stops at 200. The
  // minimum does not apply at zero, where the expected width is -0.1.
  for (const auto [value, width, red] :
       {std::array{0.01f, 10.f, 1.f}, {0.3f, 60, 1}, {0.5f, 100, 0}, {1.5f, 200, 0}, {0, -0.1f, 1}}) {
    model->SetNormalizedValue(value);
    EXPECT_NEAR(fill->GetRect()->Size().X, width, 0.01);
    EXPECT_EQ(fill->GetColor().R, red);
  }
}

TEST_F(SmallWidgetsTest, StagesTakeEqualLengths) {
  const auto bar = Make(
      R"({ "size": [9, 9], "components": [{ "$type": "Image" }, { "$type": "StagedProgressBar", "_progressBarMask": "@" }] })");
  // The stage values are thresholds and arrive unsorted; in order they are 10, 20 and 40, each
  // owning a third of the bar. Progress 5 is half of the first third, 0.1667. Progress 30 has two
  // thirds behind it and is halfway from 20 to 40, so 2.5 / 3 = 0.8333. Anything past 40 is a full
  // bar.
  for (const auto& [progress, fill] : {std::pair{5, 0.1667}, {30, 0.8333}, {99, 1}}) {
    bar->GetComponent<StagedProgressBar>()->UpdateBar({20, 10, 40}, progress);
    EXPECT_NEAR(bar->GetComponent<Image>()->FillAmount(), fill, 0.001);
  }
}

TEST_F(SmallWidgetsTest, AnchorBarsHandOverAndReportEachKeyOnce) {
  // Both bars are built from this one asset, so they share the same width anchors and speed, while
  // each fills a renderer of its own.
  AddAsset("Leg.json", R"({ "components": [{ "$type": "SpriteRenderer", "_size": [0, 1] },
    { "$type": "AnchorProgressBar", "_fillRenderer": "@", "_inputWidthAnchors": [0, 1, 2, 3], "_speed": 4 }] })");
  const auto path = Make(R"({ "components": [{ "$type": "AnchorMultiProgressBar", "_bars": ["@A", "@B"] }],
    "children": [{ "name": "A", "base": "Leg" }, { "name": "B", "base": "Leg" }] })");
  const auto bars = path->GetComponent<AnchorMultiProgressBar>();
  // All three events append to one string, so the final comparison checks their order across the
  // events as well as how often each fires.
  std::string heard;
  bars->AnchorCompleteEvent.Subscribe([&](float key) { heard += std::to_string(RoundToInt(key)) + " "; }).Detach();
  bars->BarCompleteEvent.Subscribe([&](int index) { heard += "bar" + std::to_string(index) + " "; }).Detach();
  bars->BarsCompleteEvent.Subscribe([&] { heard += "all"; }).Detach();
  // Key 15 is halfway between 10 and 20, which lie on the width anchors 1 and 2, so the first bar
  // starts 1.5 wide. Key 10 is already behind at this point and is not reported later.
  bars->Initialize(15, {10, 20, 40, 80}, 2, false);
  EXPECT_FLOAT_EQ(path->Find("A")->GetComponent<SpriteRenderer>()->Size().X, 1.5f);
  // 100 lies beyond the last key, 80, so this one update has to carry the fill through the first
  // bar and on to the end of the second.
  bars->UpdateKey(100);
  RunFor(3s);
  // Both bars are complete by now; a still higher key must not make any event fire again.
  bars->UpdateKey(200);
  RunFor(1s);
  // 30 is not among the keys given: it is the midpoint of 20 and 40, where the first bar hands
  // over to the second. It is heard on both sides of bar0, as the end of one bar and the start of
  // the next.
  EXPECT_EQ(heard, "20 30 bar0 30 40 80 bar1 all");
}

TEST_F(SmallWidgetsTest, AnAnchorBarIsFullFromItsLastKeyOn) {
  const auto leg = Make(R"({ "components": [{ "$type": "SpriteRenderer", "_size": [0, 1] },
    { "$type": "AnchorProgressBar", "_fillRenderer": "@", "_inputWidthAnchors": [0, 1, 2, 3] }] })");
  const auto bar = leg->GetComponent<AnchorProgressBar>();
  bar->Initialize(0, std::vector<float>{0, 10});
  // There are two keys for four anchors. Key 5 is halfway between 0 and 10 and so halfway between
  // the anchors 0 and 1, giving 0.5. From key 10 on the width jumps to the last anchor, 3, instead
  // of stopping at anchor 1. Keys below the first give 0.
  for (const auto [value, width] : {std::pair{-1.f, 0.f}, {0, 0}, {5, 0.5f}, {10, 3}, {20, 3}}) {
    // The width is read straight after the call with no time run in between, so with false the new
    // width must be there at once.
    bar->UpdateKey(value, false);
    EXPECT_FLOAT_EQ(leg->GetComponent<SpriteRenderer>()->Size().X, width) << value;
  }
}

TEST_F(SmallWidgetsTest, EachGreyEffectGreysThroughACopyOfItsOwn) {
  AddAsset("Grey.json", R"({ "$type": "Material", "_shader": "UI/Grayscale", "_floats": { "_EffectAmount": 1 } })");
  AddAsset("Tinted.json", R"({ "$type": "Material", "_shader": "UI/Tinted" })");
  const auto row = Make(R"({ "children": [
      { "name": "Full", "components": [{ "$type": "Image", "_material": "Tinted" },
                                       { "$type": "GrayscaleEffect", "_grayScaleMaterial": "Grey" }] },
      { "name": "Light", "components": [{ "$type": "Image" },
                                        { "$type": "GrayscaleEffect", "_grayScaleMaterial": "Grey", "_strength": 0.4 }] }] })");
  const auto full = row->Find("Full")->GetComponent<GrayscaleEffect>();
  const auto light = row->Find("Light")->GetComponent<GrayscaleEffect>();
  const auto materialOf = [&](const char* name) { return row->Find(name)->GetComponent<Image>()->GetMaterial(); };
  const auto tinted = Assets::Load<Material>("Tinted");

  // Hide before any Show has nothing to undo and must leave the image's own material in place, not
  // clear it.
  full->Hide();
  EXPECT_EQ(materialOf("Full"), tinted);
  full->Show();
  light->Show();
  // The second Show finds the grey copy already on the image. It must not remember that copy as
  // the material to return to.
  light->Show();
  const auto copy = materialOf("Full");
  EXPECT_NE(copy, Assets::Load<Material>("Grey"));
  EXPECT_NE(copy, materialOf("Light"));
  EXPECT_FLOAT_EQ(copy->GreyAmount(), 1);
  // The strength of 0.4 must land on Light's copy alone. Were the material shared, Full and the
  // loaded asset would change with it, which the lines around this one rule out by expecting 1 for
  // both.
  EXPECT_FLOAT_EQ(materialOf("Light")->GreyAmount(), 0.4f);
  EXPECT_FLOAT_EQ(Assets::Load<Material>("Grey")->GreyAmount(), 1);
  full->Hide();
  EXPECT_EQ(materialOf("Full"), tinted);

  // A destroyed copy is made anew, and whatever the image shows then is what Hide goes back to.
  copy->Destroy();
  const auto painted = New<Material>();
  row->Find("Full")->GetComponent<Image>()->SetMaterial(painted);
  full->Show();
  EXPECT_TRUE(Alive(materialOf("Full")));
  EXPECT_NE(materialOf("Full"), copy);
  full->Hide();
  EXPECT_EQ(materialOf("Full"), painted);

  // Here the image still holds the destroyed copy when Show runs. Light was given no material of
  // its own, so Hide has to end at null rather than at the dead copy.
  materialOf("Light")->Destroy();
  light->Show();
  light->Hide();
  EXPECT_EQ(materialOf("Light"), nullptr);
}

TEST_F(SmallWidgetsTest, PicturesKeepTheirSizeAndTheirPick) {
  for (const int side : {64, 128, 256})
    AddAsset(Format("Art{}.svg", side),
             Format(R"(<svg width="{0}" height="{0}"><rect width="{0}" height="{0}"/></svg>)", side));
  const auto fixed = Make(R"({ "components": [{ "$type": "SpriteRenderer" },
      { "$type": "FixedRectSprite", "_renderer": "@", "_defaultScale": [1, 1, 1] }] })");
  // The sprite is scaled to a side of 128: 128 / 64 = 2 and 128 / 256 = 0.5. A picture that
  // already has that side keeps the default scale with its z of 1, while the computed scales carry
  // a z of 0.
  for (const auto& [side, scale] :
       {std::pair{64, Vector3{2, 2, 0}}, {128, Vector3{1, 1, 1}}, {256, Vector3{0.5f, 0.5f, 0}}}) {
    fixed->GetComponent<FixedRectSprite>()->SetSprite(Assets::Load<Sprite>(Format("Art{}", side)));
    EXPECT_EQ(fixed->LocalScale(), scale) << side;
  }
  // A picture that is not square fits its longer side and keeps its shape.
  AddAsset("Tall.svg", R"(<svg width="64" height="256"><rect width="64" height="256"/></svg>)");
  // The longer side, 256, sets the factor for both axes: 128 / 256 = 0.5, so the 64 by 256 picture
  // keeps its proportions.
  fixed->GetComponent<FixedRectSprite>()->SetSprite(Assets::Load<Sprite>("Tall"));
  EXPECT_EQ(fixed->LocalScale(), (Vector3{0.5f, 0.5f, 0}));

  // One pick for each object, kept while it is switched off and on; none from an empty list. The picks follow the
  // objects' ids, which depend on what was made before, so objects are made until every sprite has shown: a list
  // whose picks never spread would run out of the bound.
  std::set<std::string> picked;
  std::vector<Ref<SceneObject>> objects;
  while (picked.size() < 3 && objects.size() < 100) {
    objects.push_back(Make(R"({ "size": [10, 10], "components": [{ "$type": "Image" },
        { "$type": "RandomImageSprite", "_sprites": ["Art64", "Art128", "Art256"] }] })"));
    picked.insert(objects.back()->GetComponent<Image>()->ShownSprite()->Name());
  }
  EXPECT_EQ(picked, (std::set<std::string>{"Art64", "Art128", "Art256"}));
  const auto image = objects[0]->GetComponent<Image>();
  const auto first = image->ShownSprite();
  // Switching the object off empties what the image shows, so the check after switching it on
  // again proves that the same pick was put back, not merely left standing.
  objects[0]->SetActive(false);
  EXPECT_EQ(image->ShownSprite(), nullptr);
  objects[0]->SetActive(true);
  EXPECT_EQ(image->ShownSprite(), first);
  EXPECT_EQ(Make(R"({ "components": [{ "$type": "Image" }, { "$type": "RandomImageSprite" }] })")
                ->GetComponent<Image>()
                ->ShownSprite(),
            nullptr);

  const auto watched = Make(R"({ "size": [10, 10], "components": [{ "$type": "BehaviourEventsComponent" }] })");
  int changes = 0;
  watched->GetComponent<BehaviourEventsComponent>()->OnChangeDimension.Subscribe([&] { ++changes; }).Detach();
  // The rect starts at 10 by 10. The first size is a change, the second repeats it and must stay
  // silent, and the third changes the height alone, which makes two events for three calls.
  for (const Vector2 size : {Vector2{20, 10}, Vector2{20, 10}, Vector2{20, 30}}) watched->GetRect()->SetSize(size);
  EXPECT_EQ(changes, 2);
}

TEST_F(SmallWidgetsTest, TheLastLineOfAGridIsSpread) {
  const auto grid =
      Make(R"({ "size": [300, 300], "children": [{ "name": "A" }, { "name": "B" }, { "name": "C" }, { "name": "D" }],
    "components": [{ "$type": "CustomGridLayoutGroup", "_constraint": "FixedColumnCount", "_constraintCount": 3 }] })");
  Layout::RebuildImmediate(grid);
  // The three columns have their centres at -100, 0 and 100. D is alone on the second line and
  // stands at 0 in the middle, not at -100 under A.
  EXPECT_EQ(grid->Find("A")->Position().XY(), (Vector2{-100, 100}));
  EXPECT_EQ(grid->Find("D")->Position().XY(), (Vector2{0, 0}));
}

TEST_F(SmallWidgetsTest, TheLastLineOfAGridIsSpreadFromItsStartCorner) {
  // The free width is split evenly around the cells. Two cells of 100 leave 100 of 300, so three
  // gaps of 33.33; the first centre is -150 + 33.33 + 50 = -66.67. Starting from a right corner
  // mirrors the order, so D takes the right place and E the left.
  for (const auto& [corner, d, e] :
       {std::tuple{"UpperLeft", -66.67f, 66.67f}, {"UpperRight", 66.67f, -66.67f}, {"LowerRight", 66.67f, -66.67f}}) {
    // This text passes through Format, so the braces of the JSON are doubled and the single pair
    // takes the corner's name.
    const auto grid = Make(Format(R"({{ "size": [300, 300], "children": [{{ "name": "A" }}, {{ "name": "B" }},
      {{ "name": "C" }}, {{ "name": "D" }}, {{ "name": "E" }}], "components": [{{ "$type": "CustomGridLayoutGroup",
      "_startCorner": "{}", "_constraint": "FixedColumnCount", "_constraintCount": 3 }}] }})",
                                  corner));
    Layout::RebuildImmediate(grid);
    EXPECT_NEAR(grid->Find("D")->Position().X, d, 0.01) << corner;
    EXPECT_NEAR(grid->Find("E")->Position().X, e, 0.01) << corner;
  }
}

TEST_F(SmallWidgetsTest, SwayingObjectsShareOneTween) {
  AddAsset("Breeze.json", R"({ "$type": "SwayingTween" })");
  const auto first = Make(R"({ "components": [{ "$type": "SwayingTweenTarget", "_swayingTween": "Breeze" }] })");
  RunFor(500ms);
  // Instantiates the asset that the first Make registered, half a second after the first object
  // began. With a tween of its own, this object would lag behind by that half second and the
  // positions below would differ.
  const auto second = Assets::Load<SceneObject>("Made1")->Instantiate();
  RunFor(500ms);
  EXPECT_GT(first->Position().Y, 0);
  EXPECT_EQ(first->Position(), second->Position());
  first->DestroyImmediate();
  // The tween is looked up by the asset, not by an object. It must outlive the object that first
  // started it as long as another still sways, and end when the last one is switched off.
  EXPECT_EQ(Tweens::Find(Assets::Load("Breeze")).size(), 1u);
  second->SetActive(false);
  EXPECT_TRUE(Tweens::Find(Assets::Load("Breeze")).empty());
}

TEST_F(SmallWidgetsTest, HoldingRepeatsOneButtonAndSpoilsAnother) {
  // The component type doubles as the object's name, so the same string later finds the button in
  // the scene and tells the player what to hold. The entry marked as replacing Button takes the
  // place of the kit button's own component.
  const auto button = [](const std::string& type, int x) {
    return R"({ "name": ")" + type + R"(", "base": "Kit/Button.Green", "position": [)" + std::to_string(x) +
           R"(, 0], "components": [{ "$type": ")" + type + R"(", "$replaces": "Button" }] })";
  };
  AddPopup("Box", R"("$type": "SimplePopupBehaviour")",
           button("LongTapButton", -120) + "," + button("CustomButton", 120));
  StartGame();
  Show("Box");
  // Holds the named button for the given time and returns the clicks heard up to half a second
  // after the release. The handler writes to a local variable, so its subscription is kept in a
  // local too and not detached.
  const auto clicksOf = [](const std::string& name, TimeSpan held) {
    int clicks = 0;
    const auto counting = Scene::Find(name)->GetComponent<Button>()->OnClick.Subscribe([&] { ++clicks; });
    Player::Hold(name, held);
    Player::Wait(500ms);
    return clicks;
  };
  EXPECT_EQ(clicksOf("LongTapButton", 100ms), 1);
  // A hold of one second repeats the click; eight to ten clicks are accepted. The same button held
  // for 100 ms gives exactly one.
  EXPECT_NEAR(clicksOf("LongTapButton", 1s), 9, 1);
  EXPECT_EQ(clicksOf("CustomButton", 100ms), 1);
  // For this button a longer hold cancels the click altogether: 100 ms still counts as a tap, 300
  // ms does not.
  EXPECT_EQ(clicksOf("CustomButton", 300ms), 0);
}

TEST_F(SmallWidgetsTest, AFlightFollowsItsTargetAndEndsExactlyOnce) {
  StartGame();
  const auto curve = New<QuadraticBezierCurveTween>();
  const auto coin = SceneObject::Create("Coin");
  Vector3 target{10, 0, 0};
  bool isValid = true;
  std::string ends;
  // Starts a flight on the one shared curve. The target and the validity are captured by
  // reference, so the test can change both while the coin is in the air. A completed flight writes
  // c and a killed one writes k.
  const auto play = [&](EffectDelay delay) {
    curve->Play(
        coin, [] { return Vector3(); }, [&] { return target; }, [&] { ends += "c"; }, [&] { ends += "k"; }, delay,
        [&] { return isValid; });
  };
  play({9, 3, 0.1f});
  RunFor(250ms);
  // After 250 ms the delay is still running, and the coin must not have left its start.
  EXPECT_EQ(coin->Position(), Vector3());
  target.Y = 4;
  // Announces that the anchor moved. The coin then has to arrive at the changed target, with Y at
  // 4, and not at the point it was first sent to.
  Message::Effect::Anchor::Updated::Publish();
  RunFor(1200ms);
  EXPECT_EQ(coin->Position(), target);

  play({});
  curve->Kill();
  play({});
  // A flight whose target is no longer valid ends at the next anchor message, and it ends as
  // completed, not as killed.
  isValid = false;
  Message::Effect::Anchor::Updated::Publish();
  play({});
  ReloadGame();
  // The letters stand for the four flights in order: arrived, killed by hand, completed because
  // its target became invalid, and killed by the reload. A flight that ended twice or not at all
  // would change the string.
  EXPECT_EQ(ends, "ckck");
}

TEST_F(SmallWidgetsTest, FlyingTextsRemoveThemselves) {
  StartGame();
  const auto item = SceneObject::Create("Item");
  const auto world = Await(ShowFlyingTextCommand(item, {}, "button.ok").Execute());
  const auto onCanvas = Await(ShowUiFlyingTextCommand("button.cancel", {}).Execute());
  // The item goes away while its text is in flight. The text must neither vanish with it nor need
  // it in order to finish.
  item->Destroy();
  RunFor(1s);
  EXPECT_TRUE(world->IsValidState() && onCanvas->IsValidState());
  RunFor(2s);
  EXPECT_FALSE(world->IsValidState() || onCanvas->IsValidState());
}

// One notice of the interface flies at a time: the same again leaves it be, another takes its place at once; a
// sentence stays as long as its words take to read.
TEST_F(SmallWidgetsTest, AnotherNoticeTakesThePlaceOfTheOneInFlight) {
  StartGame();
  const auto sentence = Await(ShowUiFlyingTextCommand("quest.underwater_top_tutorial.desc", {}).Execute());
  const auto again = Await(ShowUiFlyingTextCommand("quest.underwater_top_tutorial.desc", {}).Execute());
  EXPECT_EQ(again, sentence);
  RunFor(3s);
  // Stops the test if the sentence has already run out; otherwise its absence further down would
  // prove nothing about the new notice replacing it.
  ASSERT_TRUE(sentence->IsValidState());
  const auto other = Await(ShowUiFlyingTextCommand("button.ok", {}).Execute());
  RunFor(100ms);
  EXPECT_FALSE(sentence->IsValidState());
  EXPECT_TRUE(other->IsValidState());
}

// A notice in flight gives way to a reward or an announcement that opens over it, as the word that the boat is back
// under the box of tools that the tap on the pier brings, unless it answered the very tap that asked for that popup;
// over the player's other popups, and over that one, it goes on above them.
TEST_F(SmallWidgetsTest, ANoticeInFlightGivesWayToARewardThatItDidNotAnswer) {
  AddPopup("Gift", R"("$type": "SimplePopupBehaviour", "_groupUid": "Reward")");
  AddPopup("A");
  StartGame();
  const auto texts = Session::Service::Get<IUiService>()->GetLayer(UiElementLayer::PopupText);
  const auto item = SceneObject::Create("Item");
  // One row of the table. OnMap chooses the world text over the canvas one, Asked tells whether
  // the popup is opened in answer to a tap, and Stays is whether the notice should still be alive
  // a second after the popup opened.
  struct Case {
    const char* Name;
    bool OnMap;
    bool Answers;       // The notice answers a tap.
    bool SaidByTheTap;  // That tap asks for the popup too.
    const char* Popup;
    bool Asked;
    bool Stays;
  };
  for (const Case& c : {Case{"the boat's word, a gift the player asked for", false, false, false, "Gift", true, false},
                        Case{"the same on the map", true, false, false, "Gift", true, false},
                        Case{"the tap's word, the gift it asked for", false, true, true, "Gift", true, true},
                        Case{"a tap's word, a gift that came by itself", false, true, false, "Gift", false, false},
                        Case{"the boat's word, another popup", false, false, false, "A", true, true}}) {
    SCOPED_TRACE(c.Name);
    // The optional lives until the lambda returns, so the Answering object, when there is one,
    // covers the whole awaited command. Without it the notice is said outside any tap. The next
    // lambda does the same for the popup.
    const auto say = [&] {
      const std::optional<Input::Answering> answering =
          c.Answers ? std::make_optional<Input::Answering>() : std::nullopt;
      return c.OnMap ? Await(ShowFlyingTextCommand(item, {}, "quest.underwater_top_tutorial.desc", false).Execute())
                     : Await(ShowUiFlyingTextCommand("quest.underwater_top_tutorial.desc", {}).Execute());
    };
    const auto open = [&] {
      const std::optional<Input::Answering> answering = c.Asked ? std::make_optional<Input::Answering>() : std::nullopt;
      return Await(BeginShow(c.Popup, New<ProbeModel>()));
    };
    Ref<IUiElementHandler> notice;
    Ref<IUiElementHandler> popup;
    if (c.SaidByTheTap) {
      // This object spans both calls, which ties the notice and the popup to one and the same tap.
      // In the other branch each call has at most an Answering of its own, so the two are never
      // linked.
      const Input::Answering answering;
      notice = say();
      popup = open();
    } else {
      notice = say();
      RunFor(500ms);
      popup = open();
    }
    RunFor(1s);
    // Makes sure the popup really opened; a notice that stays would otherwise pass without
    // anything over it to give way to.
    ASSERT_TRUE(popup->View()->IsVisible());
    EXPECT_EQ(notice->IsValidState(), c.Stays);
    if (c.Stays && !c.OnMap) {
      // Climbs from the notice to the root and looks for the owner of the popup text layer, which
      // is what places the notice above the open popup.
      bool above = false;
      for (auto parent = notice->View()->GetSceneObject()->Parent(); parent; parent = parent->Parent())
        above = above || parent == texts->Owner();
      EXPECT_TRUE(above);
    }
    Hide(popup);
    // Lets a notice that stayed run out. The cases reuse the same sentence, and showing it again
    // while it flies would hand back the old notice instead of a new one.
    RunFor(8s);
  }
}

// Where a flying text's words stand on the screen, in pixels.
Rect WordsOnScreen(const Ref<IUiElementHandler>& handler) {
  const auto text = handler->View()->GetSceneObject()->Find("Text");
  const auto label = text->GetComponent<TextLabel>();
  // The bounds of the laid-out words are measured from the corner of the label's rect, so that
  // corner is added before converting to the screen. Two opposite corners are enough as long as
  // the text is not rotated.
  const Rect words = label->GetLayout().Bounds();
  const Vector2 corner = text->GetRect()->LocalRect().Min() + words.Min();
  const Vector2 low = LocalToScreenPoint(*text, corner);
  const Vector2 high = LocalToScreenPoint(*text, corner + words.Size());
  // Sorted by axis, since the conversion may swap which corner is the lower one; callers can then
  // rely on X and Y being the minimum.
  return Rect::FromMinMax({std::min(low.X, high.X), std::min(low.Y, high.Y)},
                          {std::max(low.X, high.X), std::max(low.Y, high.Y)});
}

TEST_F(SmallWidgetsTest, FlyingTextsShownByAnEdgeMoveInClearOfIt) {
  StartGame();
  const auto item = SceneObject::Create("Item");
  // The clearance is given in layout units; multiplied by the layout scale it can be compared with
  // the screen pixels used below.
  const float gap = InterfaceEdge::CLEARANCE_GAP * InterfaceEdge::LayoutScale();
  const Rect screen = Screen::Area();
  struct Start {
    const char* Name;
    Vector2 Point;  // On the screen.
  };
  // Three starts lie two pixels inside an edge, where the plate would stick out if it were not
  // moved. The middle one is the case with room on all sides.
  for (const Start& start : {Start{"right", {screen.Max().X - 2, 300}}, Start{"left", {2, 300}},
                             Start{"top", {640, screen.Max().Y - 2}}, Start{"middle", {640, 300}}}) {
    SCOPED_TRACE(start.Name);
    const auto onMap = Await(
        ShowFlyingTextCommand(item, CameraUtility::GetWorldPositionInWorld(start.Point), "regatta.needs_clan", false)
            .Execute());
    const auto onCanvas = Await(
        ShowUiFlyingTextCommand("regatta.needs_clan", CameraUtility::GetWorldPositionInUi(start.Point)).Execute());
    // No time has run since the texts were shown, so these are their starting places. The half
    // pixel in the comparisons absorbs rounding.
    for (const auto& shown : {onMap, onCanvas}) {
      // What shows of it is its plate round the words: that, not only the words, keeps the gap.
      const auto plate = shown->View()->GetSceneObject()->Find("Plate");
      ASSERT_TRUE(plate && plate->IsActiveInHierarchy());
      const Rect local = plate->GetRect()->LocalRect();
      const Vector2 low = LocalToScreenPoint(*plate, local.Min());
      const Vector2 high = LocalToScreenPoint(*plate, local.Max());
      EXPECT_GE(std::min(low.X, high.X), gap - 0.5f);
      EXPECT_LE(std::max(low.X, high.X), screen.Max().X - gap + 0.5f);
      // It rises from where it stands: its start leaves room for the rise below the top.
      EXPECT_LE(std::max(low.Y, high.Y), screen.Max().Y - gap + 0.5f);
    }
    // Lets both texts finish before the next start, because the same words shown again during a
    // flight would return the notice in flight, still at its former place.
    RunFor(3s);
  }
}

// A sentence stands whole as long as its words take to read, and only then fades; its words lie on their plate, over
// the map as over the interface.
TEST_F(SmallWidgetsTest, AFlyingSentenceStandsWholeOnItsPlateForItsReadingTime) {
  StartGame();
  const auto item = SceneObject::Create("Item");
  const char* key = "quest.underwater_top_tutorial.desc";  // Fifty-odd characters: over three seconds to read.
  const auto onMap = Await(ShowFlyingTextCommand(item, {}, key, false).Execute());
  const auto onCanvas = Await(ShowUiFlyingTextCommand(key, {}).Execute());
  RunFor(3s);
  for (const auto& shown : {onMap, onCanvas}) {
    const auto root = shown->View()->GetSceneObject();
    // After three seconds the text must be fully opaque, not merely alive: a fade that had begun
    // would already show here.
    EXPECT_FLOAT_EQ(root->GetComponent<CanvasGroup>()->Alpha(), 1.0f);
    const auto plate = root->Find("Plate");
    ASSERT_TRUE(plate && plate->IsActiveInHierarchy());
    const Rect local = plate->GetRect()->LocalRect();
    const Vector2 low = LocalToScreenPoint(*plate, local.Min());
    const Vector2 high = LocalToScreenPoint(*plate, local.Max());
    const Rect words = WordsOnScreen(shown);
    // Strict comparisons on all four sides: the plate has to reach beyond the words, and words
    // that merely touch its border fail.
    EXPECT_LT(std::min(low.X, high.X), words.X);
    EXPECT_GT(std::max(low.X, high.X), words.Max().X);
    EXPECT_LT(std::min(low.Y, high.Y), words.Y);
    EXPECT_GT(std::max(low.Y, high.Y), words.Max().Y);
  }
  // Five seconds after the start both must be gone, so the reading time has an upper limit as well
  // as the lower one checked above.
  RunFor(2s);
  EXPECT_FALSE(onMap->IsValidState() || onCanvas->IsValidState());
}

// While a speed-up pays, neither way to pay takes a tap; once it has ended, both do again, for a bubble that stays up
// over the next of what it speeds up.
TEST_F(SmallWidgetsTest, ASpeedUpBubbleTakesNoTapWhileItsSpeedUpPays) {
  StartGame();
  const auto work = Timer::Create(1h);
  const auto model = New<SpeedUpTimeBubbleModel>();
  // The pivot is created once and kept in the capture, so every call returns the same one.
  model->GetPivot = [pivot = SceneObject::Create("Item")->AddComponent<ElementPivot>()] { return pivot; };
  model->TimeToFinish = [work] { return work->TimeLeft(); };
  model->TotalTime = [] { return TimeSpan{1h}; };
  model->Timer = [work] { return work; };
  model->SpeedUpCost = [] { return 5; };
  int speedUps = 0;
  // Holds the payment in progress. Each speed-up puts a new source here, so the test can decide
  // when it ends; calling Complete on it requires that the action has run.
  std::optional<TaskSource<>> paying;
  model->SpeedUpAction = [&] {
    ++speedUps;
    paying.emplace();
    return paying->GetTask();
  };
  const auto handler = Await(ShowElementCommand(model, false).Execute());
  RunFor(1s);
  const auto bubble = handler->View()->GetSceneObject();
  const auto confirm = bubble->Find("SpeedUp")->GetComponentInChildren<ConfirmButton>();
  const auto booster = bubble->Find("Booster")->GetComponent<UseBoosterButton>();

  confirm->Confirm();
  // The second tap comes while the first payment is still pending and must not start another, so
  // the count stays at one.
  confirm->Confirm();
  EXPECT_EQ(speedUps, 1);
  EXPECT_FALSE(confirm->IsInteractable());
  EXPECT_FALSE(booster->IsInteractable());
  paying->Complete();
  // The buttons come back a little after the payment ends rather than necessarily at once, hence
  // the short run before they are checked.
  RunFor(200ms);
  EXPECT_TRUE(confirm->IsInteractable());
  EXPECT_TRUE(booster->IsInteractable());
  // Shows that the button works again and does not merely look enabled. The new payment is
  // completed before the bubble is hidden.
  confirm->Confirm();
  EXPECT_EQ(speedUps, 2);
  paying->Complete();
  Await(HideElementCommand(handler).Execute());
}

TEST_F(SmallWidgetsTest, TheLifetimeLineOfASpeedUpBubbleCountsOnceATickAndStopsWithTheBubble) {
  StartGame();
  const auto work = Timer::Create(1h);
  const auto lifetime = Timer::Create(2h);
  const auto model = New<SpeedUpTimeBubbleModel>();
  model->GetPivot = [pivot = SceneObject::Create("Item")->AddComponent<ElementPivot>()] { return pivot; };
  model->TimeToFinish = [work] { return work->TimeLeft(); };
  model->TotalTime = [] { return TimeSpan{1h}; };
  model->Timer = [work] { return work; };
  // The test keeps its own reference to this timer, so it outlives the bubble and can be asked at
  // the end whether anything still listens.
  model->LifetimeTimer = lifetime;
  model->SpeedUpCost = [] { return 0; };  // A free speed-up sets the payment up again at every tick.
  model->SpeedUpAction = [] { return Task<>(); };
  const auto handler = Await(ShowElementCommand(model, false).Execute());
  // Five ticks pass before counting starts. If the setup repeated at every tick left a further
  // subscription behind, they would have piled up by now and the count below would be far above
  // three.
  RunFor(5s);

  const auto line = handler->View()->GetSceneObject()->Find("LifeTime")->GetComponent<TextTarget>();
  int refreshes = 0;
  line->LocalizationKeyChangedEvent.Subscribe([&] { ++refreshes; }).Detach();
  RunFor(3s);
  EXPECT_EQ(refreshes, 3);

  Await(HideElementCommand(handler).Execute());
  RunFor(1s);
  // The timer has most of its two hours left, so its subscribers are gone because the bubble let
  // go of it, not because it ran out.
  EXPECT_FALSE(lifetime->TickEvent.HasSubscribers());
}

}  // namespace

}  // namespace Tidewell
