#include "base/text/format.h"
#include "engine/assets/assets.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/world/sprite_renderer.h"
#include "game/commerce/shop/placing/shop_confirm_place_popup.h"
#include "game/core/messages/input_messages.h"
#include "game/core/scene/renderer_controller.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/expeditions/expedition_messages.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/drag/drag_interceptor.h"
#include "game/location/input/drag/drag_selection.h"
#include "game/location/input/drag/simple_drag_controller.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/placement/move_location_item_controller.h"
#include "game/location_items/placement/place_commands.h"
#include "game/location_items/placement/place_location_item_controller.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/location_items/provider/town_creation_limits.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/profile/items/location_item_model.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A mover that has lost its behaviour fails every move once its popup is up.
constexpr char BrokenMover[] = R"({ "base": "Placement/Arrows" })";

class PlacementTest : public ItemsTest {
protected:
  // The ways of placing are tried on open grass: without `lanes`, the first farm's lanes, which cross that patch, are
  // left out.
  explicit PlacementTest(const char* mover = nullptr, bool lanes = false) {
    if (mover) SetContent("location_items/placement/Placement/Mover.json", mover);
    if (!lanes)
      SetContent("location/town/Town/Lanes.json",
                 R"({ "expose": { "palette": ".Tilemap._palette", "order": ".TilemapRenderer._sortingOrder" },
        "components": [{ "$type": "TilemapRenderer" }, { "$type": "Tilemap", "_rows": [] }] })");
    SetLayout("");
    AddPlainItem("post");
    AddProduct("shed", R"("_visualSettings": { "_dimensions": [2, 2] })");
    AddProduct("statue", R"("_migration": { "_uniqueItem": true })");
    // A house with a boat moored beside it, drawn beyond the house's outline.
    SetContent("test/Views/moored.json", R"({ "name": "Moored", "components": [
      { "$type": "BoxCollider2D", "_offset": [0, 0.4], "_size": [2.4, 2] }],
      "children": [
        { "name": "House", "components": [{ "$type": "SpriteRenderer", "_sprite": "Art/Decorations/lantern", "_size": [3, 3] }] },
        { "name": "Boat", "position": [2.6, 0.6], "components": [
          { "$type": "SpriteRenderer", "_sprite": "Art/Decorations/lantern", "_size": [1.2, 1.2] }] }] })");
    StartGame();
  }

  void AddProduct(const std::string& uid, const std::string& members) {
    SetContent("test/LocationItems/" + uid + ".json", R"({ "$type": "LocationItemConfig", "_startStateId": "idle",
      "_stateConfigs": [{ "$type": "TriggeredExitStateConfig", "_stateId": "idle", "_viewReference": "Views/lantern" }],
      "_traits": [{ "$type": "ShopProductTrait", "_icon": "emoji:🏮", "_preview": "Views/lantern" }], )" +
                                                          members + " }");
  }

  static Ref<BaseLocationItemConfig> Config(const std::string& uid) {
    return Assets::Load<BaseLocationItemConfig>("LocationItems/" + uid);
  }

  // A cell, as a target for the player.
  static std::string At(Vector2Int cell) {
    const Vector3 point = CameraUtility::WorldCamera()->WorldToScreenPoint(Placement::Grid()->GetWorldPosition(cell));
    return Format("{},{}", RoundToInt(point.X), 720 - RoundToInt(point.Y));
  }

  static void Lift(Vector2Int from, Vector2Int to) {
    Player::Hold(At(from), 1s, Player::Release::No);
    Player::Drag({At(to)});
  }

  static bool IsMoving() { return Session::Provider::Get<IInteractionProvider>()->IsDragNow(); }

  // Drags a shed out of the interface, as the shop does, and answers what must be told to let go.
  Ref<DragInterceptor> DragOut(Vector2Int cell) {
    const auto dragged = SceneObject::Create("Dragged")->AddComponent<DragInterceptor>();
    dragged->LocationItemConfig = Config("shed");
    dragged->Preview = Assets::Load<SceneObject>("Views/lantern");
    const auto screenPoint = [](Vector2Int at) {
      return CameraUtility::WorldCamera()->WorldToScreenPoint(Placement::Grid()->GetWorldPosition(at)).XY();
    };
    dragged->OnBeginDrag({.Position = screenPoint({22, 22})});
    dragged->OnDrag({.Position = screenPoint(cell), .Delta = screenPoint(cell) - screenPoint({22, 22})});
    Step(2);
    return dragged;
  }
};

