/*
 * Plays expedition obstacles on the town map and checks what clearing them costs, gives and leaves
 * in the saved game. The start rewrites the town's load process so that the game creates the test
 * logic below, which supplies a test explorer and the game's own explosion module. A destroy
 * command hands the explorer a task, and the test ends it with Finish, after which the energy is
 * taken and the reward given. Blasts go to the explosion module and remove items without the
 * explorer.
 */
#include "base/async/task_source.h"
#include "base/text/format.h"
#include "game/core/messages/expedition_messages.h"
#include "game/core/messages/location_character_messages.h"
#include "game/core/messages/location_item_messages.h"
#include "game/core/messages/location_messages.h"
#include "game/core/messages/other_messages.h"
#include "game/economy/auto_factories/destroyable_auto_factory_state.h"
#include "game/events/expeditions/explosions/expedition_items_explosion.h"
#include "game/events/expeditions/items/expedition_chest_states.h"
#include "game/events/expeditions/items/expedition_destroyable_state.h"
#include "game/events/expeditions/items/expedition_dynamite_state.h"
#include "game/events/expeditions/items/lit_dynamite_ledger.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/states/state.h"
#include "game/profile/items/contract.h"
#include "game/ui/framework/service/ui_service.h"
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
  // The first cell of the tile, which fits the four by four tiles of TestExpeditionTiles.
  Vector2Int Position() const override { return {Tile.X * 4, Tile.Y * 4}; }
  Vector2Int TilePosition() const override { return Tile; }
  bool StartTask(Vector2Int, bool) override { return false; }
  bool StartTask(uint32_t itemId, Task<bool>& task) override {
    // One task at a time for an item: a second order is refused until Finish has taken the first
    // out.
    if (Refuse || Works.contains(itemId)) return false;
    // The lookup creates the source, and the caller waits on its task until the test calls Finish.
    task = Works[itemId].GetTask();
    return true;
  }
  bool ContainsTask(const Ref<ILocationItem>&) const override { return false; }
  bool IsBusy() const override { return !Works.empty(); }
  Ref<IPivot> GetPivot(PivotType, const std::string&) const override { return nullptr; }

  // Ends the work on an item: true when done, false when called off.
  void Finish(uint32_t itemId, bool done) {
    // The entry leaves the map before its task completes, so whoever was waiting finds the item
    // free for a new order. An id without work does nothing.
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
  // Whole-number division: cell (20, 20) is in tile (5, 5), and so is cell (23, 23).
  Vector2Int GetTilePosition(Vector2Int cell) const override { return {cell.X / 4, cell.Y / 4}; }
};

// The town as a map of expedition items in plain sight, with an explorer and blasts.
class TestExpeditionLogic final : public BaseLocationLogicProvider,
                                  public ITownLocationLogic,
                                  public Testing::StubTiledLogic,
                                  public IExpeditionLogic {
public:
  // The game builds the logic from content, so a test cannot pass an explorer in. This shared slot
  // lets both sides reach the same one, also when a restart builds a new logic.
  static Ref<TestExplorer>& Explorer() {
    static Ref<TestExplorer> explorer;
    return explorer;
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
    // Offers all items of the map. The shared function picks from them by cell and damage.
    CollectExpeditionItemsForExplosion(LocationItemsUtility::Provider()->GetLocationItems(), cell, damage, *result);
  }

private:
  Task<> OnRun() override {
    co_await BaseLocationLogicProvider::OnRun();
    // Created before the subscription below, whose handler uses it.
    _explosions = New<ExpeditionItemsExplosionModule>(New<Context>("town"), this, nullptr);
    // The end of an explosion is announced by message, and its damage takes effect here.
    _blasts = Message::Expedition::Explosion::End::Subscribe(this, [this](const auto& blast) {
      _explosions->Explode(blast.AxialPosition, blast.Damage, blast.LocationItemModel);
    });
  }

  Ref<ILocationTilesModule> _tiles = New<TestExpeditionTiles>();
  Ref<ExpeditionItemsExplosionModule> _explosions;
  // Declared after the module that its handler uses, so it is destroyed before it.
  Subscription _blasts;

  STORED(TestExpeditionLogic, BaseLocationLogicProvider);
};
REGISTER_STORED(TestExpeditionLogic);

