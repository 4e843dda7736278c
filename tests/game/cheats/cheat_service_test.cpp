/*
 * Checks who gets the cheats, how cheats are grouped into categories, which cheat configs load,
 * and one cheat at work on a location. The tests that need a running game play against the local
 * server and start twice: a first start yields the player's id, and a later one launches with that
 * id in the server's tester list. The list and the player's state are set after the game begins
 * and before it launches. The texts and the config checks start no game.
 */
#include <gtest/gtest.h>

#include "app/local_server_transport.h"
#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/stored/stored_reader.h"
#include "game/cheats/debug/debug_ui.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/state/state_model.h"
#include "game/services/cheats/cheats.h"
#include "game/services/cheats/i_cheat_service.h"
#include "server/local_server.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

class CheatServiceTest : public ProfileTest {
protected:
  // The player's id, from a first start.
  std::string FirstStart() {
    // The id is read while the session is up, and the game is stopped so that the caller can begin
    // it again with a tester list in place.
    StartGame();
    const std::string id = Model<IStateModel>()->CurrentId();
    StopGame();
    return id;
  }

  // An empty optional for testers stands for no list at all, which differs from a list that lacks
  // the player.
  void StartListing(std::optional<std::string> testers, bool flag) {
    BeginGame();
    // The state is read, changed in one field and written back, so whatever else the first start
    // left in it stays.
    Json state = Server().PlayerState();
    state.Set("cheatEnabled", flag);
    Server().SetPlayerState(state);
    Server().Server().SetTesters(std::move(testers));
    RunUntilLaunched();
  }
};

TEST_F(CheatServiceTest, TheServerListsTheTestersAndTheStateFlagCountsOnlyForAListThatExists) {
  const std::string id = FirstStart();
  // The space in "someone, " keeps the id from matching, so that list turns cheats on only
  // together with the flag. With no list the flag alone does nothing, and the id with an "x" added
  // shows that a longer entry is no match.
  const struct {
    std::optional<std::string> Testers;
    bool Flag;
    bool IsOn;
  } cases[] = {
      {std::nullopt, true, false},    {"someone," + id, false, true}, {"someone, " + id, false, false},
      {"someone, " + id, true, true}, {id + "x", false, false},
  };
  for (const auto& [testers, flag, isOn] : cases) {
    StartListing(testers, flag);
    EXPECT_EQ(CheatUtility::IsCheatEnabled(), isOn) << testers.value_or("(none)") << " " << flag;
    // Set in every case, also with cheats off, so that a time scale of 1 shows the setting being
    // ignored and not merely missing.
    CheatUtility::Service()->SetCheat(CheatParameters::Speedup, {.Enabled = true, .Value = 3.f});
    EXPECT_EQ(CheatUtility::GetTimeScale(), isOn ? 3.f : 1.f);
    StopGame();
  }
}

// The frame rate keeps its tenths, so that a drop of half a frame shows; the memory is whole mebibytes.
TEST(DebugButtonTextsTest, TheFrameRateHasOneDecimalAndTheMemoryNone) {
  for (const auto& [fps, text] : {std::pair{59.74f, "FPS: 59.7"}, {60.f, "FPS: 60.0"}, {0.f, "FPS: 0.0"}})
    EXPECT_EQ(DebugButtonTexts::Fps(fps), text) << fps;
  EXPECT_EQ(DebugButtonTexts::Memory(412), "MEM: 412");
}

// Carries just a name and a bit mask of categories, written straight into the base's fields. Use
// is empty because the test looks only at where a cheat is listed.
class NamedCheat final : public BaseCheat {
public:
  NamedCheat(std::string name, int categories) {
    _name = std::move(name);
    _category = CheatCategory(categories);
  }
  void Use() override {}
};

class ThreeCategories final : public ICheatCategoryConfig {
public:
  const AssetReference& CheatButtonReference() const override { return _button; }
  std::vector<CheatCategoryKey> GetCategories(CheatCategory category) const override {
    std::vector<CheatCategoryKey> keys;
    // The number is the sort order: "second" comes first with 1, while "first" and "third" tie at
    // 5 and show that a tie keeps the config's sequence.
    const CheatCategoryKey all[] = {{"first", 5}, {"second", 1}, {"third", 5}};
    // Bit n of the mask selects entry n, so 0b101 gives "first" and "third".
    for (int index = 0; index < 3; ++index)
      if (category.Intersect(1 << index)) keys.push_back(all[index]);
    return keys;
  }

private:
  AssetReference _button;
};

TEST_F(CheatServiceTest, CheatsAreSortedIntoTheirCategoriesByOrderAndNullsAreLogged) {
  const Ref<ICheat> a = New<NamedCheat>("a", 0b101);
  const Ref<ICheat> b = New<NamedCheat>("b", 0b010);
  const Ref<ICheat> c = New<NamedCheat>("c", 0b100);
  // The config is a temporary that ends with this statement, so the categories must not refer back
  // to it.
  const CheatCategories categories = BuildCheatCategories({a, nullptr, nullptr, b, c}, ThreeCategories());

  ASSERT_EQ(categories.size(), 3u);
  EXPECT_EQ(categories[0]->Name(), "second");
  EXPECT_EQ(categories[1]->Name(), "first");
  EXPECT_EQ(categories[2]->Name(), "third");
  EXPECT_EQ(categories[1]->GetCheats(), Cheats{a});
  // Cheats within a category keep the order in which they were passed in.
  EXPECT_EQ(categories[2]->GetCheats(), (Cheats{a, c}));
  // Both nulls follow "a", and a null does not count as the previous cheat, so the same message
  // comes twice.
  EXPECT_EQ(TakeErrors("Found null reference cheat! Previous cheat: a"), 2);
}