TEST_F(PlacementTest, AMoveIsKeptOnlyWhenItIsConfirmedOnFreeGround) {
  const auto shed = CreateItem("shed", {24, 24});
  CreateItem("post", {27, 24});
  Lift({24, 24}, {26, 24});
  Player::Tap("Yes");
  Player::Expect("\"This spot is taken\"");
  Player::Tap("No");
  RunFor(1s);
  EXPECT_FALSE(IsMoving());
  EXPECT_TRUE(IsTaken({25, 25}) && !IsTaken({26, 24}));

  // Onto one of its own cells, by a second drag of the mover.
  Lift({24, 24}, {21, 24});
  Player::Drag({At({21, 24}), At({23, 23})});
  ASSERT_FALSE(Scene::FindAll<ShopConfirmPlacePopup>().empty());
  int ends = 0;
  const Subscription counting = Message::Shop::FriendlyMoveEnd::Subscribe([&](auto...) { ++ends; });
  Player::Tap("Yes");
  RunUntil([] { return !IsMoving(); });
  EXPECT_TRUE(Scene::FindAll<ShopConfirmPlacePopup>(Inactive::Include).empty())
      << "the move ends once its popup has gone";
  EXPECT_EQ(ends, 1);
  RunFor(1s);
  EXPECT_TRUE(IsTaken({23, 23}) && IsTaken({24, 24}) && !IsTaken({25, 25}));
  Player::Expect("item:shed");
  SaveAndRestart();
  EXPECT_EQ(Item("shed")->Model()->AxialPosition(), (Vector2Int{23, 23}));
}

TEST_F(PlacementTest, AQuestCanWaitForTheMoveOfAnItem) {
  const auto moving =
      Cast<BaseCondition>(LoadStored(Json::Parse(R"({ "$type": "FriendlyDragCondition" })"), "probe", Assets::Links()));
  const auto holds = [&] { return Await(moving->Check(true)).Result; };
  CreateItem("shed", {24, 24});
  EXPECT_FALSE(holds());
  Lift({24, 24}, {26, 24});
  EXPECT_TRUE(holds());
  Player::Tap("No");
  RunUntil([] { return !IsMoving(); });
  EXPECT_FALSE(holds());
}

TEST_F(PlacementTest, ATapMovesTheMoverAndAReloadMidwayChangesNothing) {
  CreateItem("post", {24, 24});
  Lift({24, 24}, {25, 24});
  Player::Tap(At({21, 25}));
  Step(2);
  EXPECT_EQ(Placement::Grid()->GetAxialPosition(Scene::Find("Mover")->Position()), (Vector2Int{21, 25}));
  SavedState();
  ReloadGame();
  EXPECT_EQ(Item("post")->Model()->AxialPosition(), (Vector2Int{24, 24}));
  EXPECT_FALSE(Scene::Find("Mover"));
}

TEST_F(PlacementTest, AnItemThatGoesWhileItIsMovedLeavesNoTrace) {
  const auto post = CreateItem("post", {24, 24});
  Lift({24, 24}, {25, 24});
  Await(RemoveLocationItemCommand{Town(), {post}}.Execute());
  Player::Tap("Yes");
  RunFor(1s);
  EXPECT_FALSE(IsMoving() || IsTaken({24, 24}) || IsTaken({25, 24}));
  EXPECT_TRUE(Items()->TryGetLocationItems("post").empty());
}

TEST_F(PlacementTest, AFailedMoveGivesTheMapBack) {
  Message::Input::Drag::Begin::Publish(SceneObject::Create("Stranger"), 999u, false);
  RunFor(1s);
  EXPECT_GT(TakeErrors(), 0);
  EXPECT_FALSE(IsMoving());
  Player::ExpectNo("Yes");
}

