/*
 * Plays the town through whole launches and checks what the player would see: starting goods,
 * levels, scenery, camera, bubbles, prices and settings. Tests replace content with SetContent
 * before the launch that has to read it, let game time pass with RunFor or Player::Wait, and then
 * read the scene or the session's providers. The starting-goods tests share one check, which
 * compares a GoodsOnShow snapshot from the first start with one taken after a restart.
 */
#include <ostream>

#include "engine/canvas/graphics/text_label.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/world/grid.h"
#include "engine/world/sprite_renderer.h"
#include "engine/world/tilemap.h"
#include "game/core/scene/renderer_controller.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_amount.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/consumables/first_launch/location_first_launch_config.h"
#include "game/economy/energy/energy_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/level_commands.h"
#include "game/economy/storage/storage_provider.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/sorting/sortable_component.h"
#include "game/location/switching/location_transition_provider.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/state/state_model.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/text_target.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {

namespace {

// What a player sees of their goods: the counters over the town, the level, and the room left in the storages.
struct GoodsOnShow {
  // The order is fixed by LookAtGoods: coins, diamonds, energy, level. The shared check reads the
  // coins by index 0.
  std::vector<std::string> Counters;
  int Level = 0;
  int StartLevel = 0;
  int Experience = 0;
  // Holds wheat first, then plank.
  std::vector<int> Room;

  // Compares member by member, so a field added here also has to survive the restart in the shared
  // check.
  bool operator==(const GoodsOnShow&) const = default;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same namespace
// as GoodsOnShow; otherwise a failed comparison would not print readable values.
void PrintTo(const GoodsOnShow& goods, std::ostream* out) {
  for (const std::string& counter : goods.Counters) *out << '"' << counter << "\" ";
  *out << "level " << goods.Level << " (at the start " << goods.StartLevel << "), experience " << goods.Experience
       << ", room";
  for (const int room : goods.Room) *out << ' ' << room;
}

// Reads the text on the label rather than the stored amount, which is how a counter that missed an
// update is noticed. The object and its TextTarget must exist, as neither is checked for null.
std::string CounterText(const std::string& path) {
  return Scene::Find("TownScreen/" + path)->GetComponent<TextTarget>()->Label()->Text();
}

}  // namespace

class TownTest : public ItemsTest {
protected:
  void ExpectStartingGoodsOnceAndOnShow();

  // The most of these goods that still fits, found by halving.
  int RoomFor(const std::string& uid) {
    // Loaded once, outside the search, because the probe below runs 21 times.
    const auto config = Await(LoadConsumableConfigCommand<ItemConsumableConfig>(uid).Execute());
    const auto fits = [&](int count) {
      const auto storages = Session::Provider::Get<IStorageProvider>();
      // A result that converts to false means that the goods fit, hence the negation.
      return !storages->GetStorageFullness(
          storages->CreateStorageRequirement({New<ItemConsumableAttachment>(config, count)}));
    };
    // Tries the powers of two from 2^20 down to 1 and keeps each one that still fits. With room
    // for 5, 4 is kept, 4 + 2 is refused and 4 + 1 is kept. This needs "fits" to stay false once
    // it has turned false, and the answer cannot exceed 2^21 - 1 = 2097151.
    int room = 0;
    for (int step = 1 << 20; step > 0; step /= 2)
      if (fits(room + step)) room += step;
    return room;
  }

  // The town screen has to be up, since the counters are read from its labels while level,
  // experience and room come from the session.
  GoodsOnShow LookAtGoods() {
    const auto levels = Session::Provider::Get<IUserLevelProvider>();
    return {.Counters = {CounterText("Coins/Count"), CounterText("Diamonds/Count"), CounterText("Energy/Count"),
                         CounterText("Experience/Level")},
            .Level = levels->LevelCount(),
            .StartLevel = levels->StartGameLevelCount(),
            .Experience = levels->ExperienceCount(),
            .Room = {RoomFor("wheat"), RoomFor("plank")}};
  }

