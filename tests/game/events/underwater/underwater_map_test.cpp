#include <gtest/gtest.h>

#include "base/text/format.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/core/global/global.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/underwater/bombs/underwater_bomb.h"
#include "game/events/underwater/bombs/underwater_bomb_planting.h"
#include "game/events/underwater/character/submarine_character.h"
#include "game/events/underwater/character/submarine_character_view.h"
#include "game/events/underwater/character/underwater_character_module.h"
#include "game/events/underwater/clouds/underwater_clouds.h"
#include "game/events/underwater/explosions/underwater_items_explosion.h"
#include "game/events/underwater/items/underwater_destroyable_state.h"
#include "game/events/underwater/map/underwater_location_logic_provider.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/events/underwater/oxygen/spend_oxygen_command.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/expeditions/expedition_messages.h"
#include "game/expeditions/explosions/expedition_items_explosion.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/grid/cell_masks.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/clouds_messages.h"
#include "game/location/tiles/location_tiles_module.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/views/clickable_view.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "game/ui/popups/confirmations/armed_press.h"
#include "tests/support/items_test.h"
#include "tools/pack_builder/content_files.h"

namespace Tidewell {

// The town laid out as an underwater map of one-cell tiles, six wide and eight deep:
//   S r r . . .     S the start, r route, x rocks across row 2, fog from row 2 down
//   . r . . . .
//   x x x x x x     the route forks at (1, 2): right to (3, 2) and down (3, 5), or down to (1, 5)
//   . r . r . .
//   . r . r . .
//   . r . r . .
class TestUnderwaterLogic final : public UnderwaterLocationLogicProvider {
protected:
  Task<> OnRun() override {
    const auto tiles = Session::Service::Get<ILocationService>()->Location()->GetLocationGrid(LocationGridType::Tiles);
    for (int x = 0; x < 6; ++x)
      for (int y = 0; y < 8; ++y) {
        tiles->AddCellMask({x, y}, LocationCellMask::Map);
        if (y >= 2) tiles->AddCellMask({x, y}, LocationCellMask::Clouds);
      }
    tiles->AddCellMask({0, 0}, LocationCellMask::StartPos);
    for (const Vector2Int route :
         {Vector2Int{1, 0}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {1, 3}, {1, 4}, {1, 5}})
      tiles->AddCellMask(route, LocationCellMask::Route);
    co_await UnderwaterLocationLogicProvider::OnRun();
  }

  STORED(TestUnderwaterLogic, UnderwaterLocationLogicProvider);
};
REGISTER_STORED(TestUnderwaterLogic);

namespace {

class UnderwaterMapTest : public ItemsTest {
protected:
  UnderwaterMapTest() { RunsEvents = true; }

  // With `suitableRocks` the rocks are what bombs clear; a `rock` config in place of the plain one, and `firstData`
  // as the item data of the first rock.
  void StartMap(bool suitableRocks = false, std::string rock = {}, std::string firstData = {}) {
    const std::string path = "location/town/Process/Town.json";
    std::string process = ReadContentFolder("content").at(path);
    process = WithTownLogic(
        process, R"("$type": "TestUnderwaterLogic", "_cloudsConfigReference": "Features/IUnderwaterCloudsConfig")");
    SetContent(path, process);
    SetContent("location/town/Town/Map.json", R"({ "name": "Map",
      "components": [{ "$type": "UnderwaterLocation", "_bounds": [-10, -10, 20, 12], "_origin": [0, -4] }],
      "children": [
        { "name": "Grid", "components": [{ "$type": "Grid", "_cellLayout": "Rectangle", "_cellSize": [1, 1] },
                                         { "$type": "UnderwaterLocationGrid" }] },
        { "name": "Tiles", "components": [{ "$type": "Grid", "_cellLayout": "Rectangle", "_cellSize": [1, 1] },
                                          { "$type": "UnderwaterLocationGrid", "_locationGridType": "Tiles" }] } ] })");
    SetContent("location/town/Locations/town.json", R"({ "$type": "UnderwaterLocationConfig", "_locationType": "Town",
      "_questsChainUid": "main", "_underwaterConfig": "IUnderwaterConfig", "_maps": [{ "_uid": "town", "_locationPrefabReference": "Town/Map",
        "_initialConfigReference": "Town/InitialItems", "_characterConfigReference": "Submarine/Character" }] })");
    AddPlainItem("rock", {1, 1});
    if (suitableRocks)
      SetContent("test/LocationItems/rock.json", R"({
        "$type": "LocationItemConfig", "_startStateId": "idle", "_visualSettings": { "_dimensions": [1, 1] },
        "_stateConfigs": [{ "$type": "TriggeredExitStateConfig", "_stateId": "idle", "_viewReference": "Views/lantern",
                            "_logicFlags": ["SuitableForDynamite"] }] })");
    if (!rock.empty()) SetContent("test/LocationItems/rock.json", rock);
    std::string layout;
    for (int x = 0; x < 6; ++x)
      layout += (x ? "," : "") + std::string(R"({ "Uid": "rock", "ItemId": )") + std::to_string(900 + x) +
                R"(, "Column": )" + std::to_string(x) + R"(, "Row": 2, "State": "idle")" +
                (x == 0 && !firstData.empty() ? ", \"Data\": " + firstData : std::string()) + " }";
    SetLayout(layout);
    _depths.push_back(Message::Underwater::DivingDepthChanged::Subscribe(
        [this](const Message::Underwater::DivingDepthChanged& m) { Depths.emplace_back(m.Depth, m.Force); }));
    _depths.push_back(Message::Expedition::LocationItem::Select::Subscribe(
        [this](const Message::Expedition::LocationItem::Select& m) { Selected.push_back(m.ItemId); }));
    StartWithState("{}");
    RunUntil([] { return Logic() && !Logic()->RouteTiles().empty(); });
    RunFor(500ms);
  }

  static Ref<UnderwaterLocationLogicProvider> Logic() {
    return As<UnderwaterLocationLogicProvider>(LocationUtility::GetCurrentLocationLogic());
  }
  static Ref<UnderwaterLocationCloudsModule> Clouds() {
    return As<UnderwaterLocationCloudsModule>(Logic()->LocationCloudsModule());
  }
  static Ref<ILocationTile> TileAt(Vector2Int position) {
    return Logic()->LocationTilesModule()->GetTileByPosition(position);
  }

  std::vector<std::pair<int, bool>> Depths;
  std::vector<uint32_t> Selected;