class BrokenMoverTest : public PlacementTest {
protected:
  BrokenMoverTest() : PlacementTest(BrokenMover) {}
};

TEST_F(BrokenMoverTest, AMoveThatFailsWithItsPopupUpGivesTheMapAndTheItemBack) {
  CreateItem("post", {24, 24});
  Lift({24, 24}, {25, 24});
  RunFor(1s);
  EXPECT_GT(TakeErrors(), 0);
  EXPECT_FALSE(IsMoving());
  Player::ExpectNo("Yes");
  Player::Expect("item:post");
  EXPECT_TRUE(IsTaken({24, 24}));
  EXPECT_FALSE(IsTaken({25, 24}));
}

TEST_F(PlacementTest, ADragFromTheInterfaceIsDroppedOnlyWhereItFits) {
  CreateItem("post", {25, 25});
  Message::LocationItem::ShowPrompt::Publish("shed", Vector2Int{20, 20});
  const auto refused = DragOut({24, 24});
  int redCells = 0;
  for (const auto& overlay : Scene::Find("Selection/Cells")->GetComponentsInChildren<SpriteRenderer>())
    redCells += overlay->GetColor().R > overlay->GetColor().G;
  EXPECT_EQ(redCells, 1);
  ASSERT_EQ(Scene::Find("LocationItemsPrompts")->Children().size(), 1u);
  // The lesson's ghost stands half seen on its own cell, wherever the finger is.
  const auto prompt = Scene::Find("LocationItemsPrompts")->Children().front();
  EXPECT_EQ(prompt->Position().XY(), Placement::Grid()->GetWorldPosition(Vector2Int{20, 20}).XY());
  EXPECT_EQ(prompt->GetComponent<IRendererController>()->VisibleAlpha(), 0.5f);
  refused->OnEndDrag({});
  Player::Expect("\"Not enough room here\"");
  EXPECT_TRUE(Scene::Find("LocationItemsPrompts")->Children().empty());
  EXPECT_TRUE(Items()->TryGetLocationItems("shed").empty());

  DragOut({22, 24})->OnEndDrag({});
  RunFor(1s);
  EXPECT_EQ(Item("shed")->Model()->AxialPosition(), (Vector2Int{22, 24}));
  EXPECT_FALSE(Scene::Find("Selection")->IsActiveSelf());
}

class LanePlacementTest : public PlacementTest {
protected:
  LanePlacementTest() : PlacementTest(nullptr, true) {}
};

// A lane is walked on: a footprint whose edge lies on one is refused, and the cells on the lane show red.
TEST_F(LanePlacementTest, AFootprintWhoseEdgeLiesOnALaneIsRefusedAndRedThere) {
  const auto grid = Placement::Grid();
  const auto onLane = [&](Vector2Int cell) { return grid->HasCellMask(cell, TownLocationCellMask::Blocked); };
  std::optional<Vector2Int> origin;
  for (int x = 0; x < 48 && !origin; ++x)
    for (int y = 0; y < 48 && !origin; ++y) {
      const Vector2Int cell{x, y};
      if (Placement::Fits(grid, cell, {1, 2}) && onLane(cell + Vector2Int{1, 0}) && onLane(cell + Vector2Int{1, 1}))
        origin = cell;
    }
  ASSERT_TRUE(origin) << "no lane beside free grass";
  EXPECT_TRUE(grid->HasCellMasks(*origin, {2, 2}, TownLocationCellMask::Grass).All);
  EXPECT_FALSE(Placement::Fits(grid, *origin, {2, 2}));

  Message::LocationItem::ShowPrompt::Publish("shed", Vector2Int{20, 20});
  const auto refused = DragOut(*origin);
  int redCells = 0;
  for (const auto& overlay : Scene::Find("Selection/Cells")->GetComponentsInChildren<SpriteRenderer>())
    redCells += overlay->GetColor().R > overlay->GetColor().G;
  EXPECT_EQ(redCells, 2);
  refused->OnEndDrag({});
  RunFor(1s);
  EXPECT_TRUE(Items()->TryGetLocationItems("shed").empty());
}

