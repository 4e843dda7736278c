/*
 * Runs sea creatures and bottles on the town map and checks what they ask for, give out and leave
 * in the saved state. Stub tiles and a submarine that finishes its jobs at once stand in for the
 * real map, so only the item states are at work. Each test passes item records and JSON configs to
 * Start, which has to put all content in place before the game starts. It then acts on the live
 * state or the open letter, lets game time pass, and compares counts and stored data, often again
 * after a restart.
 */
#include <map>
#include <tuple>

#include "base/async/task_source.h"
#include "base/text/format.h"
#include "game/events/underwater/items/underwater_bottle_state.h"
#include "game/events/underwater/items/underwater_sea_life_state.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "tests/game/location/tiles/tiled_stubs.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"
#include "tools/pack_builder/pack_builder.h"

namespace Tidewell {

// The submarine of the test map: every task it is given is done at once.
class TestSubmarine final : public ILocationCharacterModule {
public:
  Task<> Initialize() override { return {}; }
  void Release() override {}
  Vector2Int StartCharacterPosition() const override { return {}; }
  Vector2Int StartTilePosition() const override { return {}; }
  Vector2Int Position() const override { return {}; }
  Vector2Int TilePosition() const override { return {}; }
  bool StartTask(Vector2Int, bool) override { return false; }
  // The overload for work on an item accepts every id and hands back a task already finished with
  // true, so a state waiting for the submarine goes on without any sailing. The overload above
  // refuses plain moves.
  bool StartTask(uint32_t, Task<bool>& task) override {
    task = Task<bool>::FromResult(true);
    return true;
  }
  bool ContainsTask(const Ref<ILocationItem>&) const override { return false; }
  bool IsBusy() const override { return false; }
  Ref<IPivot> GetPivot(PivotType, const std::string&) const override { return nullptr; }
};

// The town as an underwater map in plain sight, with a submarine.
class TestUnderwaterItemsLogic final : public BaseLocationLogicProvider,
                                       public ITownLocationLogic,
                                       public Testing::StubTiledLogic {
public:
  Ref<ILocationTilesModule> LocationTilesModule() const override { return _tiles; }
  Ref<ILocationCharacterModule> CharacterModule() const override { return _submarine; }

private:
  // Both modules are made once with the provider, so the accessors return the same instances on
  // every call.
  Ref<ILocationTilesModule> _tiles = New<Testing::StubTilesModule>();
  Ref<ILocationCharacterModule> _submarine = New<TestSubmarine>();

  STORED(TestUnderwaterItemsLogic, BaseLocationLogicProvider);
};
// Registration lets the "$type" name that Start writes into the town's process resolve to this
// class.
REGISTER_STORED(TestUnderwaterItemsLogic);

namespace {

// Asks for 3 corn, open from level 1, or 2 silk, open from level 8.
constexpr char SEA_LIFE[] =
    R"({ "$type": "LocationItemConfig", "_locationItemKind": "obstacle", "_startStateId": "idle",
  "_stateConfigs": [{ "$type": "UnderwaterSeaLifeStateConfig", "_stateId": "idle", "_viewReference": "Views/bush",
    "_requestAttachments": [
      { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/corn", "_count": 3 },
      { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/silk", "_count": 2 }],
    "_dropAttachments": { "_attachments": [
      { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/coin", "_count": 7 }] } }] })";

// A bottle whose letter holds 2 diamonds, and 5 coins but for a chance of 0, and which goes once read.
std::string Bottle(float probability) {
  // The probability is spliced in between two raw strings. std::to_string writes 1.f as 1.000000,
  // which is still a valid JSON number. Exit point 0 carries the action that removes the bottle.
  return R"({ "$type": "LocationItemConfig", "_locationItemKind": "obstacle", "_startStateId": "idle",
    "_stateConfigs": [{ "$type": "UnderwaterBottleStateConfig", "_stateId": "idle", "_viewReference": "Views/bush",
      "_popupReference": "UnderwaterLetterPopupModel",
      "_itemDataConfigs": [{ "_texts": ["underwater.letter.title"], "_characterUid": "marina" }],
      "_enclosed": [{ "ItemConsumableConfig": "Consumables/diamond", "Count": 2 }],
      "_dropOptionRandom": { "_probability": )" +
         std::to_string(probability) + R"(, "_items": [{ "ItemConsumableConfig": "Consumables/coin", "Count": 5 }] },
      "_exitPoints": [{ "_exitPointId": 0, "_action": { "$type": "RemoveLocationItemAction" } }] }] })";
}

class UnderwaterItemsTest : public ItemsTest {
protected:
  // Each name in configs becomes a file name and must match the Uid given to Record, as "fish"
  // does. The consumables argument is pasted into the saved state as it stands, so it has to be a
  // whole JSON object.
  void Start(const std::string& items, const std::vector<std::pair<std::string, std::string>>& configs,
             const std::string& consumables) {
    const std::string path = "location/town/Process/Town.json";
    std::string process = ReadContentFolder("content").at(path);
    // Only the logic type of the shipped process is swapped; the rest of it stays in force.
    process = WithTownLogic(process, R"("$type": "TestUnderwaterItemsLogic")");
    SetContent(path, process);
    for (const auto& [name, config] : configs) SetContent("events/underwater/LocationItems/" + name + ".json", config);
    SetLayout(items);
    StartWithState(R"({ "consumables": )" + consumables + R"(, "locations": { "town": { "state": "started" } } })");
    Player::Wait(2s);
  }

  static std::string Record(const std::string& uid, uint32_t id) {
    // Doubled braces come out as single ones. The column follows from the id, so items stand side
    // by side: 901 lands in column 21 and 902 in 22. Ids must be at least 880, as the unsigned
    // subtraction would wrap below that.
    return Format(R"({{ "Uid": "{0}", "ItemId": {1}, "Column": {2}, "Row": 20, "State": "idle" }})", uid, id, id - 880);
  }

  static Ref<ILocationItem> Live(uint32_t id) { return Items()->TryGetLocationItem(id); }
  // Gives null both when the item is gone and when its active state is of another type, so a test
  // can assert on the result before using it.
  template <class T>
  static Ref<T> StateOf(uint32_t id) {
    const auto item = Live(id);
    return item ? As<T>(item->ActiveState()) : nullptr;
  }
  static Ref<IUiElementHandler> Letter() {
    Ref<IUiElementHandler> letter;
    // The search is run for its side effect: the predicate keeps the matching handler in letter
    // and answers true once it has one. With no letter open the result stays null.
    Session::Service::Get<IUiService>()->ElementsModule()->HasHandler([&](const Ref<IUiElementHandler>& handler) {
      if (As<UnderwaterLetterPopupModel>(handler->Model())) letter = handler;
      return letter != nullptr;
    });
    return letter;
  }
  static bool IsLetterShown() { return Letter() != nullptr; }
  // The const view picks the reading form of Data(), while tests assign through the writable one.
  // The item must be live, and the text is compared exactly, without spaces.
  static std::string Request(uint32_t id) { return std::as_const(Live(id)->Model()->Data()).ToText(); }
};

}  // namespace

// Below level 8 the creature can only ask for corn; what it asks is kept over a restart.
TEST_F(UnderwaterItemsTest, ASeaCreatureAsksOnceForWhatThePlayersLevelAllowsAndKeepsItsRequest) {
  Start(Record("fish", 901), {{"fish", SEA_LIFE}}, R"({ "level": 2, "corn": 1, "coin": 100 })");
  ASSERT_TRUE(StateOf<UnderwaterSeaLifeState>(901));
  EXPECT_EQ(Request(901), R"({"idle":{"req":{"corn":3}}})");
  // The player holds 1 corn of the 3 asked, so held and asked differ and cannot be mixed up
  // unnoticed.
  const auto [config, held, asked] = Await(StateOf<UnderwaterSeaLifeState>(901)->GetConsumableInfo());
  ASSERT_TRUE(config);
  EXPECT_EQ(config->Uid(), "corn");
  EXPECT_EQ(held, 1);
  EXPECT_EQ(asked, 3);

  SaveAndRestart();
  Player::Wait(2s);
  EXPECT_EQ(Request(901), R"({"idle":{"req":{"corn":3}}})");
}

// Data that is there already is kept as it stands, and a request that does not read gives nothing to feed.
TEST_F(UnderwaterItemsTest, ASeaCreatureWithDataKeepsItAndAnUnreadableRequestAsksForNothing) {
  Start(Record("fish", 901) + "," + Record("fish", 902), {{"fish", SEA_LIFE}}, R"({ "level": 2, "silk": 5 })");
  // The first start has already given both creatures a request. These lines overwrite it, and the
  // models must be stored before the restart for the states to begin from this data.
  Live(901)->Model()->Data() = Json::Parse(R"({ "idle": { "req": { "silk": "two" } } })");
  Live(902)->Model()->Data() = Json::Parse(R"({ "idle": { "req": { "silk": 2 } } })");
  Await(StoreLocationItemModel(Live(901)->Model()));
  Await(StoreLocationItemModel(Live(902)->Model()));
  SaveAndRestart();
  Player::Wait(2s);

  EXPECT_EQ(Request(901), R"({"idle":{"req":{"silk":"two"}}})");
  // An empty config is the sign that there is nothing to feed, so the click below must neither
  // spend silk nor remove the creature.
  EXPECT_FALSE(std::get<0>(Await(StateOf<UnderwaterSeaLifeState>(901)->GetConsumableInfo())));
  StateOf<UnderwaterSeaLifeState>(901)->OkClick();
  Player::Wait(2s);
  EXPECT_TRUE(Live(901));
  EXPECT_EQ(Count("silk"), 5);

  // A request stored before a level was reached stands.
  EXPECT_EQ(std::get<2>(Await(StateOf<UnderwaterSeaLifeState>(902)->GetConsumableInfo())), 2);
}

TEST_F(UnderwaterItemsTest, FeedingASeaCreatureSpendsItsRequestDropsItsRewardsOnceAndTakesItAway) {
  Start(Record("fish", 901), {{"fish", SEA_LIFE}}, R"({ "level": 2, "corn": 5, "coin": 100 })");
  // This reference keeps the state alive after its item has been removed, which the later direct
  // call to DropConsumables needs.
  const auto fish = StateOf<UnderwaterSeaLifeState>(901);
  ASSERT_TRUE(fish);
  fish->OkClick();
  Player::Wait(3s);
  // 5 corn less the 3 asked leaves 2, and 100 coins plus the reward of 7 make 107.
  EXPECT_EQ(Count("corn"), 2);
  EXPECT_EQ(Count("coin"), 107);
  EXPECT_FALSE(Live(901));
  fish->DropConsumables();
  EXPECT_EQ(Count("coin"), 107);
  SaveAndRestart();
  Player::Wait(2s);
  EXPECT_FALSE(Live(901));
}

// The letter opens by itself and shows each good that came with it; reading it gives them, once, and the bottle goes.
TEST_F(UnderwaterItemsTest, ABottleOpensIntoALetterWhoseGiftsComeWhenItIsClosed) {
  // With probability 1 the 5 coins join the diamonds: two gifts and 105 coins. With 0 only the
  // diamonds come: one gift and still 100 coins.
  for (const auto& [probability, coins, gifts] : {std::tuple{1.f, 105, 2u}, {0.f, 100, 1u}}) {
    Start(Record("bottle", 901), {{"bottle", Bottle(probability)}}, R"({ "level": 2, "coin": 100, "diamond": 10 })");
    ASSERT_TRUE(IsLetterShown()) << probability;
    EXPECT_EQ(As<UnderwaterLetterPopupModel>(Letter()->Model())->Gifts().size(), gifts) << probability;
    // Nothing is paid out while the letter is open; hiding it is what hands over the gifts.
    EXPECT_EQ(Count("coin"), 100);
    EXPECT_EQ(Count("diamond"), 10);
    Await(HideElementCommand(Letter()).Execute());
    Player::Wait(2s);
    EXPECT_FALSE(IsLetterShown());
    EXPECT_EQ(Count("coin"), coins) << probability;
    EXPECT_EQ(Count("diamond"), 12) << probability;
    EXPECT_FALSE(Live(901)) << probability;
    // The restart shows that the gifts and the removal were saved: the counts stay the same and no
    // letter opens again.
    SaveAndRestart();
    Player::Wait(2s);
    EXPECT_EQ(Count("coin"), coins) << probability;
    EXPECT_EQ(Count("diamond"), 12) << probability;
    EXPECT_FALSE(Live(901)) << probability;
    EXPECT_FALSE(IsLetterShown());
    // The second probability needs a fresh game, so the fixture is reset by hand. The SetUp after
    // the last round leaves it ready for the TearDown that gtest runs itself.
    TearDown();
    SetUp();
  }
}

}  // namespace Tidewell