private:
  std::vector<Subscription> _depths;
};

TEST_F(UnderwaterMapTest, WalksTheRouteFromTheStartAndMarksTheItemThatBlocksItBeforeTheFog) {
  StartMap();
  std::vector<Vector2Int> route;
  for (const auto& tile : Logic()->RouteTiles()) route.push_back(tile->Position());
  // At the fork right comes before down, and the arm not taken is never walked.
  EXPECT_EQ(route, (std::vector<Vector2Int>{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}));

  // The rocks hold the fog: the open water and the ring of rocks are clear. The depth is the deepest row looked at:
  // the row beyond the ring, or one more where a cloud that went reached down there.
  EXPECT_FALSE(TileAt({3, 2})->InClouds());
  EXPECT_TRUE(TileAt({3, 3})->InClouds());
  const int depth = Logic()->DivingDepth();
  EXPECT_TRUE(depth == 3 || depth == 4) << depth;
  ASSERT_FALSE(Depths.empty());
  EXPECT_EQ(Depths.back(), std::pair(depth, true));  // announced at once when the map is up

  // The rock before the first fogged route tile is marked, once.
  ASSERT_TRUE(Logic()->LastRouteLocationItem());
  EXPECT_EQ(Logic()->LastRouteLocationItem()->Model()->ItemId(), 903u);
  Logic()->UpdateRoute();
  EXPECT_EQ(Selected, std::vector<uint32_t>{903});

  // Pointers stay within five rows below the depth; the column never changes.
  EXPECT_EQ(Logic()->ClampPointerPosition({4, 3}), (Vector2Int{4, 3}));
  EXPECT_EQ(Logic()->ClampPointerPosition({4, 20}), (Vector2Int{4, depth + 5}));

  // Clearing it opens the way: nothing holds the fog below the rocks, so it lifts down to the bottom, the depth
  // follows, and nothing blocks the route now.
  Await(RemoveLocationItemCommand{Town(), {Items()->GetLocationItem(903)}}.Execute());
  RunFor(200ms);
  EXPECT_FALSE(TileAt({3, 5})->InClouds());
  EXPECT_EQ(Logic()->DivingDepth(), 7);
  EXPECT_EQ(Depths.back(), std::pair(7, false));
  EXPECT_FALSE(Logic()->LastRouteLocationItem());
}

TEST_F(UnderwaterMapTest, TheDebugCommandsUncoverEverythingAndCoverItAgain) {
  StartMap();
  Depths.clear();
  Message::Clouds::Uncover::Publish();
  EXPECT_EQ(Logic()->DivingDepth(), 7);  // the deepest row of the map; 1000 is never told
  for (const auto& [depth, force] : Depths) EXPECT_NE(depth, UnderwaterLocationLogicProvider::MAX_DIVING_DEPTH);
  Message::Clouds::Cover::Publish();
  EXPECT_EQ(Logic()->DivingDepth(), 2);  // the deepest row out of the fog
}