TEST_F(PlacementTest, AMoveControllerAnswersWhetherTheItemFitsWhereTheFingerLifts) {
  CreateItem("post", {25, 25});
  for (const auto& [cell, fits] : {std::pair{Vector2Int{22, 24}, true}, {{24, 24}, false}}) {
    std::string said;
    const Subscription prepared =
        Message::LocationItem::Placing::Prepare::Subscribe([&](auto&&...) { said += "prepare "; });
    const Subscription ended =
        Message::LocationItem::Placing::End::Subscribe([&](const Message::LocationItem::Placing::End& end) {
          said += end.CreateEffect ? "end" : "end without effect";
        });
    const auto controller = New<MoveLocationItemController>(MoveLocationItemControllerModel{Config("shed"), {}});
    const Task<bool> move = controller->StartDrag();
    RunFor(200ms);
    EXPECT_EQ(said, "prepare ");
    Player::Drag({At({22, 22}), At(cell)});
    EXPECT_EQ(Await(move), fits);
    EXPECT_EQ(controller->AxialPosition(), cell);
    // The end is told with its effect also when the item is refused.
    EXPECT_EQ(said, "prepare end");
    if (!fits) Player::Expect("\"Not enough room here\"");
  }
}

TEST_F(PlacementTest, AConsumableIsNotPlacedWithoutTilesOrAfterACancel) {
  for (const char* answer : {"Yes", "No"}) {
    const auto controller = New<PlaceLocationItemController>(Config("shed"), std::vector<std::string>{});
    const Task<bool> placing = controller->Place(nullptr, nullptr, "test");
    RunFor(500ms);
    for (const Vector2Int cell : {Vector2Int{23, 22}, {22, 24}}) {
      Player::Drag({At({22, 22}), At(cell)});
      EXPECT_EQ(controller->AxialPosition(), cell);
    }
    Player::Tap(answer);
    EXPECT_FALSE(Await(placing));
    controller->TryDispose();
    RunFor(1s);
  }
}

// Only the explosion of what this placing itself has put down uses up its consumable.
TEST_F(PlacementTest, AnotherItemsExplosionSpendsNothingOfACancelledPlacing) {
  const auto coin = Await(LoadConsumableConfigCommand<ItemConsumableConfig>("coin").Execute());
  const int coins = Count("coin");
  const auto controller = New<PlaceLocationItemController>(Config("shed"), std::vector<std::string>{});
  const Task<bool> placing = controller->Place(nullptr, coin, "test");
  RunFor(500ms);
  using Message::Expedition::Explosion::End;
  End::Publish(nullptr, Vector2Int{22, 22}, 1u);
  End::Publish(New<LocationItemModel>(7), Vector2Int{22, 22}, 1u);
  Player::Tap("No");
  EXPECT_FALSE(Await(placing));
  controller->TryDispose();
  End::Publish(New<LocationItemModel>(7), Vector2Int{22, 22}, 1u);
  RunFor(1s);
  EXPECT_EQ(Count("coin"), coins);
}

TEST_F(PlacementTest, TheSearchTriesItsRingsInOrder) {
  const Vector2Int start{24, 24};
  for (const Vector2Int offset : {Vector2Int{0, 0},
                                  {0, 1},
                                  {0, -1},
                                  {1, 0},
                                  {-1, 0},
                                  {0, 2},
                                  {0, -2},
                                  {1, 2},
                                  {1, -2},
                                  {-1, -2},
                                  {-1, 2},
                                  {1, 1},
                                  {1, -1},
                                  {-1, -1},
                                  {-1, 1},
                                  {2, 1}}) {
    EXPECT_EQ(Await(FindOptimalLocationPositionCommand{start, {1, 1}, 50}.Execute()), start + offset);
    Placement::Grid()->AddCellMask(start + offset, TownLocationCellMask::LocationItem);
  }
  EXPECT_EQ(Await(FindOptimalLocationPositionCommand{start, {1, 1}, 2}.Execute()), start);
}

