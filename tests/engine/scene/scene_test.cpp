/*
 * Drives scene objects through their life, hierarchy, poses, rects and JSON templates, and checks
 * what outside code can observe at each point. Two probe components do the listening: one writes
 * down the hooks it receives, the other counts changes among its owner's children. Time moves only
 * when a test calls Step, so a check placed before a Step sees what happened at once, and one
 * placed after it sees what the end of the frame brought.
 */
#include "engine/scene/scene.h"

#include "base/object/live_objects.h"
#include "base/text/format.h"
#include "engine/assets/assets.h"
#include "engine/loop/waits.h"
#include "engine/scene/method_call.h"
#include "engine/scene/rect_transform.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

// Each hook appends its name and a space, so one string comparison proves which hooks ran, how
// often and in what order.
struct HookProbe final : Component {
  void OnAwake() override { Hooks += "awake "; }
  void OnEnable() override { Hooks += "enable "; }
  void OnStart() override { Hooks += "start "; }
  void OnDisable() override { Hooks += "disable "; }
  void OnDestroy() override { Hooks += "destroy "; }
  void Ring() { Hooks += "ring "; }

  // Left out of STORED below, so that a copy starts with an empty log instead of inheriting the
  // hooks of the object it was made from.
  std::string Hooks;
  std::string Label;
  Ref<HookProbe> Other;
  MethodCall Bell;

  STORED(HookProbe, Component, Label, Other, Bell);
};

// The template test names this type in "$type" and this method in "@Title.Ring", so both have to
// be registered under these names.
REGISTER_STORED(HookProbe);
REGISTER_METHOD(HookProbe, Ring);

// Needs no registration, because the tests add it from code and no template names it. Names
// follows the order of the children, so comparing it also checks that order.
struct ChildrenProbe final : Component {
  void OnChildrenChanged() override { ++Changes; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& child : Owner()->Children()) names.push_back(child->Name());
    return names;
  }
  int Changes = 0;
};