TEST_F(UnderwaterMapTest, EveryFoggedTileLiesUnderExactlyOneCloud) {
  StartMap();
  const auto clouds = Clouds();
  ASSERT_TRUE(clouds);
  for (const auto& tile : Logic()->LocationTilesModule()->LocationTiles()) {
    const auto cloud = clouds->CloudAt(tile->Position());
    EXPECT_EQ(cloud != nullptr, tile->InClouds()) << tile->Column() << "," << tile->Row();
    if (cloud) EXPECT_TRUE(cloud->Tiles().contains(tile));
  }
  // Each cloud covers the cells of its shape, and its view stands in the scene.
  for (const auto& cloud : clouds->Clouds()) {
    EXPECT_EQ(cloud->Tiles().size(), UnderwaterCloudCells(cloud->Type(), cloud->Center()).size());
    EXPECT_TRUE(cloud->View());
  }
}

TEST_F(UnderwaterMapTest, ClearingAnItemCostsItsResourceInOxygen) {
  StartMap();
  const auto oxygen = Global::Config::Consumable::GetOxygenConfig();
  Await(SetConsumablesCommand{.Consumables = {{oxygen, 10}}, .SourceActionName = "test"}.Execute());
  const auto rock = Items()->GetLocationItem(900);
  Await(UpdateLocationItemResourceCommand{rock, ToStoredResource(4)}.Execute());
  std::vector<int> spent;
  const auto heard = Message::BattlePass::Task::ResourcesChanged::Subscribe(
      [&](const Message::BattlePass::Task::ResourcesChanged& m) { spent.push_back(m.Consumables.at(0).Count); });
  Await(SpendOxygenCommand{.Item = rock}.Execute());
  EXPECT_EQ(ConsumableUtility::GetConsumableCount(oxygen->Uid()), 6);
  EXPECT_EQ(spent, std::vector<int>{-4});
}

// Buying for an item: enough oxygen answers at once; short, the bank comes back until the cost is covered, and closing
// it unbought ends the offer quietly.
TEST_F(UnderwaterMapTest, BuyingOxygenForAnItemOpensTheBankUntilItsCostIsCovered) {
  StartMap();
  const auto rock = Items()->GetLocationItem(900);
  Await(UpdateLocationItemResourceCommand{rock, ToStoredResource(30)}.Execute());
  // The town's screen has no oxygen counter, which the bank looks for.
  const auto bankOpens = [this] {
    Player::Wait(3s);
    TakeErrors("Not found anchor by consumableConfig: oxygen");
  };
  int outOfOxygen = 0;
  const auto heard = Message::Location::OutOfEnergy::Subscribe([&](const auto&) { ++outOfOxygen; });

  SetCount("oxygen", 30);
  const Task<bool> enough = TryBuyOxygenCommand{.Item = rock}.Execute();
  ASSERT_TRUE(enough.IsDone());
  EXPECT_TRUE(enough.Result());
  EXPECT_EQ(outOfOxygen, 0);

  // 4 held: one pack of 25 leaves it one short, so the bank opens again; the second pack covers it.
  SetCount("oxygen", 4);
  SetCount("diamond", 100);
  const Task<bool> bought = TryBuyOxygenCommand{.Item = rock}.Execute();
  for (int pack = 0; pack < 2; ++pack) {
    bankOpens();
    // A pack's diamond price takes two taps.
    Player::Tap("BankPopupModel/Packs/EnergyPack/Buy");
    Player::Tap("BankPopupModel/Packs/EnergyPack/Buy");
    Player::Wait(1s);
    Player::Back();
    Player::Wait(1s);
  }
  EXPECT_TRUE(Await(bought));
  EXPECT_EQ(outOfOxygen, 1);
  EXPECT_EQ(Count("oxygen"), 54);
  EXPECT_EQ(Count("diamond"), 80);

  // Closed without buying: no oxygen, and no warning.
  SetCount("oxygen", 0);
  const Task<bool> closed = TryBuyOxygenCommand{.Item = rock}.Execute();
  bankOpens();
  Player::Tap("BankPopupModel/Close");
  EXPECT_FALSE(Await(closed));
  EXPECT_EQ(outOfOxygen, 2);
  EXPECT_FALSE(WasLogged("[TryBuyOxygenCommand]"));
  TakeErrors("Not found anchor by consumableConfig: oxygen");
}