// Asked to keep within a part of the map, as the part that the player sees, the search passes over the places whose
// footprint reaches out of it, and finds none where no footprint fits inside; the command then gives its start.
TEST_F(PlacementTest, ASearchWithinAPartOfTheMapKeepsTheWholeFootprintInIt) {
  const Ref<ILocationGrid> grid = Placement::Grid();
  const Vector2Int start{24, 24};
  const Vector2Int inside = start + Vector2Int{3, 0};
  const Rect part = Placement::FootprintRect(*grid, inside, {2, 2});
  const auto search = [&](Vector2Int dimensions, Rect within) {
    return FindOptimalLocationPositionCommand{
        .StartPosition = start, .Dimensions = dimensions, .MaximalRange = 50, .Within = within}
        .Find();
  };
  EXPECT_EQ(search({2, 2}, part), inside);
  const auto small = search({1, 1}, part);
  ASSERT_TRUE(small);
  const Rect footprint = Placement::FootprintRect(*grid, *small, {1, 1});
  EXPECT_TRUE(part.Intersection(footprint) == footprint);
  EXPECT_EQ(search({3, 3}, part), std::nullopt);
  EXPECT_EQ(
      Await(FindOptimalLocationPositionCommand{start, {3, 3}, 50, "", PlacingRoom::AroundIt, nullptr, part}.Execute()),
      start);
  Placement::Grid()->AddCellMask(inside, TownLocationCellMask::LocationItem);
  EXPECT_EQ(search({2, 2}, part), std::nullopt);
}

// The shop asks for room round a new item: it may touch items of its own kind, and no other.
TEST_F(PlacementTest, ASearchForRoomKeepsANewItemOffOthersButLetsItJoinItsKind) {
  const Vector2Int start{24, 24};
  const auto search = [&](std::string roomFor) {
    return Await(FindOptimalLocationPositionCommand{start, {2, 2}, 50, std::move(roomFor)}.Execute());
  };
  CreateItem("shed", {26, 24});
  EXPECT_EQ(search("shed"), start);

  CreateItem("post", {24, 26});
  EXPECT_EQ(search(""), start);
  const Vector2Int roomy = search("shed");
  const auto footprint = FootprintCells(roomy - Vector2Int{1, 1}, {4, 4});
  EXPECT_NE(roomy, start);
  EXPECT_EQ(std::ranges::count(footprint, Vector2Int{24, 26}), 0);
  EXPECT_TRUE(Placement::Fits(Placement::Grid(), roomy, {2, 2}));
}

// A post is drawn over the cells behind it, and a new item is not offered there either.
TEST_F(PlacementTest, ASearchForRoomKeepsANewItemOutFromBehindATallOne) {
  const Ref<ILocationGrid> grid = Placement::Grid();
  const Vector2Int post{24, 24};
  CreateItem("post", post);
  const Vector2Int behind = grid->GetAxialPosition(grid->GetWorldPosition(post) + Vector3{0, 0.8f, 0});
  const auto ringOf = [](Vector2Int start) { return FootprintCells(start - Vector2Int{1, 1}, {4, 4}); };
  Vector2Int start = behind;
  for (const Vector2Int corner : {Vector2Int{1, 1}, {-2, -2}, {1, -2}, {-2, 1}})
    if (std::ranges::count(ringOf(behind + corner), post) == 0) start = behind + corner;
  ASSERT_EQ(std::ranges::count(ringOf(start), post), 0);

  EXPECT_EQ(Await(FindOptimalLocationPositionCommand{start, {2, 2}, 50}.Execute()), start);
  EXPECT_NE(Await(FindOptimalLocationPositionCommand{start, {2, 2}, 50, "shed"}.Execute()), start);
}