namespace {

// Builds the config of an obstacle that costs the given count of a consumable and gives 7 coins.
// The extra text lands inside the state's config right after its last member, so it has to begin
// with a comma.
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

// Starts the town with a chosen layout, item configs and energy, and gives short ways to a live
// item and its state.
class ExpeditionItemsTest : public ItemsTest {
protected:
  void SetUp() override {
    ItemsTest::SetUp();
    // A new explorer for each test, so that no unfinished work is carried over. It must be there
    // before Start, as the logic reads it from the slot.
    TestExpeditionLogic::Explorer() = New<TestExplorer>();
  }
  void TearDown() override {
    ItemsTest::TearDown();
    // Dropped only after the game has been torn down, because the logic hands out the explorer
    // until then.
    TestExpeditionLogic::Explorer() = nullptr;
  }

  static TestExplorer& Explorer() { return *TestExpeditionLogic::Explorer(); }

  // `items` are records of the initial layout; `configs` map an item's file name to its config.
  void Start(const std::string& items, const std::vector<std::pair<std::string, std::string>>& configs,
             int energy = 500) {
    const std::string path = "location/town/Process/LoadLocation_town.json";
    std::string process = ReadContentFolder("content").at(path);
    const std::string town = R"("$type": "TownLocationLogicProvider")";
    // Swaps only the type name and leaves the rest of the process as it is. If the name were not
    // found, replace would throw and the test would stop here.
    process.replace(process.find(town), town.size(), R"("$type": "TestExpeditionLogic")");
    SetContent(path, process);
    // Configs and layout must be in place before the game starts below, as it loads them then.
    for (const auto& [name, config] : configs) SetContent("events/expeditions/LocationItems/" + name + ".json", config);
    SetLayout(items);
    // The 100 coins are the base for the reward checks: one cleared obstacle makes 107.
    StartWithState(R"({ "consumables": { "level": 8, "energy": )" + std::to_string(energy) +
                   R"(, "coin": 100 }, "locations": { "town": { "state": "started" } } })");
    Player::Wait(2s);
  }

  static std::string Record(const std::string& uid, uint32_t id, Vector2Int cell, const std::string& state = "idle") {
    return Format(R"({{ "Uid": "{0}", "ItemId": {1}, "Column": {2}, "Row": {3}, "State": "{4}" }})", uid, id, cell.X,
                  cell.Y, state);
  }

  // Null once the item is gone from the map, which is how the tests see a removal.
  static Ref<ILocationItem> Live(uint32_t id) { return Items()->TryGetLocationItem(id); }
  template <class T>
  static Ref<T> StateOf(uint32_t id) {
    // Also null when the item is there but in a state of another kind.
    const auto item = Live(id);
    return item ? As<T>(item->ActiveState()) : nullptr;
  }
};

// One time plus one for each full hundred, three at most: 99 gives 1, 199 gives 2, and 900 would
// give 10 but is held at 3.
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
  // The grass costs coins. It cannot be selected, although the player has more than the 5 it asks
  // for.
  EXPECT_FALSE(StateOf<ExpeditionDestroyableState>(902)->CanSelect());
  EXPECT_EQ(rock->ActionIterations(), 1);

  // Called off on the way: nothing is paid.
  Await(DestroyLocationItemCommand{Live(901)}.Execute());
  // Set while the explorer is at work, and cleared again when the work is called off.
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
  // One payment of 50 from 500, despite the two orders.
  EXPECT_EQ(Count("energy"), 450);
  EXPECT_EQ(Count("coin"), 107);
  EXPECT_FALSE(Live(901));

  // Its removal with drops, which a blast would make, gives nothing more.
  rock->DropConsumables();
  // The test still holds the state after its item has gone, so it can ask for the drops again. The
  // reward has been given and is not repeated.
  EXPECT_EQ(Count("coin"), 107);
  // The removal must be part of the saved game, or the rock would be back after the restart.
  SaveAndRestart();
  Player::Wait(2s);
  EXPECT_FALSE(Live(901));
}