  // Taken from the config and not written out here, so the check follows a test that replaces the
  // content.
  std::vector<ConsumableAmount> StartingGoods() {
    return ToAmounts(
        Await(LoadConfigCommand<ILocationFirstLaunchConfig>("FirstLaunch/town").Execute())->ConsumableAttachments());
  }
};

// The goods come after the town has been entered, so whatever counted them before must follow the grant: the first
// start shows what any later start reads from the saved state, and nothing is granted twice.
void TownTest::ExpectStartingGoodsOnceAndOnShow() {
  StartGame();
  RunFor(1s);
  const std::vector<ConsumableAmount> goods = StartingGoods();
  // Must be taken before the restart: this is the state in which the grant has only just happened.
  const GoodsOnShow first = LookAtGoods();
  EXPECT_EQ(ProfileServiceUtility::GetModel<ILocationModel>()->GetLocationState(), LocationState::Started);

  RestartGame();
  RunFor(1s);
  EXPECT_EQ(LookAtGoods(), first);
  for (const auto& [config, expected] : goods) {
    SCOPED_TRACE(config->Uid());
    // Energy may have grown back by now; nothing else changes without the player.
    if (config->Uid() == EnergyConsumableConfig::OfGame()->Uid())
      EXPECT_GE(Count(config->Uid()), expected);
    else
      EXPECT_EQ(Count(config->Uid()), expected);
  }
  // The snapshot predates the restart and the count follows it, so this ties the label of the
  // first start to the saved amount.
  EXPECT_EQ(first.Counters.at(0), std::to_string(Count("coin")));
  // Without any granted level the count may be 0 while the player is still at level 1; with 2
  // granted both sides are 2.
  EXPECT_EQ(first.Level, std::max(1, Count("level")));
  // Two snapshots with no room at all would also be equal, so the comparison above needs a room
  // that is not zero.
  EXPECT_GT(first.Room.at(0), 0);
}

TEST_F(TownTest, ANewPlayerGetsTheStartingGoodsOnceAndSeesThem) { ExpectStartingGoodsOnceAndOnShow(); }

TEST_F(TownTest, AStartingLevelAboveTheFirstIsTakenOnByTheLevelAndItsCounter) {
  // A count of 2 gives max(1, 2) = 2 in the shared check, which tells a granted level from the
  // floor of 1. The content has to be in place before the call below, which launches the game
  // itself.
  SetContent("economy/goods/FirstLaunch/town.json", R"({ "$type": "LocationFirstLaunchConfig", "_consumables": [
    { "_consumableConfig": "Consumables/level", "_count": 2 }, { "_consumableConfig": "Consumables/coin", "_count": 7 },
    { "_consumableConfig": "Consumables/silo_capacity", "_count": 40 } ] })");
  ExpectStartingGoodsOnceAndOnShow();
  EXPECT_EQ(Session::Provider::Get<IUserLevelProvider>()->LevelCount(), 2);
}

TEST_F(TownTest, SceneryOutOfViewIsNotDrawn) {
  StartGame();
  RunFor(1s);
  int culled = 0;
  for (const auto& piece : Scene::Find("Scenery")->GetComponentsInChildren<SortableComponent>()) {
    EXPECT_EQ(piece->Owner()->GetComponent<SpriteRenderer>()->IsActiveAndEnabled(), piece->IsInView());
    // Adds 1 for a piece out of view. Without the final check on this sum, the test would pass
    // even if every piece were in view.
    culled += !piece->IsInView();
  }
  EXPECT_GT(culled, 0);
}

TEST_F(TownTest, TheMapStillScrollsAfterAReload) {
  StartGame();
  ReloadGame();
  RunFor(2s);
  // Looks the camera up at each call, so it holds on to no object from before the reload.
  const auto camera = [] { return CameraUtility::WorldCamera()->Owner()->Position(); };
  const Vector3 before = camera();
  Player::Drag({"800,300", "600,400"});
  Player::Wait(2s);
  EXPECT_GT(Distance(before, camera()), 0.5f);
}