// Nor is a new item offered in front of another, where its picture would rise over that one's front.
TEST_F(PlacementTest, ASearchForRoomKeepsANewItemFromHidingOneBehindIt) {
  const Vector2Int start{24, 24};
  // Straight behind the footprint's back corner (its first cell), past the ring of room round it.
  const Vector2Int behind = start - Vector2Int{2, 2};
  CreateItem("post", behind);
  ASSERT_EQ(std::ranges::count(FootprintCells(start - Vector2Int{1, 1}, {5, 5}), behind), 0);
  const auto search = [this](Vector2Int from, Vector2Int dimensions, std::string roomFor) {
    return Await(FindOptimalLocationPositionCommand{from, dimensions, 50, std::move(roomFor)}.Execute());
  };

  EXPECT_EQ(search(start, {3, 3}, ""), start);
  const Vector2Int roomy = search(start, {3, 3}, "shed");
  EXPECT_NE(roomy, start);
  EXPECT_TRUE(Placement::Fits(Placement::Grid(), roomy, {3, 3}));
  // Off to the side, the picture rises clear of the post; and what lies flat hides nothing.
  const Vector2Int aside = start + Vector2Int{4, -4};
  EXPECT_EQ(search(aside, {3, 3}, "shed"), aside);
  EXPECT_EQ(search(start, {2, 2}, "field"), start);
}

// A building's picture stands clear of the others' as it is drawn: a look with a boat moored beside the house, beyond
// its outline, is not offered where the boat would stand over a post out on its side, clear of the house's ring and
// of what rises behind it; the footprint and its ring alone would take that place.
TEST_F(PlacementTest, ASearchForRoomKeepsWhatABuildingDrawsBesideItOffTheOthersPictures) {
  const Ref<SceneObject> look = Assets::Load<SceneObject>("Views/moored");
  const Ref<ILocationGrid> grid = Placement::Grid();
  const Vector2Int start{24, 24};
  const Vector3 boat = grid->GetWorldPosition(start) + Vector3{2.6f, 0.3f, 0};
  const Vector2Int post = grid->GetAxialPosition(boat);
  ASSERT_EQ(std::ranges::count(FootprintCells(start - Vector2Int{1, 1}, {5, 5}), post), 0);
  CreateItem("post", post);
  const auto search = [&](Ref<SceneObject> drawn, Vector2Int dimensions = {3, 3}) {
    return Await(
        FindOptimalLocationPositionCommand{start, dimensions, 50, "shed", PlacingRoom::AroundIt, std::move(drawn)}
            .Execute());
  };

  EXPECT_EQ(search(nullptr), start);
  const Vector2Int clear = search(look);
  EXPECT_NE(clear, start);
  EXPECT_TRUE(Placement::Fits(grid, clear, {3, 3}));
  // The boat's place on the map stands clear of the post's picture there.
  EXPECT_GT(std::abs(grid->GetWorldPosition(clear).X + 2.6f - grid->GetWorldPosition(post).X) +
                std::abs(grid->GetWorldPosition(clear).Y + 0.6f - grid->GetWorldPosition(post).Y),
            0.5f);
  // What lies flat, as a field, joins the others whatever it draws.
  EXPECT_EQ(search(look, {2, 2}), start);
}

// Beside its kind the shop first asks only for ground in sight: a flat item may lie against one of another kind, as a
// field against the bales by its block, but never under another's picture; a building still keeps off other footprints.
TEST_F(PlacementTest, ASearchForGroundInSightLetsAFlatItemLieAgainstOthersButNotUnderThem) {
  const Ref<ILocationGrid> grid = Placement::Grid();
  const auto search = [this](Vector2Int from, Vector2Int dimensions, PlacingRoom room) {
    return Await(FindOptimalLocationPositionCommand{from, dimensions, 50, "shed", room}.Execute());
  };
  const Vector2Int post{24, 24};
  CreateItem("post", post);
  const Vector2Int beside = post + Vector2Int{0, -2};  // Its footprint's ring holds the post.
  EXPECT_NE(search(beside, {2, 2}, PlacingRoom::AroundIt), beside);
  EXPECT_EQ(search(beside, {2, 2}, PlacingRoom::InSight), beside);
  const Vector2Int building = beside - Vector2Int{1, 1};
  EXPECT_NE(search(building, {3, 3}, PlacingRoom::InSight), building);

  const Vector2Int behind = grid->GetAxialPosition(grid->GetWorldPosition(post) + Vector3{0, 0.8f, 0});
  ASSERT_TRUE(Placement::Fits(grid, behind, {1, 1}));
  EXPECT_NE(search(behind, {1, 1}, PlacingRoom::InSight), behind);
}