TEST_F(ExpeditionItemsTest, ShortEnergyPaysWhatThereIsAndTheRestIsWhatTheNextTryCosts) {
  // The player has 30 energy for a rock that costs 50.
  Start(Record("rock", 901, {20, 20}), {{"rock", Obstacle(50)}}, 30);
  const auto rock = StateOf<ExpeditionDestroyableState>(901);
  Await(DestroyLocationItemCommand{Live(901)}.Execute());
  Explorer().Finish(901, true);
  // The shortage opens the energy bank, which is closed again before the counts are read.
  Player::Reach("EnergyBank");
  Player::Back();
  Player::Wait(1s);
  EXPECT_EQ(Count("energy"), 0);
  // What is still to pay is kept with the item: 50 less the 30 paid leaves 20.
  EXPECT_EQ(GetResource(*Live(901)->Model()), 20u);
  // The rock is free for another order and does not wait for the missing energy.
  EXPECT_FALSE(rock->WaitingForDestroy);

  // The rest stays over a restart, and is all that the next try takes.
  SaveAndRestart();
  Player::Wait(2s);
  ASSERT_EQ(GetResource(*Live(901)->Model()), 20u);
  SetCount("energy", 25);
  Await(DestroyLocationItemCommand{Live(901)}.Execute());
  Explorer().Finish(901, true);
  Player::Wait(2s);
  // Only the remaining 20 are taken from the 25, not the full 50.
  EXPECT_EQ(Count("energy"), 5);
  EXPECT_FALSE(Live(901));
}

// A blast takes the nearest first, as far as its damage pays, and wears down the first it cannot pay for.
TEST_F(ExpeditionItemsTest, ABlastRemovesWhatItsDamagePaysForAndWearsDownTheNext) {
  // One blast with its outcome: the ids that stay, and what the first of them still has to give.
  struct Case {
    uint32_t Damage;
    std::vector<uint32_t> Left;  // Ids still on the map.
    uint32_t WornResource;       // Of the first left, when it was touched.
  };
  // The costs are 4, 4 and 5, at one, two and four cells from the blast. Damage 10 clears both
  // small ones and its last 2 bring the five down to 3. Damage 8 is used up by the small ones, so
  // the third still reads 5. Damage 3 cannot pay for the first, which drops from 4 to 1, and all
  // three stay.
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
    // Each removed item gives its 7 coins, so two make 114. Wearing an item down gives none.
    EXPECT_EQ(Count("coin"), 100 + 7 * static_cast<int>(3 - left.size())) << test.Damage;
    // Each case needs a fresh game, so the fixture is taken down and set up by hand. The last pass
    // leaves it set up for the TearDown that gtest calls itself.
    TearDown();
    SetUp();
  }
}

TEST_F(ExpeditionItemsTest, TwoBlastsAtOnceNeverTakeAnItemTwiceAndLeaveWhatIsNotForDynamite) {
  const std::string plain = Obstacle(4);
  std::string unsuitable = plain;
  // The 40 characters are the 39 of the flag with its comma and the line break after them, so the
  // JSON stays whole.
  unsuitable.erase(unsuitable.find(R"("_logicFlags": ["SuitableForDynamite"],)"), 40);
  Start(Record("small", 901, {21, 20}) + "," + Record("plain", 902, {20, 21}),
        {{"small", plain}, {"plain", unsuitable}});
  const auto module =
      As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic())->LocationItemsExplosionModule();
  // Nothing runs between the two calls, so the second blast comes before the first has been waited
  // for. Either alone could pay the cost of 4 many times over.
  module->Explode({20, 20}, 50, nullptr);
  module->Explode({20, 20}, 50, nullptr);
  Player::Wait(1s);
  EXPECT_FALSE(Live(901));
  // It stands as near to the blast as the other, so the missing flag is what keeps it.
  EXPECT_TRUE(Live(902));
  // One reward of 7 on top of 100: the second blast did not take the item again.
  EXPECT_EQ(Count("coin"), 107);
}

}  // namespace
}  // namespace Tidewell
