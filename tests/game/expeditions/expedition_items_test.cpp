#include <set>

#include "base/async/task_source.h"
#include "base/text/format.h"
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton/track_entry.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/expeditions/bubbles/expedition_bubbles.h"
#include "game/expeditions/expedition_messages.h"
#include "game/expeditions/explosions/expedition_items_explosion.h"
#include "game/expeditions/interaction/expedition_interaction_controller.h"
#include "game/expeditions/interaction/select_next_resource_item_command.h"
#include "game/expeditions/items/destroyable_auto_factory_state.h"
#include "game/expeditions/items/expedition_chest_states.h"
#include "game/expeditions/items/expedition_destroyable_state.h"
#include "game/expeditions/items/expedition_dynamite_state.h"
#include "game/expeditions/items/lit_dynamite_ledger.h"
#include "game/expeditions/placement/place_expedition_item.h"
#include "game/location/input/interaction/interaction_provider.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/objects/location_character_messages.h"
#include "game/location/switching/location_switch_commands.h"
#include "game/location/tiles/clouds_messages.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/network/network_service.h"
#include "game/profile/items/contract.h"
#include "game/services/content/commands/config_commands.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/confirmations/armed_press.h"
#include "tests/game/location/tiles/tiled_stubs.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"
#include "tools/pack_builder/pack_builder.h"

namespace Tidewell {

// The explorer of the test map: it takes one task per item, and the test says how the work ends.
class TestExplorer final : public ILocationCharacterModule {
public:
  Task<> Initialize() override { return {}; }
  void Release() override {}
  Vector2Int StartCharacterPosition() const override { return {}; }
  Vector2Int StartTilePosition() const override { return {}; }
  Vector2Int Position() const override { return {Tile.X * 4, Tile.Y * 4}; }
  Vector2Int TilePosition() const override { return Tile; }
  bool StartTask(Vector2Int, bool) override { return false; }
  bool StartTask(uint32_t itemId, Task<bool>& task) override {
    if (Refuse || Works.contains(itemId)) return false;
    task = Works[itemId].GetTask();
    return true;
  }
  bool ContainsTask(const Ref<ILocationItem>&) const override { return false; }
  bool IsBusy() const override { return !Works.empty(); }
  Ref<IPivot> GetPivot(PivotType, const std::string&) const override { return nullptr; }

  // Ends the work on an item: true when done, false when called off.
  void Finish(uint32_t itemId, bool done) {
    const auto work = Works.extract(itemId);
    if (!work.empty()) work.mapped().Complete(done);
  }