// The island is a diamond in the rectangle of its bounds: however hard the map is flung towards a corner, the view
// stops with a good share of the island's beach and grass in it, not out over the open sea of the bounds' corner.
TEST_F(TownTest, AFlingTowardsACornerStopsWithTheShoreInView) {
  StartGame();
  RunFor(2s);
  const auto grid = Scene::Find("Town/Grid")->GetComponent<Grid>();
  std::vector<Vector3> land;
  for (const char* layer : {"Town/Grid/Sand", "Town/Grid/Grass"})
    for (const Vector2Int cell : Scene::Find(layer)->GetComponent<Tilemap>()->PaintedCells())
      land.push_back(grid->GetCellCenterWorld(cell));
  const auto camera = CameraUtility::WorldCamera();
  // The share of the view that is land. Cells are counted by their centre, with half the view's
  // width and height as limits. With a size of 5 and an aspect of 1.6 the view is 16 by 10 = 160
  // units, so 96 cells make 96 * 0.25 / 160 = 0.15, the limit used below.
  const auto landShown = [&] {
    const Vector3 middle = camera->Owner()->Position();
    const Vector2 half{camera->OrthographicSize() * camera->Aspect(), camera->OrthographicSize()};
    const auto shown = std::ranges::count_if(land, [&](Vector3 cell) {
      return std::abs(cell.X - middle.X) < half.X && std::abs(cell.Y - middle.Y) < half.Y;
    });
    // A cell covers a quarter of a unit.
    return static_cast<float>(shown) * 0.25f / (4 * half.X * half.Y);
  };
  // Only the first entry spells out std::pair; the others take their type from it. The game is not
  // restarted in between, so each direction sets out from where the last one ended.
  for (const auto& [from, to] :
       {std::pair{"900,600", "300,200"}, {"300,600", "900,200"}, {"300,200", "900,600"}, {"900,200", "300,600"}}) {
    // Repeated short, fast drags bring the view up to its limit, and the wait lets it come to rest
    // before the next one and before the measurement.
    for (int fling = 0; fling < 4; ++fling) {
      Player::Drag({from, to}, 80ms);
      Player::Wait(2s);
    }
    EXPECT_GT(landShown(), 0.15f) << "flung from " << from << " to " << to;
  }
}

TEST_F(TownTest, TheRegistrationDateIsThatOfTheFirstLaunch) {
  StartGame();
  const uint32_t registered = Model<IStateModel>()->RegistrationDate();
  // Rules out two missing dates, which would pass the comparison below as 0 == 0.
  EXPECT_GT(registered, 0u);
  // The two hours make a date that was taken anew at this launch differ from the first.
  RestartGame(2h);
  EXPECT_EQ(Model<IStateModel>()->RegistrationDate(), registered);
}

TEST_F(TownTest, StartingGoodsThatFailedToLoadComeAtTheNextStart) {
  // Valid JSON of the wrong type: a LevelConfig cannot serve as the first-launch config, so the
  // goods fail to load.
  SetContent("economy/goods/FirstLaunch/town.json", R"({ "$type": "LevelConfig" })");
  BeginGame();
  RunFor(10s);
  // Proves that the first start did fail, without which the rest would show nothing about a second
  // try.
  EXPECT_GT(TakeErrors(), 0);
  SetContent(
      "economy/goods/FirstLaunch/town.json",
      R"({ "$type": "LocationFirstLaunchConfig", "_consumables": [{ "_consumableConfig": "Consumables/coin", "_count": 7 }] })");
  RestartGame();
  EXPECT_EQ(ConsumableUtility::GetConsumableCount("coin"), 7);
}