TEST_F(PlacementTest, AFailingActorGivesTheInputBack) {
  struct Actor final : IDragActor {
    Task<> Initialize() override { return {}; }
    Task<bool> Execute() override { return Job.GetTask(); }
    void Release() override { Calls += "release"; }
    void Prepare() override {}
    bool PreStartDrag(Vector3) override { return true; }
    bool StartDrag(Vector3, Vector3) override { return false; }
    void UpdateDrag(Vector3, Vector3) override {}
    void EndDrag(std::optional<Vector3>) override { Calls += "drop "; }

    TaskSource<bool> Job;
    std::string Calls;
  };
  const auto actor = New<Actor>();
  const Task<bool> run = New<SimpleDragController>(actor)->Execute();
  const auto cameraPosition = [] { return CameraUtility::WorldCamera()->Owner()->Position(); };
  const Vector3 before = cameraPosition();
  Player::Drag({"600,300", "700,300"});
  EXPECT_EQ(cameraPosition(), before);
  actor->Job.Fail("fizzled");
  EXPECT_THROW(Await(run), Error);
  EXPECT_EQ(actor->Calls, "drop release");
  Player::Drag({"600,300", "700,300"});
  EXPECT_NE(cameraPosition(), before);
}

TEST_F(PlacementTest, AUniqueItemThatWasRemovedIsShownWhenItIsCreatedAgain) {
  CreateItem("statue", {24, 24});
  Await(RemoveLocationItemCommand{Town(), {Item("statue")}}.Execute());
  CreateItem("statue", {26, 24});
  EXPECT_EQ(Items()->TryGetLocationItems("statue").size(), 1u);
  Player::Expect("item:statue");
}

TEST_F(PlacementTest, TheTownTurnsAwayCopiesOverTheLimitOnTakenCellsAndOfUniqueItems) {
  struct Shop final : IItemQuantityLimits {
    std::optional<int> GetQuantityLimit(const std::string& uid) const override {
      return uid == "shed" ? std::optional(Limit) : std::nullopt;
    }

    int Limit = 2;
  };
  const auto shop = New<Shop>();
  TownCreationLimits limits(shop);
  const auto admits = [&](const std::string& uid, Vector2Int cell) {
    return !limits.IsRequiredSkip(*Config(uid), cell);
  };
  EXPECT_TRUE(admits("shed", {0, 0}));
  EXPECT_FALSE(admits("shed", {-1, -1}));
  EXPECT_TRUE(admits("post", {1, 1}));
  EXPECT_TRUE(admits("shed", {-2, -2}));
  EXPECT_FALSE(admits("shed", {9, 9}));

  shop->Limit = 0;
  limits.Recount([](const std::string&) { return 0; });
  EXPECT_TRUE(admits("shed", {9, 9}));

  EXPECT_TRUE(admits("statue", {5, 5}));
  limits.Release("statue");
  EXPECT_FALSE(admits("statue", {6, 5}));
  limits.OnRemoved("statue");
  EXPECT_TRUE(admits("statue", {6, 5}));

  // The stone pier's cells take an item of the shop too; once the pier has left them, the item holds them alone.
  EXPECT_TRUE(admits("stone_pier", {30, 30}));
  EXPECT_TRUE(admits("shed", {30, 30}));
  limits.Release("stone_pier");
  EXPECT_FALSE(admits("shed", {30, 30}));
  limits.Release("shed");
  EXPECT_TRUE(admits("shed", {30, 30}));
}

}  // namespace

}  // namespace Tidewell