namespace {

using SceneTest = EngineTest;

TEST_F(SceneTest, HooksRunOnceAndDestructionWaitsForTheEndOfTheFrame) {
  const auto parent = SceneObject::Create("Parent");
  // The parent is switched off before the child exists, so the probe is added in an inactive
  // hierarchy and no hook may run until the parent is switched on.
  parent->SetActive(false);
  auto probe = SceneObject::Create("Child", parent)->AddComponent<HookProbe>();
  const Task<> wait = Delay(1h, probe->Lifetime());
  EXPECT_EQ(probe->Hooks, "");
  parent->SetActive(true);
  // Two frames rather than one, so that a start hook repeated in the second frame would show up in
  // the log.
  Step(2);
  parent->Destroy();
  // The second request for the same object must not make the disable and destroy hooks run again.
  parent->Destroy();
  EXPECT_TRUE(Alive(probe));

  Step();
  EXPECT_EQ(probe->Hooks, "awake enable start disable destroy ");
  EXPECT_FALSE(Alive(probe) || Alive(probe->Owner()));
  EXPECT_TRUE(wait.IsCancelled());
  // The test's own reference still holds the dead component in memory; it has to go before the
  // live count can reach zero.
  probe = nullptr;
  EXPECT_EQ(LiveObjects()["HookProbe"], 0);
}

TEST_F(SceneTest, WhatGoesInOneFrameLeavesItsParentsOnceAndInOrder) {
  const auto parent = SceneObject::Create("Parent");
  const auto heard = parent->AddComponent<ChildrenProbe>();
  std::vector<Ref<SceneObject>> children;
  for (const char* name : {"a", "b", "c", "d", "e"}) children.push_back(SceneObject::Create(name, parent));
  const auto doomedBox = SceneObject::Create("box");
  const auto inTheBox = SceneObject::Create("in the box", doomedBox)->AddComponent<ChildrenProbe>();
  SceneObject::Create("deeper", inTheBox->Owner());
  const auto kept = SceneObject::Create("kept");
  // Creating the five children has already raised the counter, so it is cleared to count the
  // removals alone.
  heard->Changes = 0;

  // The order 3, 0, 2 asks for d, then a, then c. Removal by stale index or in order of request
  // could disturb the rest; b and e must remain, in that order, with one notification for all
  // three.
  for (const size_t index : {3, 0, 2}) children[index]->Destroy();
  // The inner object is asked to go before the box that holds it, so both the box and its content
  // are waiting when the frame ends.
  inTheBox->Owner()->Destroy();
  doomedBox->Destroy();
  Step();

  EXPECT_EQ(heard->Names(), (std::vector<std::string>{"b", "e"}));
  EXPECT_EQ(heard->Changes, 1);
  EXPECT_FALSE(Alive(doomedBox) || Alive(inTheBox->Owner()));
  EXPECT_TRUE(std::ranges::find(Scene::Roots(), kept) != Scene::Roots().end());
  EXPECT_FALSE(std::ranges::find(Scene::Roots(), doomedBox) != Scene::Roots().end());
  // An object that goes on its own still leaves its parent at once.
  children[1]->DestroyImmediate();
  EXPECT_EQ(heard->Names(), (std::vector<std::string>{"e"}));
  EXPECT_EQ(heard->Changes, 2);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPoseOnRequest) {
  const auto parent = SceneObject::Create("Parent");
  parent->SetPosition({10, 0, 0});
  parent->SetLocalEulerAngles({0, 0, 90});
  parent->SetLocalScale({2, 2, 1});
  const auto child = SceneObject::Create("Child");
  // Seen from the parent this point is (0, 4, 0) away. Undoing the turn of 90 degrees gives (4, 0,
  // 0), and undoing the scale of 2 gives the local position (2, 0, 0). The child itself is not
  // turned, so its local angle becomes -90.
  child->SetPosition({10, 4, 0});

  child->SetParent(parent);
  EXPECT_LT(Distance(child->LocalPosition(), {2, 0, 0}), 1e-4);
  EXPECT_NEAR(child->LocalEulerAngles().Z, -90, 1e-3);
  // Without keeping the world pose the local numbers stay as they are, so the local (2, 0, 0)
  // becomes the world position.
  child->SetParent(nullptr, KeepWorldPose::No);
  EXPECT_LT(Distance(child->Position(), {2, 0, 0}), 1e-4);
  // "Own" is created below the parent, so this would close a loop in the hierarchy and must throw.
  EXPECT_THROW(parent->SetParent(SceneObject::Create("Own", parent)), Error);
}

// A move reaches every pose below, read since the last move or not, while children come, go, move elsewhere and are
// destroyed in between; a watched object whose pose was read hears of the move above it.
TEST_F(SceneTest, AMoveCarriesEveryPoseBelowWhateverCameOrWentMeanwhile) {
  const auto root = SceneObject::Create("Root");
  const auto other = SceneObject::Create("Other");
  std::vector<Ref<SceneObject>> rows;
  for (int index = 0; index < 6; ++index) {
    rows.push_back(SceneObject::Create(Format("Row{}", index), root));
    rows.back()->SetLocalPosition({0, -static_cast<float>(index), 0});
    SceneObject::Create("Mark", rows.back())->SetLocalPosition({1, 0, 0});
  }
  // Looks the mark up through its row at every call, so it must not be used for a row that has
  // been destroyed, such as 2 or 3 later on.
  const auto markOf = [&](size_t index) { return rows[index]->Children().front(); };
  // Rows 0 to 2 are read; row 1 then leaves for another parent, row 2 is destroyed at once and row 3 at the frame's
  // end.
  for (const size_t index : {0, 1, 2}) EXPECT_EQ(markOf(index)->Position(), Vector3(1, -static_cast<float>(index), 0));
  rows[0]->Watch();
  // Row 1 keeps its local (0, -1, 0), and Other stands at the origin, so its mark is still at (1,
  // -1, 0). From here on it must follow Other and ignore Root.
  rows[1]->SetParent(other, KeepWorldPose::No);
  EXPECT_EQ(markOf(1)->Position(), Vector3(1, -1, 0));
  rows[2]->DestroyImmediate();
  rows[3]->Destroy();
  Step();
  const Ref<SceneObject> came = SceneObject::Create("Came", root);
  EXPECT_EQ(came->Position(), Vector3());

  // Taken before either parent moves, so that the later comparison shows the move of Root raising
  // it.
  const uint64_t heard = rows[0]->WatchedVersion();
  other->SetPosition({5, 0, 0});
  EXPECT_EQ(markOf(1)->Position(), Vector3(6, -1, 0));
  root->SetPosition({0, 10, 0});
  EXPECT_GT(rows[0]->WatchedVersion(), heard);
  EXPECT_EQ(markOf(0)->Position(), Vector3(1, 10, 0));
  EXPECT_EQ(markOf(1)->Position(), Vector3(6, -1, 0));
  // Row 4 had not been read before this move: 10 from Root less 4 from the row gives 6.
  EXPECT_EQ(markOf(4)->Position(), Vector3(1, 6, 0));
  EXPECT_EQ(came->Position(), Vector3(0, 10, 0));
  root->SetPosition({0, 20, 0});
  // Row 5 is read here for the first time, after two moves of Root, and must show the last one: 20
  // - 5 = 15.
  EXPECT_EQ(markOf(5)->Position(), Vector3(1, 15, 0));
  EXPECT_EQ(markOf(0)->Position(), Vector3(1, 20, 0));
  rows[0]->Unwatch();
}

// A rect that changes its size moves the children anchored on a side that moved, and resizes those stretched along
// it, down to their own children; a child anchored at its pivot keeps its pose as it was.
TEST_F(SceneTest, AResizedRectMovesAndStretchesOnlyTheChildrenHangingOnWhatChanged) {
  const auto list = SceneObject::CreateRect("List");
  list->GetRect()->SetPivot({0.5f, 1});
  list->GetRect()->SetSizeDelta({200, 100});
  // Gives the object back so that creating and placing fit in one expression. The size is a delta
  // on top of the anchored span, so {0, 0} with anchors from {0, 0} to {1, 1} means exactly as
  // large as the parent.
  const auto place = [](const Ref<SceneObject>& object, Vector2 min, Vector2 max, Vector2 pivot, Vector2 size) {
    object->GetRect()->SetAnchors(min, max);
    object->GetRect()->SetPivot(pivot);
    object->GetRect()->SetSizeDelta(size);
    return object;
  };
  place(SceneObject::CreateRect("Top", list), {0, 1}, {0, 1}, {0, 1}, {50, 20});
  place(SceneObject::CreateRect("Bottom", list), {0, 0}, {0, 0}, {0, 0}, {50, 20});
  const auto fill = place(SceneObject::CreateRect("Fill", list), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
  place(SceneObject::CreateRect("Corner", fill), {1, 0}, {1, 0}, {1, 0}, {10, 10});
  // The original, and a copy of it whose anchors were copied onto its objects after they were made.
  for (const auto& held : {list, list->Instantiate()}) {
    const std::vector<Ref<SceneObject>> objects{held->Find("Top"), held->Find("Bottom"), held->Find("Fill"),
                                                held->Find("Fill/Corner")};
    const auto rects = [&] {
      std::vector<Rect> rects;
      for (const auto& object : objects) rects.push_back(object->GetRect()->WorldRect());
      return rects;
    };
    // With the pivot at the middle of the top edge, a size of 200 by 100 spans x from -100 to 100
    // and y from -100 to 0. Corner hangs on the lower right of Fill, so its left side is at 100 -
    // 10 = 90.
    held->GetRect()->SetSize({200, 100});
    EXPECT_EQ(rects(), (std::vector<Rect>{
                           {-100, -20, 50, 20}, {-100, -100, 50, 20}, {-100, -100, 200, 100}, {90, -100, 10, 10}}));

    // Read after the rects were, so the poses are up to date and a later change can only come from
    // the resize.
    const uint32_t topPose = objects[0]->PoseVersion();
    held->GetRect()->SetSize({200, 300});
    EXPECT_EQ(rects(), (std::vector<Rect>{
                           {-100, -20, 50, 20}, {-100, -300, 50, 20}, {-100, -300, 200, 300}, {90, -300, 10, 10}}));
    EXPECT_EQ(objects[0]->PoseVersion(), topPose) << "the top row was not moved";
    // Growing the width moves both sides by 100, as the pivot is in the middle. Even Top moves
    // now, from -100 to -200.
    held->GetRect()->SetSize({400, 300});
    EXPECT_EQ(rects(), (std::vector<Rect>{
                           {-200, -20, 50, 20}, {-200, -300, 50, 20}, {-200, -300, 400, 300}, {190, -300, 10, 10}}));
  }
}

TEST_F(SceneTest, LoadingASceneSparesKeptObjects) {
  const auto kept = SceneObject::Create("Kept");
  const auto lost = SceneObject::Create("Lost");
  kept->KeepOnSceneLoad();
  // Lost is gone as soon as the call returns, with no Step in between.
  Scene::Load(nullptr);
  EXPECT_TRUE(Alive(kept));
  EXPECT_FALSE(Alive(lost));
}

TEST_F(SceneTest, ATemplateBuildsOnItsBaseAndEachCopyRefersToItself) {
  AddAsset("ui/Sample/Panel.json",
           R"({ "size": [100, 100], "slot": "Body", "expose": { "label": "Title.HookProbe.Label" },
    "children": [{ "name": "Title", "components": [{ "$type": "HookProbe" }] }, { "name": "Close" },
                 { "name": "Body", "anchor": "fill", "margin": [10, 30, 10, 10] }] })");
  AddAsset("ui/Dialog.json", R"({ "base": "Sample/Panel", "size": [400, 200], "label": "Hello",
    "components": [{ "$type": "HookProbe", "Other": "@Title", "Bell": "@Title.Ring" }],
    "children": [{ "name": "Close", "remove": true }, { "name": "Ok", "anchor": "top-right", "size": [40, 20] }] })");