// Two levels above the one the player starts at, whatever that is.
TEST_F(TownTest, AnItemWaitsUnseenUntilThePlayerReachesItsLevel) {
  StartGame();
  // From level 1 the item awaits level 3: the first level added below makes 2 and leaves it
  // hidden, the second makes 3 and shows it.
  const int awaited = Session::Provider::Get<IUserLevelProvider>()->LevelCount() + 2;
  SetContent("test/LocationItems/statue.json",
             R"({ "$type": "LocationItemConfig", "_startStateId": "idle", "_stateConfigs": [
    { "$type": "SimpleViewStateConfig", "_stateId": "idle", "_viewReference": "Views/bench", "_decoratorConfigs": [
      { "$type": "WaitTriggersDecoratorConfig", "_hideView": true, "_checkConditionsTriggers": [{ "$type": "LevelIncreasedTrigger" }],
        "_decorateConditions": [{ "$type": "UserLevelCondition", "_level": )" +
                 std::to_string(awaited) + R"(, "_andMore": true }] }] }] })");
  // The level had to be read from a running game, so the content that depends on it is picked up
  // by a second launch.
  RestartGame();
  const auto statue = CreateItem("statue", {28, 25});
  for (const bool isShown : {false, true}) {
    Await(AddLevelCommand().Execute());
    RunFor(1s);
    EXPECT_EQ(statue->ActiveState()->View()->GetRendererController()->Visible(), isShown);
  }
}

TEST_F(TownTest, ADecorationThatChangesItsLookOpensOnlyItsOwnBubble) {
  SetLayout(R"({"Uid": "lantern", "ItemId": 1, "Column": 22, "Row": 23, "State": "idle"})");
  StartGame();
  // The lantern from the layout stays in "idle" while this one is switched. Two bubbles would mean
  // that the switch had reached both.
  const auto twin = CreateItem("lantern", {28, 25});
  Await(twin->SwitchState("out"));
  RunFor(1s);
  EXPECT_EQ(Session::Service::Get<IUiService>()
                ->ElementsModule()
                ->GetHandlers([](const auto& shown) {
                  return shown->RootType() == UiElementRootType::Bubble && shown->Model()->Key() == "IconBubbleModel";
                })
                .size(),
            1u);
}

TEST_F(TownTest, AnEntryWithoutALoadStillCountsAsLeavingHome) {
  StartGame();
  const auto transitions = Session::Provider::Get<ILocationTransitionProvider>();
  // Published by hand, with no location loaded, so the provider can learn of the move from this
  // message alone.
  Message::Location::Transition::Publish("isle", LocationStateTransition::Enter);
  EXPECT_EQ(transitions->CurrentUid(), "isle");
  EXPECT_EQ(transitions->PreviousUid(), "town");
}

TEST_F(TownTest, PricesInDiamondsFallWithInflation) {
  // At level 1, the one whose coefficient is set here, a price of 10 with a coefficient of 3 comes
  // to 3, in line with 10 / 3 = 3.33 less its fraction.
  SetContent("test/Consumables/pearl.json",
             R"({ "$type": "ItemConsumableConfig", "_diamondPrice": 10, "_useInflation": true })");
  SetContent("economy/levels/Levels/1.json",
             R"({ "$type": "LevelConfig", "_index": 1, "_levelUpExperience": 9, "_inflationCoefficient": 3 })");
  StartGame();
  EXPECT_EQ(ConsumableUtility::GetDiamondPriceWithInflation(
                *Await(ConsumableUtility::TryGetConsumableConfigByUid("pearl")), 1),
            3);
}

TEST_F(TownTest, TheGamesServiceButtonIsHiddenOnTheDesktopAndClosesTheSettings) {
  StartGame();
  Player::Tap("TownScreen/Settings");
  Player::Expect("About");
  Player::ExpectNo("PlayServices/Connect");
  // Shown by hand, as the check above has just found the button hidden and a tap needs it on
  // screen.
  Scene::Find("PlayServices/Root")->SetActive(true);
  Player::Tap("PlayServices/Connect");
  Player::ExpectNo("About");
}

}  // namespace Tidewell
