#include "engine/animation/animator.h"
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/core/services/base_service.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/try_close_location_map_command.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/narrative/achievements/achievement_messages.h"
#include "game/narrative/achievements/i_achievement_service.h"
#include "game/profile/items/i_location_item_model.h"
#include "tests/game/location/tiles/tiled_stubs.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"
#include "tools/pack_builder/pack_builder.h"

namespace Tidewell {

// Achievements whose one question the test answers.
class TestAchievements final : public BaseService, public IAchievementService {
public:
  std::vector<Ref<IAchievement>> Achievements() const override { return {}; }
  bool HasCompletedAchievement() const override { return HasCompleted; }
  Task<> AddProvider(Ref<IAchievementDataProvider>) override { return {}; }
  void RemoveProvider(const Ref<IAchievementDataProvider>&) override {}

  static inline bool HasCompleted = false;

private:
  Task<> OnRun() override { return {}; }

  STORED(TestAchievements, BaseService);
};
REGISTER_STORED(TestAchievements);

namespace {

class WorldDecorTest : public ItemsTest {
protected:
  void Start() {
    SetLayout("");
    StartWithState(R"({ "consumables": { "level": 5 }, "locations": { "town": { "state": "started" } } })");
  }

  // The launch list with another class in the place of one of its services.
  void ReplaceService(const std::string& type, const std::string& replacement) {
    const std::string path = "core/Process/Launch.json";
    std::string launch = ReadContentFolder("content").at(path);
    const std::string entry = R"("$type": ")" + type + '"';
    launch.replace(launch.find(entry), entry.size(), R"("$type": ")" + replacement + '"');
    SetContent(path, launch);
  }