TEST_F(UnderwaterMapTest, TheSubmarineSailsToOpenWaterAndWorksBesideAnItem) {
  StartMap();
  const auto module = As<UnderwaterCharacterModule>(Logic()->CharacterModule());
  ASSERT_TRUE(module);
  const auto submarine = As<SubmarineCharacter>(module->Submarine());
  ASSERT_TRUE(submarine && submarine->View());
  // Nothing stored yet: it starts in the middle of the start tile.
  EXPECT_EQ(module->Position(), (Vector2Int{0, 0}));
  EXPECT_FALSE(module->StartTask({2, 2}, false));  // a rock's cell is no water to sail to
  ASSERT_TRUE(module->StartTask({4, 1}, false));
  RunUntil([&] { return module->Position() == Vector2Int{4, 1}; });

  // Beside the rock below it, from its free side above; a second request for the same rock is refused.
  Task<bool> work;
  ASSERT_TRUE(module->StartTask(904, work));
  Task<bool> again;
  EXPECT_FALSE(module->StartTask(904, again));
  EXPECT_TRUE(again.IsDone() && !again.Result());
  EXPECT_FALSE(module->StartTask({5, 1}, false));  // no plain move while a job waits
  RunUntil([&] { return work.IsDone(); });
  EXPECT_TRUE(work.Result());
  EXPECT_EQ(module->Position(), (Vector2Int{4, 1}));
}

// Where the camera shows the submarine now, in screen pixels.
Rect SubmarineOnScreen(const SubmarineCharacter& submarine) {
  const auto camera = CameraUtility::WorldCamera();
  const Rect world = submarine.WorldRect().value();
  const Vector2 low = camera->WorldToScreenPoint({world.Min().X, world.Min().Y, 0}).XY();
  const Vector2 high = camera->WorldToScreenPoint({world.Max().X, world.Max().Y, 0}).XY();
  return Rect::FromMinMax(low, high);
}

// Whole on the screen and under none of its buttons and counters.
bool Clear(const Rect& onScreen) {
  const Rect screen = CameraUtility::WorldCamera()->PixelRect();
  return onScreen.X >= screen.X && onScreen.Y >= screen.Y && onScreen.Max().X <= screen.Max().X &&
         onScreen.Max().Y <= screen.Max().Y && InterfaceEdge::CoveredArea(onScreen, PassingEdges::Ignored) == 0;
}

// The camera follows the murk down three quarters of the way to its deepest row, but no farther than leaves the
// submarine in sight, clear of the counters along the top.
TEST_F(UnderwaterMapTest, TheCameraFollowsTheMurkDownAsFarAsTheSubmarineStaysClearOfTheInterface) {
  StartMap();
  const auto submarine = As<SubmarineCharacter>(As<UnderwaterCharacterModule>(Logic()->CharacterModule())->Submarine());
  const auto adjust = As<UnderwaterCameraAdjustModule>(Logic()->CameraAdjustModule());
  ASSERT_TRUE(submarine && adjust);
  Message::Camera::Zoom::Update::Publish(4.0f);
  RunFor(2s);
  submarine->MoveTo({1, 1});
  Message::Camera::Position::UpdateImmediate::Publish(submarine->View()->Owner()->Position());
  RunFor(500ms);
  ASSERT_TRUE(Clear(SubmarineOnScreen(*submarine)));
  const auto camera = CameraUtility::WorldCamera()->Owner();
  const auto rowY = [](int row) {
    return LocationUtility::Service()->Location()->DefaultGrid()->GetWorldPosition(Vector2Int{0, row}).Y;
  };
  std::vector<Vector3> targets;
  const auto listening = Message::Camera::Position::FocusToPosition::Subscribe(
      [&](const Message::Camera::Position::FocusToPosition& m) { targets.push_back(m.WorldPosition); });

  // Two rows below the submarine: the whole pull, as it stays in sight anyway.
  const Vector3 before = camera->Position();
  adjust->OnCloudsUncovered({TileAt({1, 3})});
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_NEAR(targets[0].Y, before.Y + (rowY(3) - before.Y) * 0.75f, 0.001);
  EXPECT_EQ(targets[0].X, before.X);
  RunFor(2s);
  EXPECT_TRUE(Clear(SubmarineOnScreen(*submarine)));

  // The deepest row: a shorter pull, which still goes down, and leaves the submarine clear of the interface.
  const Vector3 shallow = camera->Position();
  adjust->OnCloudsUncovered({TileAt({1, 7})});
  ASSERT_EQ(targets.size(), 2u);
  const float whole = shallow.Y + (rowY(7) - shallow.Y) * 0.75f;
  EXPECT_GT(std::abs(targets[1].Y - shallow.Y), 0.1f);
  EXPECT_LT(std::abs(targets[1].Y - shallow.Y), std::abs(whole - shallow.Y) - 0.1f);
  RunFor(2s);
  EXPECT_TRUE(Clear(SubmarineOnScreen(*submarine)));
}