// A tester's click bomb on Misty Cove: with the switch on, a double tap on open ground blasts what stands round it with
// the switch's damage; off, it does nothing.
// A cheat config whose cheat has no label or no category, or a category config without categories, does not load.
TEST(CheatConfigChecksTest, EveryCheatNeedsItsLabelAndACategory) {
  // Named is the part of the error that points at the field. In the first case entry 0 is sound,
  // so the index 1 shows that the faulty entry is the one reported. A label of one space counts as
  // missing.
  const struct {
    const char* Json;
    const char* Named;
  } cases[] = {
      {R"({"$type": "CheatConfig", "_cheats": [{"$type": "ClearBoostersCheat", "_name": "Clear", "_category": {"_flags": 1}},
           {"$type": "ClearBoostersCheat", "_category": {"_flags": 1}}]})",
       "_cheats[1]: a cheat needs its label"},
      {R"({"$type": "CheatConfig", "_cheats": [{"$type": "ClearBoostersCheat", "_name": "Clear"}]})",
       "_cheats[0]: a cheat needs a category"},
      {R"({"$type": "SingleCheatConfig", "_cheat": {"$type": "ReloadGameCheat", "_name": " ", "_category": {"_flags": 2}}})",
       "_cheat: a cheat needs its label"},
      {R"({"$type": "CheatCategoryConfig", "_categories": []})", "_categories: the popup needs its categories"},
      {R"({"$type": "UpdateConsumableCheat", "_name": "Coins", "_category": {"_flags": 1}, "_countDelta": 5})",
       "_consumableConfig: the cheat needs the good it changes"},
      {R"({"$type": "ShowChangeConsumablePopupCheat", "_name": "Change", "_category": {"_flags": 1}})",
       "_consumableConfig: the cheat needs the good it changes"},
      {R"({"$type": "ChangeStorageConsumablePopupCheat", "_name": "Silo", "_category": {"_flags": 1}})",
       "_storageKind: the cheat needs the storage it lists"},
  };
  for (const auto& [json, named] : cases) {
    try {
      LoadStored(Json::Parse(json), "trial/Cheats.json");
      ADD_FAILURE() << json << " loaded";
    } catch (const ContentError& error) {
      // Searched for as a part, since the error may say more than this. An exception of another
      // type is not caught here and fails the test.
      EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
    }
  }
  // A label made from the cheat's settings counts, and a null entry is left to the service, which names it.
  EXPECT_NO_THROW(LoadStored(Json::Parse(R"({"$type": "CheatConfig", "_cheats": [null,
      {"$type": "AddConsumableBoostersCheat", "_category": {"_flags": 4}, "_boosterUid": "booster_speedup"}]})"),
                             "trial/Boosters.json"));
}

TEST_F(CheatServiceTest, TheClickBombBlastsWhereATesterDoubleTapsOnAnExpedition) {
  const std::string id = FirstStart();
  BeginGame();
  Server().SetPlayerState(Json::Parse(R"({"locations": {"town": {"state": "started"}},
    "consumables": {"level": 6, "energy": 200}, "persistentData": {"expeditions_available": "true",
    "welcome_heard": "yes"}, "quests": {"closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill",
    "feed_hens", "cook_dish", "fill_order"], "lastClosed": "fill_order"}})"));
  Server().Server().SetTesters(id);
  RunUntilLaunched();
  ASSERT_TRUE(CheatUtility::IsCheatEnabled());
  const auto [started, handler] = Await(LoadLocationCommand("location_1").Execute());
  ASSERT_TRUE(started);
  // The command's result tells that loading has started; the items can be looked up only once the
  // handler reports completion.
  Await(handler->WaitCompletion());
  RunFor(2s);

  const auto items = Session::Provider::Get<ILocationItemsProvider>();
  // Looks the tuft up afresh on each call and picks it by its cell, so a null result means that
  // none stands at 13, 33 any more.
  const auto grass = [&] {
    for (const auto& item : items->TryGetLocationItems("grass_tuft"))
      if (item->Model()->AxialPosition() == Vector2Int{13, 33}) return item;
    return Ref<ILocationItem>();
  };
  // Without this check the last expectation could pass on a map that never had the tuft.
  ASSERT_TRUE(grass());
  const auto grid = LocationUtility::Service()->GetLocationGrid(LocationGridType::Default);
  const auto doubleTap = [&] {
    // The tap lands on 14, 33, one cell beside the tuft, so the tuft can go only if the blast
    // reaches past the tapped cell.
    Message::Input::DoubleClick::Publish(New<WorldClickTarget>(grid->GetWorldPosition(Vector2Int{14, 33})));
    RunFor(5s);
  };
  doubleTap();
  EXPECT_TRUE(grass());

  CheatUtility::Service()->SetCheat(CheatParameters::ClickBomb, {.Enabled = true, .Value = 10});
  doubleTap();
  EXPECT_FALSE(grass());
}

}  // namespace
}  // namespace Tidewell