  // The second Instantiate copies a copy. References that still pointed into the template or the
  // first copy would fail the owner check below.
  const auto dialog = Assets::Load<SceneObject>("Dialog")->Instantiate()->Instantiate();
  const auto probe = dialog->GetComponent<HookProbe>();
  probe->Bell.Invoke();
  EXPECT_TRUE(probe->Other->Owner() == dialog->Find("Title"));
  EXPECT_EQ(probe->Other->Label, "Hello");
  // There is no "start", because no frame has run since the copy was made.
  EXPECT_EQ(probe->Other->Hooks, "awake enable ring ");
  EXPECT_FALSE(dialog->Find("Close"));
  // The slot sends Ok into Body. The dialog reaches from (-200, -100) to (200, 100), and the
  // margins take 10 off the right and 30 off the top, so Ok's upper right corner is at (190, 70)
  // and its lower left at (150, 50).
  EXPECT_EQ(dialog->Find("Body/Ok")->GetRect()->WorldRect(), (Rect{150, 50, 40, 20}));
  dialog->GetRect()->SetSize({600, 200});
  EXPECT_EQ(dialog->Find("Ok")->GetRect()->WorldRect().X, 250);
}

TEST_F(SceneTest, AMistakeInATemplateNamesItsPlace) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({ "children": [{ "name": "A", "components": [{ "$type": "HookProbe", "Other": "@B" }] }] })",
       R"(Bad.json: Bad.A.HookProbe.Other: there is no node "B")"},
      {R"({ "colour": 1 })", R"(Bad.json: Bad has no member "colour")"},
      {R"({ "base": "Bad" })", R"(Bad.json: "Bad" is its own base)"},
  };
  for (const auto& [text, message] : cases) {
    AddAsset("Bad.json", text);
    // Every case uses the same address, so what was loaded under it is dropped before the new text
    // is read.
    Assets::UnloadAll();
    try {
      // A try block instead of EXPECT_THROW, because the wording of the message is what counts
      // here.
      Assets::Load("Bad");
      ADD_FAILURE() << text;
    } catch (const ContentError& error) {
      EXPECT_STREQ(error.what(), message);
    }
  }
  // The first case fails after its nodes are described; no half-built object may stay alive.
  EXPECT_EQ(LiveObjects()["SceneObject"], 0);
}

}  // namespace
}  // namespace Tidewell