TEST(SubmarineDirection, FacesSidewaysOnARowAndUpOrDownOtherwise) {
  using D = SubmarineDirection;
  struct Case {
    Vector2Int From, To;
    bool HorizontalOnly;
    D Current, Expected;
  } cases[] = {
      {{0, 0}, {3, 0}, false, D::Left, D::Right}, {{3, 0}, {0, 0}, false, D::Right, D::Left},
      {{0, 0}, {0, 2}, false, D::Left, D::Down},  {{0, 2}, {0, 0}, false, D::Left, D::Up},
      {{0, 0}, {2, 2}, false, D::Left, D::Down},                                               // both differ: vertical
      {{0, 0}, {2, 2}, true, D::Left, D::Right},  {{0, 0}, {0, 2}, true, D::Right, D::Right},  // keeps its facing
  };
  for (const auto& [from, to, horizontal, current, expected] : cases)
    EXPECT_EQ(SubmarineCharacter::CalculateDirection(from, to, horizontal, current), expected)
        << from.X << "," << from.Y << " -> " << to.X << "," << to.Y;
}

TEST_F(UnderwaterMapTest, LongWaysOnScreenAreCutShortAndWaysFromOffScreenFadeIn) {
  StartMap();
  const auto submarine = As<SubmarineCharacter>(As<UnderwaterCharacterModule>(Logic()->CharacterModule())->Submarine());
  ASSERT_TRUE(submarine);
  const auto visible = submarine->VisibleTest();
  ASSERT_TRUE(visible);
  const auto path = [](std::vector<Vector2Int> cells) { return std::optional<std::vector<Vector2Int>>(cells); };
  // The own cell is dropped; six left after it are cut to both ends, five sail plainly.
  EXPECT_EQ(submarine->ProcessPath(path({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 1}})),
            (SubmarinePath{SubmarineTeleport::Both, {{1, 0}, {2, 0}, {5, 0}, {5, 1}}}));
  EXPECT_EQ(submarine->ProcessPath(path({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}})),
            (SubmarinePath{SubmarineTeleport::None, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}}));
  EXPECT_EQ(submarine->ProcessPath(path({{0, 0}, {1, 0}})), (SubmarinePath{SubmarineTeleport::None, {{1, 0}}}));
  EXPECT_EQ(submarine->ProcessPath(std::nullopt), SubmarinePath{});
  // Far off screen the way starts where it comes into view, or the submarine appears at its end.
  const Vector2Int far{0, -60};
  ASSERT_FALSE(visible(Logic()->GetWorldPosition(far)));
  EXPECT_EQ(submarine->ProcessPath(path({far, {0, -59}, {0, 1}, {1, 1}})),
            (SubmarinePath{SubmarineTeleport::EndOnly, {{0, 1}, {1, 1}}}));
  EXPECT_EQ(submarine->ProcessPath(path({far, {0, -59}, {0, -58}})),
            (SubmarinePath{SubmarineTeleport::EndOnly, {{0, -58}}}));
}

// The rocks of row 2 stand at distances 0, 1, 2, ... from the blast at (0, 2).
class UnderwaterExplosionTest : public UnderwaterMapTest {
protected:
  void StartWithResources(std::vector<uint32_t> resources) {
    StartMap(true);
    for (size_t i = 0; i < resources.size(); ++i)
      Await(UpdateLocationItemResourceCommand{Rock(i), ToStoredResource(resources[i])}.Execute());
  }
  static Ref<ILocationItem> Rock(size_t index) {
    return Items()->TryGetLocationItem(900 + static_cast<uint32_t>(index));
  }
  static Ref<UnderwaterItemsExplosionModule> Explosions() {
    return As<UnderwaterItemsExplosionModule>(Logic()->LocationItemsExplosionModule());
  }
  static std::vector<uint32_t> Ids(const std::vector<Ref<ILocationItem>>& items) {
    std::vector<uint32_t> ids;
    for (const auto& item : items) ids.push_back(item->Model()->ItemId());
    return ids;
  }
};

TEST_F(UnderwaterExplosionTest, ABlastClearsTheNearestItemsAndWearsDownTheFirstItCannotClear) {
  struct Case {
    uint32_t Damage;
    std::vector<uint32_t> Resources;
    std::vector<uint32_t> Removed;
    std::optional<std::pair<uint32_t, uint32_t>> Changed;
  } cases[] = {
      {10, {4, 3, 8}, {900, 901}, std::pair(902u, 5u)},  // what is left of 8 after 3 more
      {7, {4, 3, 1}, {900, 901}, std::nullopt},          // stops at exactly nothing left
      {2, {5}, {}, std::pair(900u, 3u)},
      {3, {0, 3, 1}, {900, 901}, std::nullopt},  // nothing to clear costs nothing
  };
  StartMap(true);
  for (const auto& [damage, resources, removed, changed] : cases) {
    for (size_t i = 0; i < resources.size(); ++i)
      Await(UpdateLocationItemResourceCommand{Rock(i), ToStoredResource(resources[i])}.Execute());
    const auto record = New<LocationExplodingItems>();
    Explosions()->CollectItemsForExplosion({0, 2}, damage, record);
    EXPECT_EQ(Ids(record->ItemsToRemove()), removed) << damage;
    ASSERT_EQ(record->ItemToChangeResource.has_value(), changed.has_value()) << damage;
    if (changed) {
      EXPECT_EQ(record->ItemToChangeResource->Item->Model()->ItemId(), changed->first);
      EXPECT_EQ(record->ItemToChangeResource->Resource, changed->second);
    }
  }
  // Collecting changed nothing.
  for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(Rock(i)) << i;
}