  std::map<uint32_t, TaskSource<bool>> Works;
  Vector2Int Tile;
  bool Refuse = false;
};

// Tiles of four by four cells.
class TestExpeditionTiles final : public Testing::StubTilesModule {
public:
  Vector2Int GetTilePosition(Vector2Int cell) const override { return {cell.X / 4, cell.Y / 4}; }
};

// The town as a map of expedition items in plain sight, with an explorer and blasts.
class TestExpeditionLogic final : public BaseLocationLogicProvider,
                                  public ITownLocationLogic,
                                  public Testing::StubTiledLogic,
                                  public IExpeditionLogic {
public:
  static Ref<TestExplorer>& Explorer() {
    static Ref<TestExplorer> explorer;
    return explorer;
  }
  // Items that stand under fog when the map has loaded.
  static std::set<uint32_t>& Foggy() {
    static std::set<uint32_t> foggy;
    return foggy;
  }
  // Lifts the fog off them, as a removal nearby would.
  static void Uncover(const std::vector<Ref<ILocationItem>>& items) {
    for (const auto& item : items) item->SetVisibleAlpha(1);
    const auto logic = As<TestExpeditionLogic>(LocationUtility::GetCurrentLocationLogic());
    logic->_tiles->OnPostRemoveLocationItemsEvent().Invoke(items);
  }

  Ref<ILocationTilesModule> LocationTilesModule() const override { return _tiles; }
  Ref<ILocationCharacterModule> CharacterModule() const override { return Explorer(); }
  Ref<ILocationItemsExplosionModule> LocationItemsExplosionModule() const override { return _explosions; }
  float GetLocationItemVisibility(const Ref<ILocationItem>& item) const override { return item->VisibleAlpha(); }

  // The other obstacles, nearest first, two at most.
  std::vector<Ref<ILocationItem>> GetNeighborhoodItems(const Ref<ILocationItem>& item) override {
    std::vector<Ref<ILocationItem>> near;
    for (const auto& other : LocationItemsUtility::Provider()->GetOrdererLocationItems(item->Model()->AxialPosition()))
      if (other != item && As<ExpeditionDestroyableState>(other->ActiveState()) && near.size() < 2)
        near.push_back(other);
    return near;
  }

  void CollectItemsForExplosion(Vector2Int cell, uint32_t damage, const Ref<LocationExplodingItems>& result) override {
    CollectExpeditionItemsForExplosion(LocationItemsUtility::Provider()->GetLocationItems(), cell, damage, *result);
  }

private:
  Task<> OnRun() override {
    co_await BaseLocationLogicProvider::OnRun();
    _explosions = New<ExpeditionItemsExplosionModule>(New<Context>("town"), this, nullptr);
    // As a map's logic sets the fog's alpha on its items as it starts.
    for (const uint32_t id : Foggy())
      if (const auto item = LocationItemsUtility::Provider()->TryGetLocationItem(id)) item->SetVisibleAlpha(0);
    _blasts = Message::Expedition::Explosion::End::Subscribe(this, [this](const auto& blast) {
      _explosions->Explode(blast.AxialPosition, blast.Damage, blast.LocationItemModel);
    });
  }
  void OnRelease() override {
    _blasts.Reset();
    if (const auto explosions = std::exchange(_explosions, nullptr)) explosions->Release();
  }

  Ref<ILocationTilesModule> _tiles = New<TestExpeditionTiles>();
  Ref<ExpeditionItemsExplosionModule> _explosions;
  Subscription _blasts;

  STORED(TestExpeditionLogic, BaseLocationLogicProvider);
};
REGISTER_STORED(TestExpeditionLogic);

namespace {

std::string Obstacle(int cost, std::string consumable = "energy", std::string extra = {}) {
  return R"({ "$type": "LocationItemConfig", "_locationItemKind": "obstacle", "_startStateId": "idle",
    "_stateConfigs": [{ "$type": "ExpeditionDestroyableStateConfig", "_stateId": "idle", "_viewReference": "Views/bush",
      "_logicFlags": ["SuitableForDynamite"],
      "_consumableInfo": { "ItemConsumableConfig": "Consumables/)" +
         consumable + R"(", "Count": )" + std::to_string(cost) + R"( },
      "_attachmentContainer": { "_attachments": [
        { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/coin", "_count": 7 }] })" +
         extra + "}] }";
}

class ExpeditionItemsTest : public ItemsTest {
protected:
  ExpeditionItemsTest() { RunsEvents = true; }  // The server's events schedule runs.
  void SetUp() override {
    ItemsTest::SetUp();
    TestExpeditionLogic::Explorer() = New<TestExplorer>();
  }
  void TearDown() override {
    ItemsTest::TearDown();
    TestExpeditionLogic::Explorer() = nullptr;
    TestExpeditionLogic::Foggy().clear();
  }

  static TestExplorer& Explorer() { return *TestExpeditionLogic::Explorer(); }

  // `items` are records of the initial layout; `configs` map an item's file name to its config.
  // `town` adds members to the town's record.
  void Start(const std::string& items, const std::vector<std::pair<std::string, std::string>>& configs,
             int energy = 500, const std::string& town = {}) {
    const std::string path = "location/town/Process/Town.json";
    std::string process = ReadContentFolder("content").at(path);
    process = WithTownLogic(process, R"("$type": "TestExpeditionLogic")");
    SetContent(path, process);
    for (const auto& [name, config] : configs) SetContent("expeditions/LocationItems/" + name + ".json", config);
    SetLayout(items);
    StartWithState(R"({ "consumables": { "level": 8, "energy": )" + std::to_string(energy) +
                   R"(, "coin": 100 }, "locations": { "town": { "state": "started")" + town + " } } }");
    Player::Wait(2s);
  }

  static std::string Record(const std::string& uid, uint32_t id, Vector2Int cell, const std::string& state = "idle") {
    return Format(R"({{ "Uid": "{0}", "ItemId": {1}, "Column": {2}, "Row": {3}, "State": "{4}" }})", uid, id, cell.X,
                  cell.Y, state);
  }

  static Ref<ILocationItem> Live(uint32_t id) { return Items()->TryGetLocationItem(id); }
  template <class TModel>
  static bool IsShown() {
    return Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(
        [](const Ref<IUiElementHandler>& handler) { return As<TModel>(handler->Model()) != nullptr; });
  }
  template <class T>
  static Ref<T> StateOf(uint32_t id) {
    const auto item = Live(id);
    return item ? As<T>(item->ActiveState()) : nullptr;
  }
};

TEST(ExpeditionDestroyableTest, WorkIsRepeatedOnceForEachHundredOfTheCostUpToThreeTimes) {
  for (const auto& [cost, times] : {std::pair{0u, 1}, {99u, 1}, {100u, 2}, {199u, 2}, {200u, 3}, {900u, 3}})
    EXPECT_EQ(ExpeditionDestroyableState::CalculateActionIterations(cost), times) << cost;
}

TEST_F(ExpeditionItemsTest, AnObstacleIsClearedByTheExplorerForItsEnergyAndGivesItsRewardsOnce) {
  Start(Record("rock", 901, {20, 20}) + "," + Record("grass", 902, {24, 20}),
        {{"rock", Obstacle(50)}, {"grass", Obstacle(5, "coin")}});
  const auto rock = StateOf<ExpeditionDestroyableState>(901);
  ASSERT_TRUE(rock);
  EXPECT_TRUE(rock->CanSelect());
  EXPECT_FALSE(StateOf<ExpeditionDestroyableState>(902)->CanSelect());
  EXPECT_EQ(rock->ActionIterations(), 1);

  // Called off on the way: nothing is paid.
  Await(DestroyLocationItemCommand{Live(901)}.Execute());
  EXPECT_TRUE(rock->WaitingForDestroy);
  Explorer().Finish(901, false);
  Player::Wait(100ms);
  EXPECT_FALSE(rock->WaitingForDestroy);
  EXPECT_EQ(Count("energy"), 500);

  // A second order while the first is under way is refused, and pays nothing twice.
  Await(DestroyLocationItemCommand{Live(901)}.Execute());
  Await(DestroyLocationItemCommand{Live(901)}.Execute());
  Explorer().Finish(901, true);
  Player::Wait(2s);
  EXPECT_EQ(Count("energy"), 450);
  EXPECT_EQ(Count("coin"), 107);
  EXPECT_FALSE(Live(901));

  // Its removal with drops, which a blast would make, gives nothing more.
  rock->DropConsumables();
  EXPECT_EQ(Count("coin"), 107);
  SaveAndRestart();
  Player::Wait(2s);
  EXPECT_FALSE(Live(901));
}

// The energy of an obstacle and its removal reach the server together, however soon the sender goes after the payment
// and whenever the game reloads during the obstacle's animation.
TEST_F(ExpeditionItemsTest, AReloadWhileAnObstacleCrumblesKeepsItsEnergyWithIt) {
  Start(Record("rock", 901, {20, 20}), {{"rock", Obstacle(50)}});
  Await(DestroyLocationItemCommand{Live(901)}.Execute());
  Explorer().Finish(901, true);
  Step();
  ASSERT_EQ(Count("energy"), 450);
  Session::Service::Get<INetworkService>()->FlushNetworkData();
  Step(3);
  ReloadGame();
  Player::Wait(3s);
  const Json state = SavedState();
  const int energy = state["consumables"]["energy"].As<int>();
  const bool standing = !state["locations"]["town"]["removed_location_items"].ToText().contains("901");
  EXPECT_TRUE((energy == 500 && standing) || (energy == 450 && !standing)) << energy << " " << standing;
  EXPECT_EQ(Count("energy"), energy);
  EXPECT_EQ(Live(901) != nullptr, standing);
}

// Leaving the map cuts the obstacle's clip off: its energy and drops are paid, so it is gone from the map the trip
// back builds, and from the server.
TEST_F(ExpeditionItemsTest, LeavingWhileAnObstacleCrumblesTakesItAwayWithItsEnergy) {
  Start(Record("rock", 901, {20, 20}), {{"rock", Obstacle(50)}});
  Await(DestroyLocationItemCommand{Live(901)}.Execute());
  Explorer().Finish(901, true);
  Step();
  ASSERT_EQ(Count("energy"), 450);
  Await(SwitchLocationCommand{"town"}.Execute());
  Player::Wait(3s);
  const Json state = SavedState();
  EXPECT_EQ(state["consumables"]["energy"].As<int>(), 450);
  EXPECT_TRUE(state["locations"]["town"]["removed_location_items"].ToText().contains("901"));
  EXPECT_FALSE(Live(901));
  EXPECT_EQ(Count("coin"), 107);
}

TEST_F(ExpeditionItemsTest, ShortEnergyPaysWhatThereIsAndTheRestIsWhatTheNextTryCosts) {
  Start(Record("rock", 901, {20, 20}), {{"rock", Obstacle(50)}}, 30);
  const auto rock = StateOf<ExpeditionDestroyableState>(901);
  Await(DestroyLocationItemCommand{Live(901)}.Execute());
  Explorer().Finish(901, true);
  Player::Reach("EnergyBank");
  Player::Back();
  Player::Wait(1s);
  EXPECT_EQ(Count("energy"), 0);
  EXPECT_EQ(GetResource(*Live(901)->Model()), 20u);
  EXPECT_FALSE(rock->WaitingForDestroy);

  // The rest stays over a restart, and is all that the next try takes.
  SaveAndRestart();
  Player::Wait(2s);
  ASSERT_EQ(GetResource(*Live(901)->Model()), 20u);
  SetCount("energy", 25);
  Await(DestroyLocationItemCommand{Live(901)}.Execute());
  Explorer().Finish(901, true);
  Player::Wait(2s);
  EXPECT_EQ(Count("energy"), 5);
  EXPECT_FALSE(Live(901));
}

// A blast takes the nearest first, as far as its damage pays, and wears down the first it cannot pay for.
TEST_F(ExpeditionItemsTest, ABlastRemovesWhatItsDamagePaysForAndWearsDownTheNext) {
  struct Case {
    uint32_t Damage;
    std::vector<uint32_t> Left;  // Ids still on the map.
    uint32_t WornResource;       // Of the first left, when it was touched.
  };
  for (const Case& test : {Case{10, {903}, 3}, Case{8, {903}, 5}, Case{3, {901, 902, 903}, 1}}) {
    Start(Record("small", 901, {21, 20}) + "," + Record("small", 902, {22, 20}) + "," + Record("five", 903, {24, 20}),
          {{"small", Obstacle(4)}, {"five", Obstacle(5)}});
    const auto blasts = New<LocationExplodingItems>();
    const auto logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
    logic->LocationItemsExplosionModule()->Explode({20, 20}, test.Damage, blasts, nullptr);
    Player::Wait(1s);
    std::vector<uint32_t> left;
    for (const uint32_t id : {901u, 902u, 903u})
      if (Live(id)) left.push_back(id);
    EXPECT_EQ(left, test.Left) << test.Damage;
    EXPECT_EQ(GetResource(*Live(test.Left.front())->Model()), test.WornResource) << test.Damage;
    EXPECT_EQ(Count("coin"), 100 + 7 * static_cast<int>(3 - left.size())) << test.Damage;
    TearDown();
    SetUp();
  }
}

TEST_F(ExpeditionItemsTest, TwoBlastsAtOnceNeverTakeAnItemTwiceAndLeaveWhatIsNotForDynamite) {
  const std::string plain = Obstacle(4);
  std::string unsuitable = plain;
  unsuitable.erase(unsuitable.find(R"("_logicFlags": ["SuitableForDynamite"],)"), 40);
  Start(Record("small", 901, {21, 20}) + "," + Record("plain", 902, {20, 21}),
        {{"small", plain}, {"plain", unsuitable}});
  const auto module =
      As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic())->LocationItemsExplosionModule();
  module->Explode({20, 20}, 50, nullptr);
  module->Explode({20, 20}, 50, nullptr);
  Player::Wait(1s);
  EXPECT_FALSE(Live(901));
  EXPECT_TRUE(Live(902));
  EXPECT_EQ(Count("coin"), 107);
}

std::string MapDynamite() { return ReadContentFolder("content").at("expeditions/LocationItems/map_dynamite.json"); }

TEST_F(ExpeditionItemsTest, OneStickLightsOneMapDynamiteTheSecondAsksForMore) {
  Start(Record("map_dynamite", 911, {20, 20}) + "," + Record("map_dynamite", 912, {24, 23}) + "," +
            Record("rock", 901, {21, 20}),
        {{"rock", Obstacle(30)}, {"map_dynamite", MapDynamite()}});
  SetCount("dynamite", 1);
  const auto first = StateOf<ExpeditionDynamiteState>(911);
  const auto second = StateOf<ExpeditionDynamiteState>(912);
  ASSERT_TRUE(first && second);

  Player::Tap("item:map_dynamite");
  Player::Tap("ExpeditionConsumableBubbleModel");
  Player::Wait(200ms);
  ASSERT_TRUE(first->View() && As<ExpeditionDynamiteView>(first->View())->ExplosionActive());
  EXPECT_EQ(LitDynamiteLedger::Owed("dynamite"), 1);

  // Before the first has blasted, its stick is spoken for: the second opens the offer, and does not go off.
  Player::Tap("item:map_dynamite#2");
  Player::Tap("ExpeditionConsumableBubbleModel");
  Player::Reach("BankPopupModel");
  Player::Back();
  Player::Wait(3s);
  EXPECT_TRUE(Live(912));
  EXPECT_FALSE(Live(911));
  EXPECT_FALSE(Live(901));  // Within its reach, and paid for by its damage.
  EXPECT_EQ(Count("dynamite"), 0);
  EXPECT_EQ(LitDynamiteLedger::Owed("dynamite"), 0);
}

TEST_F(ExpeditionItemsTest, AFreeBlastPaysForMapDynamiteFromItsBubbleButNeverForAPlacedOne) {
  Start(Record("map_dynamite", 911, {20, 20}), {{"map_dynamite", MapDynamite()}});
  SetCount("booster_item_free_bomb", 1);
  SetCount("dynamite", 1);
  const auto info = Await(StateOf<ExpeditionDynamiteState>(911)->GetConsumableInfo());
  EXPECT_EQ(info.Count, 1);

  Player::Tap("item:map_dynamite");
  Player::Tap("ExpeditionConsumableBubbleModel");
  Player::Wait(3s);
  EXPECT_FALSE(Live(911));
  EXPECT_EQ(Count("booster_item_free_bomb"), 0);
  EXPECT_EQ(Count("dynamite"), 1);
  // A stored dynamite is recorded among the removed items, so it never comes back.
  SaveAndRestart();
  Player::Wait(2s);
  EXPECT_FALSE(Live(911));
}

std::string Chest(const std::string& type, const std::string& extra = {}) {
  return R"({ "$type": "LocationItemConfig", "_locationItemKind": "chest", "_startStateId": "idle",
    "_stateConfigs": [{ "$type": ")" +
         type + R"(", "_stateId": "idle", "_viewReference": "Views/expedition_chest",
      "_attachmentContainer": { "_attachments": [
        { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/coin", "_count": 40 },
        { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/dynamite", "_count": 2 }] })" +
         extra + "}] }";
}

// On a map with an explorer, the way to what the player lacks is looked for from where the explorer stands.
TEST_F(ExpeditionItemsTest, ALensSearchesFromTheExplorerUnlessAnotherPlaceIsNamed) {
  Start(Record("lens_rock", 931, {8, 4}), {{"lens_rock", Obstacle(10)}});
  Explorer().Tile = {5, 6};
  EXPECT_EQ(SelectLocationItemCommand{}.CalculateAxialPosition(), (Vector2Int{20, 24}));
  EXPECT_EQ(SelectLocationItemCommand{.AxialItemUid = "tower"}.CalculateAxialPosition(), (Vector2Int{20, 24}));
  EXPECT_EQ(SelectLocationItemCommand{.AxialItemUid = "obstacle"}.CalculateAxialPosition(), (Vector2Int{8, 4}));
  EXPECT_EQ((SelectLocationItemCommand{.AxialPosition = Vector2Int{3, 2}}.CalculateAxialPosition()),
            (Vector2Int{3, 2}));
}

TEST_F(ExpeditionItemsTest, AChestOffersItselfToTheExplorerNextToItAndOpensOnce) {
  Start(Record("chest", 921, {20, 20}), {{"chest", Chest("ExpeditionChestStateConfig")}});
  const auto chest = StateOf<ExpeditionChestState>(921);
  ASSERT_TRUE(chest);
  const auto bubbleShown = [] { return IsShown<ExpeditionChestBubbleModel>(); };
  using Message::LocationCharacter::TilePositionChanged;
  for (const auto& [tile, shown] :
       {std::pair{Vector2Int{6, 6}, true}, {{4, 4}, true}, {{7, 5}, false}, {{5, 7}, false}}) {
    TilePositionChanged::Publish(tile, Vector2Int{tile.X * 4, tile.Y * 4});
    Player::Wait(500ms);
    EXPECT_EQ(bubbleShown(), shown) << tile.X << "," << tile.Y;
  }

  TilePositionChanged::Publish(Vector2Int{5, 5}, Vector2Int{20, 20});
  Player::Tap("ExpeditionChestBubbleModel");
  chest->Destroy();  // A second tap while it opens.
  Player::Wait(3s);
  EXPECT_EQ(Count("coin"), 140);
  EXPECT_EQ(Count("dynamite"), 2);
  EXPECT_FALSE(Live(921));
  SaveAndRestart();
  Player::Wait(2s);
  EXPECT_FALSE(Live(921));
}

TEST_F(ExpeditionItemsTest, APremiumChestIsPaidOnceAndItsRewardsAreKeptEvenWhenTheGameClosesOverThem) {
  Start(Record("premium", 931, {20, 20}),
        {{"premium", Chest("ExpeditionPremiumChestStateConfig",
                           R"(, "_costConsumableInfo": { "ItemConsumableConfig": "Consumables/diamond", "Count": 15 },
                             "_popupReference": "GiveRewardsFromChestPopupModel",
                             "_confirmPopupReference": "AlertPopupModel", "_headerText": "popup.alert.title")")}});
  SetCount("diamond", 40);
  const auto chest = StateOf<ExpeditionPremiumChestState>(931);
  ASSERT_TRUE(chest);
  chest->OnViewClick();
  Player::Tap("Ok");
  chest->OnViewClick();  // Right after the question: nothing more is charged.
  Player::Reach("GiveRewardsFromChestPopupModel");
  EXPECT_EQ(Count("diamond"), 25);
  EXPECT_EQ(Count("coin"), 140);

  // Closed with the rewards on screen: both the price and the rewards are kept, once, and the chest still stands.
  SaveAndRestart();
  Player::Wait(2s);
  EXPECT_EQ(Count("diamond"), 25);
  EXPECT_EQ(Count("coin"), 140);
  ASSERT_TRUE(Live(931));

  // Opened again, it asks nothing and gives nothing more; the popup's close takes it away.
  StateOf<ExpeditionPremiumChestState>(931)->TryPresentReward().Forget();
  Player::Reach("GiveRewardsFromChestPopupModel");
  Player::Tap("640,360");
  Player::Wait(1s);
  Player::Tap("640,360");
  Player::Wait(2s);
  EXPECT_EQ(Count("diamond"), 25);
  EXPECT_EQ(Count("coin"), 140);
  EXPECT_FALSE(Live(931));
}

std::string WildTree() {
  return R"({ "$type": "LocationItemConfig", "_locationItemKind": "tree", "_startStateId": "idle",
    "_stateConfigs": [{ "$type": "DestroyableAutoFactoryStateConfig", "_stateId": "idle",
      "_viewReference": "Views/coconut_palm", "_contractConfigReference": "Contracts/coconut",
      "_logicFlags": ["SuitableForDynamite"], "_startContractsCompleted": true,
      "_consumableInfo": { "ItemConsumableConfig": "Consumables/energy", "Count": 10 } }] })";
}

TEST_F(ExpeditionItemsTest, AWildTreeIsClaimedOnceWhetherTheExplorerOrABlastGetsThereFirst) {
  Start(Record("tree", 941, {20, 20}), {{"tree", WildTree()}});
  const auto tree = StateOf<DestroyableAutoFactoryState>(941);
  ASSERT_TRUE(tree);
  ASSERT_TRUE(tree->IsReadyToExplode());
  uint32_t requirement = 0;
  EXPECT_TRUE(tree->TryGetExplosionEnergyRequirement(requirement));
  EXPECT_EQ(requirement, 10u);

  // A refused task leaves the tree free for the next tap.
  Explorer().Refuse = true;
  Player::Tap("item:tree");
  Player::Tap("ExpeditionDestroyableBubbleModel");
  Player::Wait(200ms);
  EXPECT_FALSE(tree->IsClaiming());
  Explorer().Refuse = false;

  // A blast while the explorer is on the way collects it; the claim then takes no energy and gives nothing more.
  Player::Tap("item:tree");
  Player::Tap("ExpeditionDestroyableBubbleModel");
  Player::Wait(200ms);
  ASSERT_TRUE(tree->IsClaiming());
  const auto logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
  const auto blast = New<LocationExplodingItems>();
  logic->LocationItemsExplosionModule()->Explode({20, 20}, 30, blast, nullptr);
  EXPECT_EQ(blast->ItemsToExplode().size(), 1u);
  Player::Wait(3s);
  Explorer().Finish(941, true);
  Player::Wait(3s);
  EXPECT_EQ(Count("energy"), 500);
  EXPECT_EQ(Count("coconut"), 1);
  EXPECT_FALSE(tree->IsReadyToExplode());  // The next runs its whole time.
  EXPECT_FALSE(tree->IsClaiming());
}

TEST_F(ExpeditionItemsTest, OnAHarderMapAWildTreeCostsTheSameScaledPriceEveryCycle) {
  // Items of the map hold half as much again, from 10 up.
  const std::string map = "location/town/Locations/town.json";
  std::string config = ReadContentFolder("content").at(map);
  const std::string type = R"("$type": "LocationConfig",)";
  config.insert(config.find(type) + type.size(), R"( "_adaptiveComplexityConfig": { "_finalComplexities": [
      { "_uid": "hard", "_name": "hard", "_resourceScale": 1.5, "_minResourceValueForApply": 10 }] },)");
  SetContent(map, config);
  Start(Record("tree", 941, {20, 20}), {{"tree", WildTree()}}, 500,
        R"(, "complexity_final_uid": "hard", "resource_scale": 1.5)");
  ASSERT_EQ(GetResource(*Live(941)->Model()), 15u);

  Player::Tap("item:tree");
  Player::Tap("ExpeditionDestroyableBubbleModel");
  Player::Wait(200ms);
  Explorer().Finish(941, true);
  Player::Wait(3s);
  EXPECT_EQ(Count("energy"), 485);
  EXPECT_EQ(Count("coconut"), 1);
  EXPECT_EQ(GetResource(*Live(941)->Model()), 15u);
}

TEST_F(ExpeditionItemsTest, ThePanelOffersDynamiteWhenNoneIsFreeAndPlacesNothingEvenAfterAPurchase) {
  Start(Record("rock", 901, {20, 20}), {{"rock", Obstacle(30)}});
  SetCount("diamond", 100);
  const auto dynamite = Await(Global::Config::Consumable::LoadLocationDynamiteConfig());
  const auto config = Await(LoadLocationItemConfigCommand<BaseLocationItemConfig>("location_dynamite").Execute());
  const auto placeAndBuy = [&] {
    const Task<> placing = PlaceExpeditionLocationItemCommand(config, dynamite, "dynamite_use", {}).Execute();
    // A pack's diamond price takes two taps.
    Player::Tap("BankPopupModel/Packs/EnergyPack/Buy");
    Player::Tap("BankPopupModel/Packs/EnergyPack/Buy");
    Player::Wait(1s);
    Player::Back();
    Await(placing);
    EXPECT_TRUE(Items()->TryGetLocationItems("location_dynamite").empty());
  };
  placeAndBuy();
  EXPECT_EQ(Count("dynamite"), 1);

  // The one stick held is owed by a dynamite that burns: still none to place.
  const auto burning = New<EmptyModel>();
  LitDynamiteLedger::Owe(burning, "dynamite", 1);
  placeAndBuy();
  EXPECT_EQ(Count("dynamite"), 2);
}

// Closing the bank is no failure of the placing; a bank that sells no dynamite is, and its caller hears of it.
TEST_F(ExpeditionItemsTest, APanelWhoseBankSellsNoDynamitePassesTheFaultOn) {
  const std::string offers = "commerce/bank/Bank/ConsumableOffers.json";
  std::string bank = ReadContentFolder("content").at(offers);
  const std::string dynamiteRow = R"("_consumableConfig": "Consumables/dynamite")";
  bank.replace(bank.find(dynamiteRow), dynamiteRow.size(), R"("_consumableConfig": "Consumables/energy")");
  SetContent(offers, bank);
  Start(Record("rock", 901, {20, 20}), {{"rock", Obstacle(30)}});
  const auto dynamite = Await(Global::Config::Consumable::LoadLocationDynamiteConfig());
  const auto config = Await(LoadLocationItemConfigCommand<BaseLocationItemConfig>("location_dynamite").Execute());
  const Task<> placing = PlaceExpeditionLocationItemCommand(config, dynamite, "dynamite_use", {}).Execute();
  Player::Wait(1s);
  EXPECT_THROW(Await(placing), Error);
  EXPECT_TRUE(Items()->TryGetLocationItems("location_dynamite").empty());
}

TEST_F(ExpeditionItemsTest, APlacedDynamiteCostsOneStickWhateverBoostersAreHeldAndBlastsWhereItLies) {
  Start(Record("rock", 901, {20, 20}), {{"rock", Obstacle(30)}});
  SetCount("dynamite", 2);
  SetCount("booster_item_free_bomb", 1);
  const auto dynamite = Await(Global::Config::Consumable::LoadLocationDynamiteConfig());
  const auto config = Await(LoadLocationItemConfigCommand<BaseLocationItemConfig>("location_dynamite").Execute());
  const Task<> placing = PlaceExpeditionLocationItemCommand(config, dynamite, "dynamite_use", {}).Execute();
  Player::Wait(500ms);
  ASSERT_FALSE(placing.IsDone());  // Its preview waits for the player's answer.
  Player::Tap("Yes");
  Player::Wait(4s);
  EXPECT_TRUE(placing.IsSucceeded());
  EXPECT_EQ(Count("dynamite"), 1);
  EXPECT_EQ(Count("booster_item_free_bomb"), 1);
  EXPECT_FALSE(Live(901));
  EXPECT_TRUE(Items()->TryGetLocationItems("location_dynamite").empty());
  EXPECT_EQ(LitDynamiteLedger::Owed("dynamite"), 0);
}

// The player leaves while the fuse burns: the stick is spent, and what the dynamite does after stays with the island
// that was left. Before, its removal came to the next map, whose items do not have its id.
TEST_F(ExpeditionItemsTest, LeavingWhileADynamiteBurnsSpendsItsStickAndSparesTheNextMap) {
  Start(Record("rock", 901, {20, 20}), {{"rock", Obstacle(30)}});
  SetCount("dynamite", 2);
  const auto dynamite = Await(Global::Config::Consumable::LoadLocationDynamiteConfig());
  const auto config = Await(LoadLocationItemConfigCommand<BaseLocationItemConfig>("location_dynamite").Execute());
  const Task<> placing = PlaceExpeditionLocationItemCommand(config, dynamite, "dynamite_use", {}).Execute();
  Player::Wait(500ms);
  Player::Tap("Yes");
  Player::Wait(200ms);
  ASSERT_TRUE(Live(901));
  Await(SwitchLocationCommand{"town"}.Execute());
  Player::Wait(4s);
  EXPECT_EQ(Count("dynamite"), 1);
  EXPECT_EQ(LitDynamiteLedger::Owed("dynamite"), 0);
  EXPECT_TRUE(Items()->TryGetLocationItems("location_dynamite").empty());
}

TEST_F(ExpeditionItemsTest, AWildTreeClaimedWithTooLittleEnergyKeepsItsApplesAndCostsOnlyTheRest) {
  Start(Record("tree", 941, {20, 20}), {{"tree", WildTree()}}, 4);
  const auto tree = StateOf<DestroyableAutoFactoryState>(941);
  Player::Tap("item:tree");
  Player::Tap("ExpeditionDestroyableBubbleModel");
  Player::Wait(200ms);
  Explorer().Finish(941, true);
  Player::Reach("EnergyBank");
  Player::Back();
  Player::Wait(1s);
  EXPECT_EQ(Count("energy"), 0);
  EXPECT_EQ(GetResource(*Live(941)->Model()), 6u);
  EXPECT_TRUE(tree->IsReadyToExplode());
  EXPECT_FALSE(tree->IsClaiming());
  EXPECT_EQ(Count("coconut"), 0);

  // The rest is all the next claim takes; the cycle after it costs the whole price again.
  SetCount("energy", 20);
  Player::Tap("item:tree");
  Player::Expect("\"6\"");
  Player::Tap("ExpeditionDestroyableBubbleModel");
  Player::Wait(200ms);
  Explorer().Finish(941, true);
  Player::Wait(3s);
  EXPECT_EQ(Count("energy"), 14);
  EXPECT_EQ(Count("coconut"), 1);
  EXPECT_EQ(GetResource(*Live(941)->Model()), 10u);
}

TEST_F(ExpeditionItemsTest, AMapDynamiteThatComesOutOfTheFogShowsItsPriceAndReachByItself) {
  TestExpeditionLogic::Foggy() = {912};
  Start(Record("map_dynamite", 912, {24, 23}), {{"map_dynamite", MapDynamite()}});
  std::vector<uint32_t> highlighted;
  const auto listening = Message::Expedition::Highlight::Begin::Subscribe(
      [&](const auto& begin) { highlighted.push_back(begin.LocationItemModel->ItemId()); });
  ASSERT_LT(Live(912)->VisibleAlpha(), 1);
  EXPECT_FALSE(IsShown<ExpeditionConsumableBubbleModel>());

  TestExpeditionLogic::Uncover({Live(912)});
  Player::Wait(500ms);
  EXPECT_TRUE(IsShown<ExpeditionConsumableBubbleModel>());
  EXPECT_EQ(highlighted, std::vector<uint32_t>{912});

  // Once only.
  Player::Tap("640,600");
  Player::Wait(300ms);
  TestExpeditionLogic::Uncover({Live(912)});
  Player::Wait(500ms);
  EXPECT_EQ(highlighted.size(), 1u);
}

TEST_F(ExpeditionItemsTest, AChestUnderFogDropsIntoSightOnceWhenTheFogLifts) {
  TestExpeditionLogic::Foggy() = {921};
  Start(Record("chest", 921, {20, 20}),
        {{"chest", Chest("ExpeditionChestStateConfig", R"(, "_startAnimationWhenCloudsUncover": true)")}});
  const auto playing = [] {
    const auto skeleton = Live(921)->ActiveState()->View()->GameObject()->GetComponentInChildren<SkeletonAnimation>();
    const auto tracks = skeleton->State()->Tracks();
    return tracks.empty() || !tracks.front() ? std::string() : tracks.front()->Name();
  };
  EXPECT_NE(playing(), "drop");

  TestExpeditionLogic::Uncover({Live(921)});
  Message::Clouds::Update::Publish();
  EXPECT_EQ(playing(), "drop");
  Player::Wait(2s);
  Message::Clouds::Update::Publish();
  EXPECT_EQ(playing(), "static");
}

// Taps reach the obstacles through the expedition's controller, which the interaction provider makes for a map whose
// logic is an expedition's.
class ExpeditionInteractionTest : public ExpeditionItemsTest {
protected:
  void StartRow() {
    Start(Record("rock", 901, {20, 20}) + "," + Record("rock", 902, {22, 20}) + "," + Record("rock", 903, {25, 20}),
          {{"rock", Obstacle(30)}});
    const auto interaction = As<InteractionProvider>(Session::Provider::Get<IInteractionProvider>());
    _controller = As<ExpeditionInteractionController>(interaction->InteractionController());
    ASSERT_TRUE(_controller);
  }
  // A player's tap on the obstacle.
  static void TapItem(uint32_t id) {
    const Ref<IView> view = LiveViewOf(*Live(id));
    const Ref<SceneObject> object = view->GameObject();
    Message::Input::Click::Publish(
        New<GameObjectClickTarget>(object->Position(), object, view->GetInputListener()->VisualAppliance()), false);
    Player::Wait(300ms);
  }
  // The chain's tap, which the game makes after a clearing.
  static void ChainTap(uint32_t id) {
    SelectNextResourceLocationItemCommand::SelectLocationItem(Live(id));
    Player::Wait(300ms);
  }
  static int Shown(const std::function<bool(const Ref<IUiElementModel>&)>& test) {
    return static_cast<int>(
        Session::Service::Get<IUiService>()
            ->ElementsModule()
            ->GetHandlers([&](const Ref<IUiElementHandler>& handler) { return test(handler->Model()); })
            .size());
  }
  static int CostBubblesOf(uint32_t id) {
    return Shown([id](const Ref<IUiElementModel>& model) {
      const auto bubble = As<ExpeditionDestroyableBubbleModel>(model);
      return bubble && bubble->LocationItemModel->ItemId() == id;
    });
  }
  static int MiniBubbles() {
    return Shown(
        [](const Ref<IUiElementModel>& model) { return As<ExpeditionDestroyableMiniBubbleModel>(model) != nullptr; });
  }

  Ref<ExpeditionInteractionController> _controller;
};

TEST_F(ExpeditionInteractionTest, ATapShowsTheCostWithItsNeighboursAndItsBubbleClearsItAndMovesOn) {
  StartRow();
  TapItem(901);
  EXPECT_EQ(CostBubblesOf(901), 1);
  EXPECT_EQ(MiniBubbles(), 2);
  TapItem(902);  // Another obstacle takes the bubble over.
  EXPECT_EQ(CostBubblesOf(901), 0);
  EXPECT_EQ(CostBubblesOf(902), 1);

  Player::Tap("ExpeditionDestroyableBubbleModel");
  Player::Wait(300ms);
  EXPECT_TRUE(Explorer().Works.contains(902));
  // The next obstacle is offered by itself.
  EXPECT_EQ(CostBubblesOf(901), 1);
  Explorer().Finish(902, true);
  Player::Wait(2s);
  EXPECT_FALSE(Live(902));
  EXPECT_EQ(Count("energy"), 470);
}

TEST_F(ExpeditionInteractionTest, TheChainPassesOverAnObstacleWithALastingBubbleInsteadOfClearingIt) {
  StartRow();
  Message::Expedition::LocationItem::Select::Publish(901u);
  Player::Wait(300ms);
  EXPECT_TRUE(_controller->HasPermanentBubble(901));
  EXPECT_EQ(CostBubblesOf(901), 1);

  TapItem(902);
  const auto clear = [&](uint32_t id) {
    Message::Expedition::ResourceLocationItem::BubbleClicked::Publish(Live(id)->Model());
    Player::Wait(300ms);
  };
  clear(902);
  // 901 keeps its lasting bubble and is not ordered cleared: the chain goes on to 903.
  EXPECT_FALSE(Explorer().Works.contains(901));
  EXPECT_TRUE(Explorer().Works.contains(902));
  EXPECT_EQ(CostBubblesOf(903), 1);
  EXPECT_EQ(CostBubblesOf(901), 1);

  // The chain's own tap on it, as when the route gives it its lasting bubble in the frame the chain moves on, only
  // shows its cost; the player's first tap on it arms it, and the next clears it.
  ChainTap(901);
  EXPECT_FALSE(Explorer().Works.contains(901));
  EXPECT_EQ(CostBubblesOf(901), 1);
  TapItem(901);
  EXPECT_FALSE(Explorer().Works.contains(901));
  TapItem(901);
  EXPECT_TRUE(Explorer().Works.contains(901));
}

// A cost that the player did not open, the route's lasting one or the one the chain moved on to, may stand where his
// next tap was meant for something else: that tap, on the bubble or on its obstacle, only arms it and says so.
TEST_F(ExpeditionInteractionTest, ACostThatCameUpByItselfPaysOnlyOnASecondTap) {
  StartRow();
  const auto hinted = [] { return ArmedPress::AnyArmed(); };
  const auto tapBubbleOf = [](uint32_t id) {
    Message::Expedition::ResourceLocationItem::BubbleClicked::Publish(Live(id)->Model());
    Player::Wait(300ms);
  };

  // The route's lasting bubble: a tap on its obstacle arms it, a tap elsewhere stands it down, two taps clear it.
  Message::Expedition::LocationItem::Select::Publish(903u);
  Player::Wait(300ms);
  ASSERT_EQ(CostBubblesOf(903), 1);
  TapItem(903);
  EXPECT_FALSE(Explorer().Works.contains(903));
  EXPECT_TRUE(hinted());
  TapItem(901);
  EXPECT_FALSE(hinted());
  TapItem(903);
  EXPECT_FALSE(Explorer().Works.contains(903));
  TapItem(903);
  EXPECT_TRUE(Explorer().Works.contains(903));

  // The chain's bubble on a neighbour: its first tap arms, the second pays; the player's own bubble pays at once.
  ChainTap(902);
  ASSERT_EQ(CostBubblesOf(902), 1);
  tapBubbleOf(902);
  EXPECT_FALSE(Explorer().Works.contains(902));
  EXPECT_TRUE(hinted());
  tapBubbleOf(902);
  EXPECT_TRUE(Explorer().Works.contains(902));
  TapItem(901);
  tapBubbleOf(901);
  EXPECT_TRUE(Explorer().Works.contains(901));
}

// A tap on the obstacle in the frame in which the route's lasting cost comes up, before the player could read it, arms
// that cost once it stands, as a tap on it would: the next tap pays, not the one after.
TEST_F(ExpeditionInteractionTest, ATapAsTheLastingCostComesUpArmsItOnceItStands) {
  StartRow();
  Message::Expedition::LocationItem::Select::Publish(903u);
  TapItem(903);
  EXPECT_FALSE(Explorer().Works.contains(903));
  EXPECT_TRUE(ArmedPress::AnyArmed());
  TapItem(903);
  EXPECT_TRUE(Explorer().Works.contains(903));
}

TEST_F(ExpeditionInteractionTest, TheGamesOwnTapsGoThroughOneTargetEachThatNothingKeeps) {
  StartRow();
  std::vector<Ref<GameObjectClickTarget>> heard;
  const auto listening = Message::Input::Click::Subscribe([&](const Message::Input::Click& click) {
    if (const auto target = As<GameObjectClickTarget>(click.ClickTarget)) heard.push_back(target);
  });
  ChainTap(901);
  ChainTap(902);
  const auto miniBubbleTap = [&](uint32_t id) {
    Message::Expedition::ResourceLocationItem::MiniBubbleClicked::Publish(Live(id)->Model());
    Player::Wait(300ms);
  };
  miniBubbleTap(901);
  miniBubbleTap(903);
  // The mini bubble's tap goes through like the player's own: the item's cost is shown.
  EXPECT_EQ(CostBubblesOf(903), 1);
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[0], heard[1]);                                      // The chain's taps lend one target of a pool,
  EXPECT_EQ(heard[2], heard[3]);                                      // the mini bubbles use the controller's own,
  for (const auto& target : heard) EXPECT_FALSE(target->GameObject);  // and each is cleared after its message.
}

}  // namespace
}  // namespace Tidewell