  static std::string AnimatorState(const Ref<ILocationItem>& item) {
    return LiveViewOf(*item)->GameObject()->GetComponent<Animator>()->CurrentState().Name;
  }
};

// Entered with 2 and 10 seconds, the doves fly at about 2, 12 and 22 seconds, and no timer outlives the state.
TEST_F(WorldDecorTest, TheDovesFlyOnTheirRhythmAndATapOpensTheDailyQuestsOnce) {
  // The dovecote stands from level 8, when the eco park opens.
  StartWithState(R"({ "consumables": { "level": 8 }, "locations": { "town": { "state": "started" } } })");
  const auto dovecote = CreateItem("dovecote", {30, 30});
  std::vector<double> flights;
  double seconds = 0;
  std::string last = AnimatorState(dovecote);
  while (seconds < 25) {
    RunFor(100ms);
    seconds += 0.1;
    const std::string now = AnimatorState(dovecote);
    if (now == "fly" && last != "fly") flights.push_back(seconds);
    last = now;
  }
  ASSERT_EQ(flights.size(), 3u);
  for (size_t index = 0; index < 3; ++index) EXPECT_NEAR(flights[index], 2 + 10.0 * index, 0.25) << index;

  dovecote->ActiveState()->View()->ClickEvent().Invoke();
  dovecote->ActiveState()->View()->ClickEvent().Invoke();
  RunFor(1s);
  Player::Expect("DailyQuestsPopup/Body/ButtonRow/ToEcoPark");
  Await(RemoveLocationItemCommand{Town(), {dovecote}}.Execute());
  RunFor(30s);
}

// A cairn opens by itself: after its clip's time it pays what it kept, once, and moves on to its open state. One
// taken away before that time pays nothing.
TEST_F(WorldDecorTest, ACairnPaysOnceAfterItsClipAndNothingWhenItGoesBefore) {
  Start();
  const int coins = Count("coin");
  const auto cairn = CreateItem("cairn", {30, 30});
  RunFor(1s);
  EXPECT_EQ(Count("coin"), coins) << "the clip takes 1.2 s";
  RunFor(2s);
  EXPECT_EQ(Count("coin"), coins + 50);
  EXPECT_EQ(cairn->Model()->State(), "opened");
  RunFor(3s);
  EXPECT_EQ(Count("coin"), coins + 50);

  const auto early = CreateItem("cairn", {34, 34});
  RunFor(500ms);
  Await(RemoveLocationItemCommand{Town(), {early}}.Execute());
  RunFor(3s);
  EXPECT_EQ(Count("coin"), coins + 50);
}

TEST_F(WorldDecorTest, TheBusShowsItsCupWhileAStepWaitsAndATapOpensTheAchievements) {
  ReplaceService("AchievementService", "TestAchievements");
  Start();
  const auto bus = CreateItem("bus", {30, 30});
  RunFor(1s);
  Player::ExpectNo("CupBubble");
  // Each update starts its loop afresh, with nothing else left playing beside it.
  const auto skeleton = LiveViewOf(*bus)->GameObject()->GetComponentInChildren<SkeletonAnimation>();
  skeleton->State()->SetAnimation(1, "stand", true);
  TestAchievements::HasCompleted = true;
  Message::Other::Achievements::Updated::Publish();
  RunFor(1s);
  Player::Expect("CupBubble");
  EXPECT_EQ(skeleton->State()->GetCurrent(0)->Name(), "achiev");
  EXPECT_EQ(skeleton->State()->GetCurrent(1), nullptr);
  Player::Tap("CupBubble");
  RunFor(1s);
  Player::Expect("SettingsPopupModel");
  TestAchievements::HasCompleted = false;
  Message::Other::Achievements::Updated::Publish();
  RunFor(1s);
  Player::ExpectNo("CupBubble");
}

// In the town there is no island map to close: a tap asks nothing.
TEST_F(WorldDecorTest, TheLandingAsksNothingInTheTown) {
  Start();
  const auto sign = CreateItem("island_sign", {30, 30});
  RunFor(1s);
  Player::Expect("HarbourBubble");
  sign->ActiveState()->View()->ClickEvent().Invoke();
  Player::Tap("HarbourBubble");
  RunFor(1s);
  Player::ExpectNo("ConfirmDialogPopupModel");
  EXPECT_FALSE(Await(TryCloseLocationMapCommand{}.Execute()));
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {

// The town's logic, with tiles: each item covers the cells of its footprint.
class TestTiles final : public Testing::StubTilesModule {
public:
  bool TryGetTiles(const Ref<ILocationItem>& item, ILocationTile::Tiles& tiles) const override {
    if (!item || !item->Model()) return false;
    tiles.clear();
    for (const Vector2Int cell : FootprintCells(item->Model()->AxialPosition(), item->Dimensions())) {
      auto& tile = _byCell[cell];
      if (!tile) tile = New<LocationTile>(cell, 1, 1, false, false, false);
      tiles.push_back(tile);
    }
    return true;
  }

private:
  mutable OrderedMap<Vector2Int, Ref<ILocationTile>, CellHash> _byCell;
};

class TestTiledTownLogic final : public BaseLocationLogicProvider,
                                 public ITownLocationLogic,
                                 public Testing::StubTiledLogic {
public:
  Ref<ILocationTilesModule> LocationTilesModule() const override { return _tiles; }

private:
  Ref<ILocationTilesModule> _tiles = New<TestTiles>();

  STORED(TestTiledTownLogic, BaseLocationLogicProvider);
};
REGISTER_STORED(TestTiledTownLogic);

namespace {

class ClearableTest : public ItemsTest {};

TEST_F(ClearableTest, SeaweedWashesAwayWhenTheLastItemOnItGoes) {
  const std::string path = "location/town/Process/Town.json";
  std::string process = ReadContentFolder("content").at(path);
  process = WithTownLogic(process, R"("$type": "TestTiledTownLogic")");
  SetContent(path, process);
  SetLayout(R"({ "Uid": "seaweed", "ItemId": 895, "Column": 30, "Row": 30, "State": "covered" },
               { "Uid": "bush", "ItemId": 896, "Column": 30, "Row": 30, "State": "idle" },
               { "Uid": "stone", "ItemId": 897, "Column": 30, "Row": 30, "State": "idle" },
               { "Uid": "stump", "ItemId": 898, "Column": 34, "Row": 34, "State": "idle" })");
  StartWithState(R"({ "consumables": { "level": 5 }, "locations": { "town": { "state": "started" } } })");
  RunFor(1s);
  ASSERT_EQ(Items()->TryGetLocationItems("seaweed").size(), 1u);

  for (const uint32_t covering : {898u, 896u}) {
    Await(RemoveLocationItemCommand{Town(), {Items()->GetLocationItem(covering)}}.Execute());
    RunFor(1s);
    EXPECT_EQ(Items()->TryGetLocationItems("seaweed").size(), 1u) << covering;
  }
  Await(RemoveLocationItemCommand{Town(), {Items()->GetLocationItem(897)}}.Execute());
  RunFor(1s);
  EXPECT_TRUE(Items()->TryGetLocationItems("seaweed").empty());
}

// A neighbour lifted off the map parts from the fence at once and joins it again when let go; lifting an item of
// another kind beside it, or a fence two cells off, changes nothing.
TEST_F(WorldDecorTest, AFencePartsFromALiftedNeighbourUntilItIsLetGo) {
  Start();
  const auto fence = CreateItem("picket_fence", {30, 31});
  const auto neighbour = CreateItem("picket_fence", {30, 30});
  const auto far = CreateItem("picket_fence", {30, 28});
  const auto palm = CreateItem("palm", {29, 31});
  const auto right = [&] { return LiveViewOf(*fence)->GameObject()->Find("Right")->IsActiveSelf(); };
  const auto lift = [](const Ref<ILocationItem>& item) {
    Message::Input::Drag::Begin::Publish(LiveViewOf(*item)->GameObject(), item->ItemId(), false);
  };
  const auto letGo = [](const Ref<ILocationItem>& item) {
    Message::Input::Drag::End::Publish(LiveViewOf(*item)->GameObject(), item->ItemId(), false, nullptr);
  };
  ASSERT_TRUE(right());
  for (const auto& other : {far, palm}) {
    lift(other);
    EXPECT_TRUE(right());
    letGo(other);
  }
  lift(neighbour);
  EXPECT_FALSE(right());
  letGo(neighbour);
  EXPECT_TRUE(right());
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// One removal that names a far item before a near one still parts the fence from the near one.
TEST_F(WorldDecorTest, AFencePartsFromANeighbourRemovedAfterAFarItemInTheSameRemoval) {
  Start();
  const auto fence = CreateItem("picket_fence", {30, 31});
  const auto neighbour = CreateItem("picket_fence", {30, 30});
  const auto far = CreateItem("picket_fence", {36, 36});
  const auto right = [&] { return LiveViewOf(*fence)->GameObject()->Find("Right")->IsActiveSelf(); };
  EXPECT_TRUE(right());
  Await(RemoveLocationItemCommand{Town(), {far, neighbour}}.Execute());
  RunFor(500ms);
  EXPECT_FALSE(right());
}

// A fence hears the fences built next to it wherever it stands by then, and only those: one two cells off, or an
// item of another kind beside it, leaves it as it was.
TEST_F(WorldDecorTest, AMovedFenceJoinsTheFencesBuiltNextToItsNewPlace) {
  Start();
  const auto fence = CreateItem("picket_fence", {30, 31});
  const auto section = [&](const char* side) { return LiveViewOf(*fence)->GameObject()->Find(side)->IsActiveSelf(); };
  Await(MoveLocationItemCommand{Town(), fence, Vector2Int{40, 41}}.Execute());
  RunFor(500ms);
  CreateItem("picket_fence", {30, 30});
  CreateItem("picket_fence", {38, 41});
  CreateItem("palm", {39, 41});
  EXPECT_FALSE(section("Right"));
  EXPECT_FALSE(section("Left"));
  CreateItem("picket_fence", {40, 40});
  EXPECT_TRUE(section("Right"));
  EXPECT_FALSE(section("Left"));
}

}  // namespace
}  // namespace Tidewell