TEST_F(UnderwaterExplosionTest, TheBlastRemovesWithDropsAndStoresWhatIsLeft) {
  StartWithResources({4, 3, 8});
  const auto record = New<LocationExplodingItems>();
  Explosions()->Explode({0, 2}, 10, record, nullptr);
  EXPECT_EQ(Ids(record->ItemsToRemove()), (std::vector<uint32_t>{900, 901}));  // filled as the call returns
  RunUntil([] { return !Explosions()->IsExploding(); });
  EXPECT_FALSE(Rock(0));
  EXPECT_FALSE(Rock(1));
  ASSERT_TRUE(Rock(2));
  EXPECT_EQ(GetResource(*Rock(2)->Model()), 5u);
}

// Blasts asked for while the first one removes its items.
TEST_F(UnderwaterExplosionTest, BlastsRunOneAtATimeAndTheWaitingOnesCollectWhenTheirTurnComes) {
  StartWithResources({4, 3, 8, 2, 5, 5});
  const auto second = New<LocationExplodingItems>();
  bool asked = false;
  size_t pooledWhileWaiting = 99;
  const auto during = Message::LocationItem::Remove::Subscribe([&](const Message::LocationItem::Remove&) {
    if (std::exchange(asked, true)) return;
    Explosions()->Explode({0, 2}, 10, second, nullptr);
    // The pooled blast waits behind both, holding its record: nothing goes back to the pool meanwhile.
    Explosions()->Explode({0, 2}, 1, nullptr);
    EXPECT_TRUE(Explosions()->IsExploding());
    EXPECT_TRUE(second->IsEmpty());
    pooledWhileWaiting = Explosions()->PooledRecords();
  });
  Explosions()->Explode({0, 2}, 7, New<LocationExplodingItems>(), nullptr);
  RunUntil([] { return !Explosions()->IsExploding() && !Rock(3); });
  ASSERT_TRUE(asked);
  EXPECT_EQ(pooledWhileWaiting, 0u);
  // The first took 900 and 901, the second 902 and 903 afresh, and the pooled one wore 904 down to 4.
  EXPECT_EQ(Ids(second->ItemsToRemove()), (std::vector<uint32_t>{902, 903}));
  EXPECT_FALSE(second->ItemToChangeResource);
  EXPECT_EQ(GetResource(*Rock(4)->Model()), 4u);
  // The pooled record was filled after its wait, so it is not used again; one that found nothing is.
  EXPECT_EQ(Explosions()->PooledRecords(), 0u);
  Explosions()->Explode({0, 2}, 100, nullptr);
  RunUntil([] { return !Rock(5); });
  Explosions()->Explode({0, 2}, 5, nullptr);
  RunFor(100ms);
  EXPECT_EQ(Explosions()->PooledRecords(), 1u);
}

TEST_F(UnderwaterExplosionTest, AReleaseEndsTheBlastsThatWaitForTheirTurn) {
  StartWithResources({4, 3, 8});
  const auto waiting = New<LocationExplodingItems>();
  bool asked = false;
  const auto during = Message::LocationItem::Remove::Subscribe([&](const Message::LocationItem::Remove&) {
    if (std::exchange(asked, true)) return;
    Explosions()->Explode({0, 2}, 8, waiting, nullptr);
    Explosions()->Release();
  });
  Explosions()->Explode({0, 2}, 7, New<LocationExplodingItems>(), nullptr);
  RunFor(500ms);
  ASSERT_TRUE(asked);
  EXPECT_TRUE(waiting->IsEmpty());
  EXPECT_TRUE(Rock(2));
}

// Rocks that the submarine clears for four oxygen, each bringing up two pearls.
class UnderwaterDestroyableTest : public UnderwaterMapTest {
protected:
  void Start(std::string firstData = {}) {
    StartMap(false, R"({ "$type": "LocationItemConfig", "_locationItemKind": "obstacle", "_startStateId": "idle",
      "_visualSettings": { "_dimensions": [1, 1] },
      "_stateConfigs": [{ "$type": "UnderwaterDestroyableStateConfig", "_stateId": "idle",
        "_viewReference": "Underwater/Views/Seaweed",
        "_consumableInfo": { "ItemConsumableConfig": "Consumables/oxygen", "Count": 4 },
        "_attachmentContainer": { "_attachments": [
          { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/i_underwater_pearl", "_count": 2 }] }
      }] })",
             std::move(firstData));
    Await(SetConsumablesCommand{.Consumables = {{Global::Config::Consumable::GetOxygenConfig(), 20}},
                                .SourceActionName = "test"}
              .Execute());
  }
  static Ref<UnderwaterDestroyableState> Obstacle(uint32_t id) {
    const auto item = Items()->TryGetLocationItem(id);
    return item ? As<UnderwaterDestroyableState>(item->ActiveState()) : nullptr;
  }
  static int Count(const std::string& uid) { return ConsumableUtility::GetConsumableCount(uid); }
};

TEST_F(UnderwaterDestroyableTest, AFirstTapShowsTheCostAndASecondSendsTheSubmarineWhichPaysAndBringsUpThePearls) {
  Start();
  // The route's mark shows its cost by itself, and keeps it.
  ASSERT_TRUE(Obstacle(903));
  EXPECT_TRUE(Obstacle(903)->IsBubbleVisible());
  EXPECT_TRUE(Obstacle(903)->SelectionIsLocked());

  const auto rock = Obstacle(901);
  ASSERT_TRUE(rock);
  EXPECT_EQ(GetResource(*rock->Parent()->Model()), 4u);
  const auto view = As<ClickableView>(rock->View());
  ASSERT_TRUE(view);
  view->ClickEvent().Invoke();
  EXPECT_TRUE(rock->IsBubbleVisible());
  EXPECT_FALSE(Logic()->CharacterModule()->IsBusy());
  EXPECT_EQ(Count("oxygen"), 20);

  view->ClickEvent().Invoke();
  EXPECT_FALSE(rock->IsBubbleVisible());
  // Taps while the submarine is on its way pay nothing more.
  rock->Destroy();
  view->ClickEvent().Invoke();
  RunUntil([] { return !Items()->TryGetLocationItem(901); });
  EXPECT_EQ(Count("oxygen"), 16);
  EXPECT_EQ(Count("i_underwater_pearl"), 2);
  // The drop came once, whatever else asks for it.
  rock->DropConsumables();
  EXPECT_EQ(Count("i_underwater_pearl"), 2);
}

// The route's cost stands by itself: a tap on its rock arms it and the next one pays, also when the tap lands in the
// frame in which that cost comes up, before its bubble is made.
TEST_F(UnderwaterDestroyableTest, TheRoutesCostIsArmedByTheFirstTapEvenAsItComesUp) {
  Start();
  for (const uint32_t id : {903u, 902u}) {
    SCOPED_TRACE(id);
    const auto rock = Obstacle(id);
    ASSERT_TRUE(rock);
    if (id == 902u) Message::Expedition::LocationItem::Select::Publish(id);
    const auto view = As<ClickableView>(rock->View());
    view->ClickEvent().Invoke();
    RunFor(300ms);
    EXPECT_TRUE(ArmedPress::AnyArmed());
    EXPECT_FALSE(Logic()->CharacterModule()->IsBusy());
    view->ClickEvent().Invoke();
    RunFor(300ms);
    EXPECT_TRUE(Logic()->CharacterModule()->IsBusy());
    RunUntil([id] { return !Items()->TryGetLocationItem(id); });
  }
}

TEST_F(UnderwaterDestroyableTest, AnItemsOwnRewardsComeOnTopOfTheConfigs) {
  Start(R"([{ "$type": "DataGive", "_stateKey": "idle", "_items": [{ "_uid": "coin", "_count": 7 }] }])");
  const auto rock = Obstacle(900);
  ASSERT_TRUE(rock);
  const int coins = Count("coin");
  rock->Destroy();
  RunUntil([] { return !Items()->TryGetLocationItem(900); });
  EXPECT_EQ(Count("coin"), coins + 7);
  EXPECT_EQ(Count("i_underwater_pearl"), 2);
}

// A sea mine in the open water above the rocks: lit, its 30 points clear the rocks nearest to it, and it goes.
class UnderwaterBombTest : public UnderwaterExplosionTest {
protected:
  Ref<UnderwaterBombState> PlaceMine(const std::string& consumables) {
    SetContent("test/LocationItems/seamine.json", R"({ "$type": "LocationItemConfig", "_locationItemKind": "dynamite",
      "_startStateId": "idle", "_visualSettings": { "_dimensions": [1, 1] },
      "_stateConfigs": [{ "$type": "UnderwaterBombStateConfig", "_stateId": "idle", "_viewReference": "Underwater/Views/Bomb",
        "_bombConfigReference": "Underwater/Bomb",
        "_consumableInfo": { "ItemConsumableConfig": "Consumables/underwater_bomb", "Count": 1 } }] })");
    StartWithResources({4, 3, 8, 20, 5, 5});
    Await(AddConsumablesCommand{.Consumables = ToAmounts(consumables)}.Execute());
    const auto mine = CreateItem("seamine", {0, 1});
    RunFor(1s);
    return mine ? As<UnderwaterBombState>(mine->ActiveState()) : nullptr;
  }
  std::vector<ConsumableAmount> ToAmounts(const std::string& consumables) {
    std::vector<ConsumableAmount> amounts;
    for (const auto& [uid, count] : Json::Parse(consumables).Members())
      amounts.push_back(
          {Await(TryLoadConsumableConfigCommand<IConsumableConfig>(std::string(uid)).Execute()), count.As<int>()});
    return amounts;
  }
};

TEST_F(UnderwaterBombTest, ALitMineSpendsOneBombOnceClearsWhatItsDamageReachesAndGoes) {
  const auto mine = PlaceMine(R"({ "underwater_bomb": 2 })");
  ASSERT_TRUE(mine);
  mine->UpdateHighlight();
  Await(mine->OnBubbleClick());
  // A second tap while it goes off pays nothing and shows nothing.
  Await(mine->OnBubbleClick());
  mine->ShowBubble();
  EXPECT_FALSE(mine->IsBubbleVisible());
  RunFor(4s);
  EXPECT_EQ(Count("underwater_bomb"), 1);
  // 4 + 3 + 8 are cleared whole, and the 20 keeps what the last 15 points leave of it.
  EXPECT_FALSE(Rock(0));
  EXPECT_FALSE(Rock(1));
  EXPECT_FALSE(Rock(2));
  ASSERT_TRUE(Rock(3));
  EXPECT_EQ(GetResource(*Rock(3)->Model()), 5u);
  EXPECT_TRUE(Items()->TryGetLocationItems("seamine").empty());
}

// A bomb being planted is taken by a press on it, as a player picks it up to carry it; a press on the open water
// beside it leaves it where it rests.
TEST_F(UnderwaterBombTest, APlantedBombIsTakenOnlyByAPressOnIt) {
  PlaceMine(R"({ "underwater_bomb": 2 })");
  const Task<> planting = UnderwaterPlantBombCommand(AssetReference::FromAddress("Underwater/Bomb"), {}).Execute();
  Player::Expect("PlaceLocationItemPopupModel");
  RunFor(1s);
  const Ref<UnderwaterBombDragView> bomb = Scene::FindFirst<UnderwaterBombDragView>();
  ASSERT_TRUE(bomb);
  const auto target = [](Vector3 world, float dx, float dy) {
    const Vector3 screen = CameraUtility::WorldCamera()->WorldToScreenPoint(world);
    return Format("{},{}", RoundToInt(screen.X + dx), RoundToInt(static_cast<float>(Screen::Height()) - screen.Y + dy));
  };
  const Vector3 rest = bomb->Owner()->Position();
  Player::Drag({target(rest, 260, 0), target(rest, 200, 60)}, 300ms, Player::Release::No);
  EXPECT_LT(Distance(bomb->Owner()->Position().XY(), rest.XY()), 0.01f) << "a press beside the bomb carried it";
  Player::LetGo();
  RunFor(1s);

  Player::Drag({target(rest, 0, 0), target(rest, -120, 0)}, 300ms, Player::Release::No);
  EXPECT_GT(Distance(bomb->Owner()->Position().XY(), rest.XY()), 0.5f) << "a press on the bomb left it";
  Player::LetGo();
  RunFor(1s);
  Player::Tap("PlaceLocationItemPopupModel/No");
  Await(planting);
  EXPECT_EQ(Count("underwater_bomb"), 2);
}

// A free-bomb booster pays before the bombs held; without either, nothing goes off.
TEST_F(UnderwaterBombTest, AFreeBlastPaysFirstAndAMineWithoutPaymentStays) {
  const auto mine = PlaceMine(R"({ "booster_item_free_bomb": 1, "underwater_bomb": 1 })");
  ASSERT_TRUE(mine);
  Await(mine->OnBubbleClick());
  RunFor(4s);
  EXPECT_EQ(Count("booster_item_free_bomb"), 0);
  EXPECT_EQ(Count("underwater_bomb"), 1);
  EXPECT_FALSE(Rock(0));
  EXPECT_TRUE(Items()->TryGetLocationItems("seamine").empty());
}

TEST(UnderwaterDeadline, ClosesEntryTheDeadlinePeriodBeforeTheEnd) {
  const auto config = New<UnderwaterLocationConfig>();  // 36 hours by default
  const DateTime end = DateTime::UnixEpoch() + Days{30};
  struct Case {
    TimeSpan BeforeEnd;
    bool Achieved;
  } cases[] = {{Hours{37}, false}, {Hours{36}, true}, {Hours{1}, true}, {-Hours{1}, true}};
  for (const auto& [beforeEnd, achieved] : cases)
    EXPECT_EQ(UnderwaterLocationModule::IsDeadlineAchieved(*config, end, end - beforeEnd), achieved)
        << TotalSeconds(beforeEnd);
}

}  // namespace
}  // namespace Tidewell
