#include <ranges>

#include "base/async/when.h"
#include "base/stored/stored_reader.h"
#include "base/text/format.h"
#include "engine/assets/assets.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene.h"
#include "engine/text/text_layout.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/core/files/file_utility.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/consumables/lens/find_location_item_with_tool_command.h"
#include "game/economy/energy/cafeteria/cafeteria_messages.h"
#include "game/economy/energy/cafeteria/energy_factory_module.h"
#include "game/economy/energy/cafeteria/energy_factory_order.h"
#include "game/economy/energy/consumable_generator_module.h"
#include "game/economy/energy/energy_consumable_config.h"
#include "game/economy/energy/energy_generator_provider.h"
#include "game/economy/energy/spend_energy_command.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/states/base_state.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/state/state_model.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class EnergyTest : public ItemsTest {
protected:
  static int CountOf(const std::string& uid) { return ConsumableUtility::GetConsumableCount(uid); }
  static DateTime Now() { return Session::Service::Get<ITimeService>()->CurrentTime(); }
  static Ref<IEnergyFactoryModule> Cafeteria() {
    return Session::Provider::Get<IEnergyProvider>()->GetEnergyFactoryModule();
  }

  Ref<ItemConsumableConfig> ConfigOf(const std::string& uid) {
    return Await(ConsumableUtility::TryGetConsumableConfigByUid(uid));
  }

  void SetCount(const std::string& uid, int count) {
    Await(SetConsumablesCommand{.Consumables = {{ConfigOf(uid), count}}, .SourceActionName = "test"}.Execute());
  }

  EnergyCapacity Capacity() { return Await(EnergyConsumableConfig::OfGame()->GetCapacity()); }
  static TimeSpan Unit() { return EnergyConsumableConfig::OfGame()->DefaultRestoreDuration(); }
};

TEST_F(EnergyTest, ItComesBackWhileAwayUpToTheCapacityAndASurplusStays) {
  StartGame();
  const int capacity = Capacity().Capacity;
  const int start = CountOf("energy");
  ASSERT_LT(start + 10, capacity);
  SaveAndRestart(10 * Unit() + Unit() / 2);
  EXPECT_EQ(CountOf("energy"), start + 10);
  SaveAndRestart(capacity * Unit());
  EXPECT_EQ(CountOf("energy"), capacity);
  SetCount("energy", capacity + 60);
  SaveAndRestart(10 * Unit());
  EXPECT_EQ(CountOf("energy"), capacity + 60);
}

// The bar reads as energy against its room below it; from full on, also once a dish has filled it beyond, the
// count stands alone.
TEST_F(EnergyTest, TheBarShowsTheCountAgainstTheCapacityBelowItAndAloneFromFullOn) {
  StartGame();
  const int capacity = Capacity().Capacity;
  SetCount("energy", capacity - 1);
  Player::Expect(Format("\"{}/{}\"", capacity - 1, capacity));
  for (const int count : {capacity, capacity + 30}) {
    SetCount("energy", count);
    Player::Expect(Format("\"{}\"", count));
  }
}

// A gain starts the period again; the countdown follows it, and each time it runs out a unit comes.
TEST_F(EnergyTest, TheCountdownIsTheTimeToTheNextUnitAfterAGain) {
  StartGame();
  const auto generator = Session::Provider::Get<IEnergyGeneratorProvider>();
  const TimeSpan unit = Unit();
  SetCount("energy", 50);
  RunFor(unit / 2);
  Await(AddConsumablesCommand{.Consumables = {{ConfigOf("energy"), 5}}, .SourceActionName = "test"}.Execute());
  Step(2);
  EXPECT_NEAR(TotalSeconds(generator->TimeLeft()), TotalSeconds(unit), 0.5);

  int count = CountOf("energy");
  TimeSpan left = generator->TimeLeft();
  for (auto passed = 0s; passed < 3 * unit + 2s; passed += 1s) {
    RunFor(1s);
    if (!generator->RestoreTimer()) continue;  // Between two countdowns.
    const int now = CountOf("energy");
    if (generator->TimeLeft() > left)
      EXPECT_EQ(now, count + 1) << "the countdown began again after " << passed.count() << " s without a unit";
    else
      EXPECT_EQ(now, count) << "a unit came before the countdown ran out, after " << passed.count() << " s";
    count = now;
    left = generator->TimeLeft();
  }
  EXPECT_EQ(count, 55 + 3);
}

// The bar in the energy bank puts a whole capacity on top for diamonds, armed first as every price. Short of them it
// opens only their bank, once however often it is pressed meanwhile, and takes nothing.
TEST_F(EnergyTest, TheBarInTheEnergyBankFillsUpForDiamondsOrOpensTheirBankOnce) {
  StartGame();
  SetCount("energy", 120);
  SetCount("diamond", 5);
  Player::Tap("TownScreen/Energy/Plus");
  Player::Expect("\"Fill up\"");
  const auto refill = Scene::Find("Refill")->GetComponent<ConfirmButton>();
  for (int press = 0; press < 2; ++press) refill->OnPressed();
  Player::Reach("OfferBankPopupModel");
  Player::Back();
  Player::ExpectNo("OfferBankPopupModel");
  EXPECT_EQ(CountOf("energy"), 120);
  EXPECT_EQ(CountOf("diamond"), 5);

  SetCount("diamond", 50);
  Player::ExpectNo("\"Fill up\"");
  Player::Tap("TownScreen/Energy/Plus");
  Player::Tap("Refill");
  Player::Expect("\"Tap again to pay\"");
  EXPECT_EQ(CountOf("diamond"), 50);
  Player::Tap("Refill");
  RunFor(1s);
  EXPECT_EQ(CountOf("diamond"), 10);
  EXPECT_EQ(CountOf("energy"), 120 + Capacity().Capacity);
}

TEST_F(EnergyTest, ASpeedBoosterThatRanOutWhileAwayCountsForItsShare) {
  SetContent("economy/goods/Boosters/Catalogue.json", R"({"$type": "BoostersContainerConfig", "_boosters": [
      {"_uid": "booster_speedup", "_kind": "speedup", "_configReference": "Consumables/booster_speedup"},
      {"_uid": "haste", "_kind": "energy_regen_speed", "_configReference": "Boosters/haste"}]})");
  SetContent("test/Boosters/haste.json",
             R"({"$type": "TemporaryBoosterConfig", "_kind": "energy_regen_speed", "_duration": 65, "_strength": 0.5,
          "_titleKey": "booster.max_energy.title", "_descriptionKey": "booster.max_energy.desc"})");
  StartGame();
  const int start = CountOf("energy");
  const TimeSpan unit = Unit();
  ASSERT_EQ(unit, 30s) << "the booster's share below is figured for half of that";
  Await(ActivateTemporaryBoosterCommand{"haste"}.Execute());
  SaveAndRestart(615s);
  // 65 s at 15 s a unit, and 550 s at 30.
  EXPECT_EQ(CountOf("energy"), start + 4 + 18);
}

// The energy's config takes all its fields, the kind of its capacity booster among them, which it only keeps.
TEST(EnergyConfigTest, ItReadsItsFieldsAndKeepsItsDefaults) {
  const auto empty =
      Cast<EnergyConsumableConfig>(LoadStored(Json::Parse(R"({"$type": "EnergyConsumableConfig"})"), "e.json"));
  EXPECT_EQ(empty->DefaultRestoreDuration(), 30s);
  const auto full = Cast<EnergyConsumableConfig>(LoadStored(Json::Parse(R"({"$type": "EnergyConsumableConfig",
      "_baseCapacity": 150, "_restoreDuration": 45, "_boosterKind": "max_energy", "_consumableUpgradeCapacity": " "})"),
                                                            "e.json"));
  EXPECT_EQ(full->DefaultRestoreDuration(), 45s);
}

TEST_F(EnergyTest, TheBoosterAmongTheRewardsRaisesTheCapacity) {
  StartGame();
  const int before = Capacity().Capacity;
  Await(AddConsumablesCommand{.Consumables = {{ConfigOf("booster_max_energy"), 1}}}.Execute());
  const EnergyCapacity raised = Capacity();
  EXPECT_GT(raised.Capacity, before);
  Player::Expect(Format("\"{}/{}\"", raised.Count, raised.Capacity));
}

TEST_F(EnergyTest, AShortagePaysWhatThereIsAndLeavesTheRestOnTheItem) {
  StartGame();
  const auto item = Item("palm");
  const SpendEnergyCommand spend{item, item->ActiveState()->View()};
  int timesOut = 0;
  const auto listener = Message::Location::OutOfEnergy::Subscribe([&] { ++timesOut; });
  std::vector<int> spent;  // As the battle pass hears it.
  const auto counted = Message::BattlePass::Task::ResourcesChanged::Subscribe(
      [&](const Message::BattlePass::Task::ResourcesChanged& m) { spent.push_back(m.Consumables.at(0).Count); });

  SetCount("energy", 120);
  SetResource(*item->Model(), 90);
  EXPECT_FALSE(Await(WasCancelled(spend.Execute())));
  EXPECT_EQ(CountOf("energy"), 30);

  // Each shortage opens the energy bank, and the work waits for another tap even when it is closed.
  const auto spendAndCloseBank = [&] {
    const Task<> payment = spend.Execute();
    Player::Reach("EnergyBank");
    Player::Back();
    return Await(WasCancelled(payment));
  };
  for (const int expectedTimesOut : {0, 1}) {
    EXPECT_TRUE(spendAndCloseBank());
    EXPECT_EQ(CountOf("energy"), 0);
    EXPECT_EQ(GetResource(*item->Model()), 60u);
    EXPECT_EQ(timesOut, expectedTimesOut);
  }
  // The 30 that went towards the second tap count as spent, and the third tap spent nothing.
  EXPECT_EQ(spent, (std::vector<int>{-90, -30}));
}

TEST_F(EnergyTest, UnderAHarderTownTheRestOfAShortageStaysWhatIsLeftToPay) {
  // Items of the town hold half as much again, from 10 up.
  const std::string town = "location/town/Locations/town.json";
  std::string config = FileUtility::ReadText("content/" + town);
  const std::string type = R"("$type": "LocationConfig",)";
  config.insert(config.find(type) + type.size(), R"( "_adaptiveComplexityConfig": { "_finalComplexities": [
      { "_uid": "hard", "_name": "hard", "_resourceScale": 1.5, "_minResourceValueForApply": 10 }] },)");
  SetContent(town, config);
  StartGame();
  RestartGame();
  ASSERT_EQ(LocationUtility::Service()->TryGetLocationModel("town")->ComplexityFinalUid(), "hard");

  const auto item = Item("palm");
  const SpendEnergyCommand spend{item, nullptr};
  SetResource(*item->Model(), ToStoredResource(90));
  ASSERT_EQ(GetResource(*item->Model()), 90u);
  for (const auto& [energy, left] : {std::pair{30, 60u}, {0, 60u}, {0, 60u}, {55, 5u}, {4, 1u}}) {
    SetCount("energy", energy);
    const Task<> payment = spend.Execute();
    Player::Reach("EnergyBank");
    Player::Back();
    EXPECT_TRUE(Await(WasCancelled(payment)));
    EXPECT_EQ(GetResource(*item->Model()), left) << "after paying " << energy;
  }

  // A level that a later content no longer has leaves what the items hold unscaled.
  LocationUtility::Service()->TryGetLocationModel("town")->SetComplexityFinalUid("gone");
  SetResource(*item->Model(), 90);
  EXPECT_EQ(GetResource(*item->Model()), 90u);
  EXPECT_EQ(ToStoredResource(40), 40u);
}

class OxygenGenerator final : public BaseConsumableGeneratorModule {
public:
  OxygenGenerator(ConsumableGeneratorData data, DateTime start) : BaseConsumableGeneratorModule(data, start) {}

private:
  DateTime GetLastUpdateTime() const override { return StateModel()->OxygenLastUpdateTime(); }
  void SetLastUpdateTime(DateTime time) override { StateModel()->SetOxygenLastUpdateTime(time); }
};

TEST_F(EnergyTest, AGeneratorModuleGrantsWholePeriodsUpToItsMaximum) {
  StartGame();
  const auto generator = New<OxygenGenerator>(ConsumableGeneratorData{ConfigOf("oxygen"), 1, 10s, 3}, Now() - 29s);
  Await(generator->Initialize());
  for (const auto& [wait, count] : {std::pair{8s, 2}, {4s, 3}, {11s, 3}}) {
    Player::Wait(wait);
    EXPECT_EQ(CountOf("oxygen"), count);
  }
  generator->Release();
}

// Long waits pass in frames of up to a minute: each unit still waits its whole period, and the stored time never
// runs ahead of the clock (which would log an error and fail the test).
TEST_F(EnergyTest, AGeneratorKeepsToTheClockThroughHoursOfLongFrames) {
  StartGame();
  const auto generator =
      New<OxygenGenerator>(ConsumableGeneratorData{ConfigOf("oxygen"), 1, 120s, 100'000}, DateTime::UnixEpoch());
  SetCount("oxygen", 0);
  Await(generator->Initialize());
  const DateTime start = Now();
  for (int hour = 1; hour <= 8; ++hour) {
    Player::Wait(Hours(1));
    const auto state = ProfileServiceUtility::GetModel<IStateModel>();
    EXPECT_LE(state->OxygenLastUpdateTime(), Now()) << "after " << hour << " h";
    EXPECT_LE(CountOf("oxygen"), (Now() - start) / 120s) << "after " << hour << " h";
    EXPECT_GE(CountOf("oxygen"), (Now() - start) / 180s) << "after " << hour << " h";
  }
  generator->Release();
}

// A phone may put the game to sleep while it asks the server for the time: the reply that comes after hours must not
// set the clock ahead, which would grant units early and, as the clock came back, leave the stored time ahead of it.
TEST_F(EnergyTest, AGeneratorKeepsToTheClockWhenTheGameSleepsWhileTheTimeIsAsked) {
  StartGame();
  const auto generator =
      New<OxygenGenerator>(ConsumableGeneratorData{ConfigOf("oxygen"), 1, 120s, 100'000}, DateTime::UnixEpoch());
  SetCount("oxygen", 0);
  Await(generator->Initialize());
  const DateTime start = Now();
  Player::Wait(10min);

  bool asked = false;
  const auto watching = Server().OnRequest.Subscribe(
      [&](const WebRequest& request) { asked = asked || request.Url.find("/time?r=") != std::string::npos; });
  RunUntil([&] { return asked; });
  Engine::Current().Suspend(Hours(5));
  for (int minute = 1; minute <= 10; ++minute) {
    Player::Wait(1min);
    const auto state = ProfileServiceUtility::GetModel<IStateModel>();
    EXPECT_LE(state->OxygenLastUpdateTime(), Now()) << "after " << minute << " min";
    EXPECT_LE(CountOf("oxygen"), (Now() - start) / 120s) << "after " << minute << " min";
    EXPECT_GE(CountOf("oxygen"), (Now() - start) / 120s - 2) << "after " << minute << " min";
  }
  generator->Release();
}

TEST_F(EnergyTest, ACookedOrderWaitsAcrossARestartAndIsThenReplaced) {
  StartGame();
  ASSERT_EQ(Await(Cafeteria()->GetOrders()).size(), 6u);
  EXPECT_TRUE(Await(Cafeteria()->Process(Await(Cafeteria()->GetOrders()).front(), false)));

  SaveAndRestart(590s);
  const auto order = Await(Cafeteria()->GetOrders()).front();
  EXPECT_TRUE(order->IsWaiting());
  EXPECT_EQ(CountOf("tomato"), 0) << "The first order's ingredients are given once";
  Player::Wait(11s);
  EXPECT_EQ(order->Data.BuyTime, 0u);
  EXPECT_NE(order->Data.Ingredient, "tomato");
}

// The cafeteria stands before a new player's starting goods are granted, the level among them.
TEST_F(EnergyTest, TheFirstOrdersAreThoseOfTheLevelThePlayerStartsAt) {
  SetContent("economy/goods/FirstLaunch/town.json", R"({ "$type": "LocationFirstLaunchConfig", "_consumables": [
    { "_consumableConfig": "Consumables/level", "_count": 3 } ] })");
  SetContent("economy/energy/Cafeteria/Menu.json", R"({ "$type": "EnergyFactoryConfig", "_orderTimeout": 600,
    "_firstOrderItem": { "_uid": "medium", "_power": 25, "_ingredient": "Consumables/tomato", "_ingredientCount": 2 },
    "_levelsConfigs": [
      { "_level": 1, "_levelItems": [{ "_uid": "small", "_minPower": 8, "_maxPower": 15 }],
        "_randomItems": [{ "_uid": "wheat", "_value": 1 }] },
      { "_level": 3, "_randomItems": [{ "_uid": "wheat", "_value": 0 }, { "_uid": "corn", "_value": 1 }] } ] })");
  StartGame();
  RunFor(1s);

  for (int start = 0; start < 2; ++start) {
    const auto orders = Await(Cafeteria()->GetOrders());
    ASSERT_EQ(orders.size(), 6u);
    EXPECT_EQ(orders.front()->Data.Ingredient, "tomato");
    for (const auto& order : orders | std::views::drop(1)) EXPECT_EQ(order->Data.Ingredient, "corn");
    EXPECT_EQ(CountOf("tomato"), 2);
    SaveAndRestart();
  }
}

// The orders made before the starting level are made again as a load makes them: what the earlier ones asked for and
// were called counts for nothing, so the new ones ask for as many ingredients as the level offers, each by its first
// name.
TEST_F(EnergyTest, TheFirstOrdersOfTheStartingLevelAskForIngredientsOfTheirOwn) {
  SetContent("economy/goods/FirstLaunch/town.json", R"({ "$type": "LocationFirstLaunchConfig", "_consumables": [
    { "_consumableConfig": "Consumables/level", "_count": 3 } ] })");
  std::string pictures;
  const std::vector<std::string> ingredients{"wheat", "corn", "bread", "carrot", "pretzel"};
  for (const std::string& ingredient : ingredients)
    pictures += Format(R"({}{{ "_ingredient": "{}", "_names": [{{ "_size": "small", "_nameKey": "{}" }},
      {{ "_size": "small", "_nameKey": "{}.other" }}] }})",
                       pictures.empty() ? "" : ", ", ingredient, ingredient, ingredient);
  SetContent("economy/energy/Cafeteria/Menu.json", R"({ "$type": "EnergyFactoryConfig", "_orderTimeout": 600,
    "_firstOrderItem": { "_uid": "medium", "_power": 25, "_ingredient": "Consumables/tomato", "_ingredientCount": 2 },
    "_dishPictures": [)" + pictures + R"(],
    "_levelsConfigs": [
      { "_level": 1, "_levelItems": [{ "_uid": "small", "_minPower": 8, "_maxPower": 15 }],
        "_randomItems": [{ "_uid": "wheat", "_value": 1 }, { "_uid": "corn", "_value": 1 }, { "_uid": "bread", "_value": 1 }] },
      { "_level": 3, "_randomItems": [{ "_uid": "carrot", "_value": 1 }, { "_uid": "pretzel", "_value": 1 }] } ] })");
  StartGame();
  RunFor(1s);

  const auto orders = Await(Cafeteria()->GetOrders());
  ASSERT_EQ(orders.size(), 6u);
  std::vector<std::string> asked;
  for (const auto& order : orders | std::views::drop(1)) {
    asked.push_back(order->Data.Ingredient);
    EXPECT_EQ(order->DishNameKey, order->Data.Ingredient);
  }
  std::ranges::sort(asked);
  EXPECT_EQ(asked, (std::vector<std::string>{"bread", "carrot", "corn", "pretzel", "wheat"}));
}

// The draws pick by position, so the merged menu keeps each uid where it first came, whatever its name; a later
// level replaces an entry in its place.
// The level's own entry comes first, then what lower levels brought; the latest entry's values hold.
TEST_F(EnergyTest, TheMergedMenuListsTheLevelsOwnDishesFirstThenThoseOfLowerLevels) {
  SetContent("economy/energy/Cafeteria/Menu.json", R"({ "$type": "EnergyFactoryConfig", "_orderTimeout": 600,
    "_levelsConfigs": [
      { "_level": 1, "_levelItems": [{ "_uid": "small" }, { "_uid": "large" }],
        "_randomItems": [{ "_uid": "wheat", "_value": 1 }, { "_uid": "corn", "_value": 1 }] },
      { "_level": 2, "_levelItems": [{ "_uid": "medium" }, { "_uid": "small", "_maxPower": 9 }],
        "_randomItems": [{ "_uid": "beet", "_value": 2 }, { "_uid": "wheat", "_value": 3 }] } ] })");
  StartGame();
  const auto menu = Cafeteria()->Config()->CreateLevelsData(2);
  ASSERT_TRUE(menu);
  const auto ToList = [](const auto& range) { return std::vector<std::string>(range.begin(), range.end()); };
  EXPECT_EQ(ToList(menu->LevelItems | std::views::keys), (std::vector<std::string>{"medium", "small", "large"}));
  EXPECT_EQ(menu->LevelItems.at("small")._maxPower, 9);
  EXPECT_EQ(ToList(menu->RandomItems | std::views::keys), (std::vector<std::string>{"beet", "wheat", "corn"}));
  EXPECT_EQ(menu->RandomItems.at("wheat"), 3);
}

// A player level takes the entry of the highest level up to it, the later of two of one level, and none below the
// first.
TEST(EnergyFactoryConfigTest, ALevelTakesTheEntryOfTheHighestLevelUpToIt) {
  const auto menu = Cast<EnergyFactoryConfig>(LoadStored(Json::Parse(R"({ "$type": "EnergyFactoryConfig",
    "_levelsConfigs": [{ "_level": 1, "_levelItems": [{ "_uid": "small", "_maxPower": 5 }] },
                       { "_level": 5, "_levelItems": [{ "_uid": "small", "_maxPower": 8 }] },
                       { "_level": 5, "_levelItems": [{ "_uid": "large" }] },
                       { "_level": 10, "_levelItems": [{ "_uid": "medium" }] }] })"),
                                                         "trial/Menu.json"));
  const IEnergyFactoryConfig& config = *menu;
  EXPECT_EQ(config.GetByLevel(0), nullptr);
  EXPECT_FALSE(config.CreateLevelsData(0));
  EXPECT_EQ(config.GetByLevel(4), &config.LevelsConfigs().at(0));
  EXPECT_EQ(config.GetByLevel(7), &config.LevelsConfigs().at(2));
  EXPECT_EQ(config.GetByLevel(12), &config.LevelsConfigs().at(3));

  const auto atSeven = config.CreateLevelsData(7);
  ASSERT_TRUE(atSeven);
  EXPECT_EQ(atSeven->Level, 7);
  EXPECT_EQ(atSeven->LevelConfig._levelItems.at(0)._uid, "large");
  EXPECT_EQ(atSeven->LevelItems.size(), 2u);
  EXPECT_EQ(atSeven->LevelItems.at("small")._maxPower, 8);
}

// Two dishes of one ingredient and size on the board bear names of their own, as long as the menu has names enough; a
// restart keeps them apart, and a new dish takes a name that the board has free.
TEST_F(EnergyTest, DishesOfOneIngredientAndSizeOnTheBoardBearNamesOfTheirOwn) {
  SetContent("economy/energy/Cafeteria/Menu.json", R"({ "$type": "EnergyFactoryConfig", "_orderTimeout": 600,
    "_dishPictures": [{ "_ingredient": "wheat", "_names": [{ "_size": "small", "_nameKey": "one" },
      { "_size": "large", "_nameKey": "big" }, { "_size": "small", "_nameKey": "two" },
      { "_size": "small", "_nameKey": "three" }] }],
    "_levelsConfigs": [{ "_level": 1, "_levelItems": [{ "_uid": "small", "_minPower": 8, "_maxPower": 15 }],
      "_randomItems": [{ "_uid": "wheat", "_value": 1 }] }] })");
  StartGame();
  const auto names = [this] {
    std::vector<std::string> shown;
    for (const auto& order : Await(Cafeteria()->GetOrders())) shown.push_back(order->DishNameKey);
    return shown;
  };
  // Six small wheat dishes and three names: the rest share the first.
  const std::vector<std::string> board{"one", "two", "three", "one", "one", "one"};
  EXPECT_EQ(names(), board);
  SaveAndRestart();
  EXPECT_EQ(names(), board);

  const auto orders = Await(Cafeteria()->GetOrders());
  SetCount("wheat", 100);
  ASSERT_TRUE(Await(Cafeteria()->Process(orders.at(1), false)));
  ASSERT_TRUE(Await(Cafeteria()->Process(orders.at(0), false)));
  Player::Wait(11min);
  EXPECT_EQ(orders.at(0)->Data.BuyTime, 0u);
  EXPECT_EQ(orders.at(1)->Data.BuyTime, 0u);
  EXPECT_EQ(names(), board) << "each new dish took a name that the board had free";
}

// A dish's name stands on its card at its own size, in every language, for the player to read.
TEST_F(EnergyTest, EveryDishsNameFitsOnItsCard) {
  StartGame();
  const Json texts =
      Json::Parse(FileUtility::ReadText("content/economy/energy/energy.texts"), Json::Syntax::WithComments);
  const auto card = Assets::Load<SceneObject>("Cafeteria/Order")->Instantiate();
  const auto label = card->Find("Open/Name")->GetComponent<TextLabel>();
  int names = 0;
  for (const auto& picture : Cafeteria()->Config()->DishPictures())
    for (const auto& name : picture._names)
      for (const Json& language : texts[name._nameKey].Items()) {
        ++names;
        label->SetText(language.String());
        const TextLayout& layout = label->GetLayout();
        EXPECT_FALSE(layout.Overflows()) << language.String();
        EXPECT_GE(layout.FontSize(), 0.8f * label->FontSize()) << language.String();
      }
  EXPECT_GT(names, 100);
}

TEST_F(EnergyTest, TheBubbleOverTheCafeteriaShowsTheDishThatCanBeCookedFirst) {
  StartPastTheLesson();
  const auto orders = Await(Cafeteria()->GetOrders());
  const auto dishShown = [] {
    Player::Wait(500ms);
    const auto icon = Scene::Find("DishBubble/Slot/Icon");
    return icon && icon->IsActiveInHierarchy() ? icon->GetComponent<Image>()->GetSprite() : nullptr;
  };
  const auto pictureOf = [](const std::string& ingredient) {
    return Cafeteria()->Config()->GetDishPicture(ingredient);
  };
  ASSERT_TRUE(orders.front()->IsReady());
  EXPECT_EQ(dishShown(), pictureOf("tomato"));

  // The first is cooked, and another gets what it needs.
  EXPECT_TRUE(Await(Cafeteria()->Process(orders.front(), false)));
  const auto& next = orders.at(1);
  SetCount(next->Data.Ingredient, next->Data.IngredientCount);
  ASSERT_NE(pictureOf(next->Data.Ingredient), nullptr) << next->Data.Ingredient;
  EXPECT_EQ(dishShown(), pictureOf(next->Data.Ingredient));
}

// While the diamonds to skip a wait are paid, the wait runs out and the order that takes its place is open: that one is
// cooked, and its energy comes, since the player paid for a dish.
TEST_F(EnergyTest, AWaitThatEndsDuringItsPaymentCooksTheOrderThatTookItsPlace) {
  StartPastTheLesson();
  const auto order = Await(Cafeteria()->GetOrders()).front();
  ASSERT_TRUE(Await(Cafeteria()->Process(order, false)));
  ASSERT_TRUE(order->IsWaiting());
  EnergyFactoryOrderData next = order->Data;
  next.Power += 7;
  next.BuyTime = 0;
  SetCount(next.Ingredient, next.IngredientCount);
  const auto timerRunsOut =
      Message::Other::UpdateConsumables::Subscribe([&](const Message::Other::UpdateConsumables& update) {
        if (update.Consumables.at(0).Config->Uid() == "diamond" && order->IsWaiting()) order->Data = next;
      });
  std::vector<int> cooked;
  const auto created = Message::Cafeteria::Create::Subscribe(
      [&](const Message::Cafeteria::Create& create) { cooked.push_back(create.EnergyAmount); });

  Player::Tap("item:cafeteria");
  Player::Tap("Orders/Order#1");
  Player::Tap("Buy");
  const int diamondsAfterSkip = CountOf("diamond") - order->DiamondPrice();
  const int energy = CountOf("energy");
  Player::Tap("Confirm");
  Player::Expect(Format("\"+{}\"", next.Power));
  Player::Wait(3s);
  EXPECT_EQ(CountOf("diamond"), diamondsAfterSkip);
  EXPECT_EQ(CountOf(next.Ingredient), 0);
  EXPECT_EQ(cooked, std::vector{next.Power});
  EXPECT_TRUE(order->IsWaiting());
  EXPECT_EQ(CountOf("energy"), energy + next.Power);
}

// The diamonds confirmed were the price of the wait. What the order that took its place lacks is offered at its own
// price, rather than bought with more of them unasked.
TEST_F(EnergyTest, AnOrderThatTookThePlaceOfAPaidWaitOffersWhatItLacksAtItsOwnPrice) {
  StartPastTheLesson();
  const auto order = Await(Cafeteria()->GetOrders()).front();
  ASSERT_TRUE(Await(Cafeteria()->Process(order, false)));
  EnergyFactoryOrderData next = order->Data;
  next.BuyTime = 0;
  SetCount(next.Ingredient, 0);
  const auto timerRunsOut =
      Message::Other::UpdateConsumables::Subscribe([&](const Message::Other::UpdateConsumables& update) {
        if (update.Consumables.at(0).Config->Uid() == "diamond" && order->IsWaiting()) order->Data = next;
      });

  Player::Tap("item:cafeteria");
  Player::Tap("Orders/Order#1");
  Player::Tap("Buy");
  const int diamondsAfterSkip = CountOf("diamond") - order->DiamondPrice();
  Player::Tap("Confirm");
  Player::Expect("SpendConsumablePopupModel");
  EXPECT_EQ(CountOf("diamond"), diamondsAfterSkip);
  EXPECT_FALSE(order->IsWaiting());
}

TEST_F(EnergyTest, ASecondCookRequestDuringACookCostsNothing) {
  StartPastTheLesson();
  const int diamonds = CountOf("diamond");
  const int energy = CountOf("energy");
  const int power = Await(Cafeteria()->GetOrders()).front()->Data.Power;
  Player::Tap("item:cafeteria");
  Player::Tap("Cook");
  Player::Wait(300ms);
  Message::Cafeteria::ForceCreate::Publish();
  Player::Wait(3s);
  EXPECT_EQ(CountOf("diamond"), diamonds);
  EXPECT_EQ(CountOf("energy"), energy + power);
}

TEST_F(EnergyTest, TheLensRunsTheFirstNodeThatHoldsAndElsePointsAtTheNearestSource) {
  SetContent("economy/goods/IToolSearchConfig.json", R"({"$type": "ToolSearchConfig", "_consumables": [
      {"_consumable": "Consumables/wheat", "_searchNode": [
        {"$type": "ToolSearchActionNode", "_searchCondition": {"$type": "UserLevelCondition", "_level": 2, "_andMore": true},
         "_searchAction": {"$type": "RemoveLocationItemAction", "_uid": "fountain"}},
        {"$type": "ToolSearchActionNode", "_searchCondition": {"$type": "UserLevelCondition", "_level": 2, "_andLess": true},
         "_searchAction": {"$type": "RemoveLocationItemAction", "_uid": "bench"}}]}]})");
  StartGame();
  std::vector<uint32_t> pointedAt;
  const auto listener = Message::LocationItem::ShowPointer::Subscribe(
      [&](const Message::LocationItem::ShowPointer& pointer) { pointedAt.push_back(pointer.LocationItem->ItemId()); });

  for (const char* uid : {"wheat", "corn"}) Await(FindLocationItemWithToolCommand{ConfigOf(uid), {26, 30}}.Execute());
  Step(5);
  EXPECT_TRUE(Items()->TryGetLocationItems("bench").empty());
  EXPECT_EQ(pointedAt, std::vector<uint32_t>{105});
}

// A dish asks for its energy divided by what a unit of its ingredient is worth (5 when the menu names no worth),
// rounded with halves to the even count, and for one unit at the least.
struct DishCount {
  int UnitWorth;  // 0: the menu names none.
  int Power;
  int Units;
};

class DishCountTest : public EnergyTest, public testing::WithParamInterface<DishCount> {};

TEST_P(DishCountTest, ADishAsksForItsEnergyInWholeUnitsOfItsIngredient) {
  const DishCount dish = GetParam();
  const std::string worth =
      dish.UnitWorth > 0 ? Format(R"(, "_powerItems": [{{ "_uid": "wheat", "_value": {} }}])", dish.UnitWorth) : "";
  SetContent("economy/energy/Cafeteria/Menu.json", Format(R"({{ "$type": "EnergyFactoryConfig", "_orderTimeout": 600,
    "_levelsConfigs": [{{ "_level": 1, "_levelItems": [{{ "_uid": "small", "_minPower": {0}, "_maxPower": {0} }}],
      "_randomItems": [{{ "_uid": "wheat", "_value": 1 }}]{1} }}] }})",
                                                          dish.Power, worth));
  StartGame();
  const auto orders = Await(Cafeteria()->GetOrders());
  ASSERT_EQ(orders.size(), 6u);
  for (const auto& order : orders) {
    EXPECT_EQ(order->Data.Ingredient, "wheat");  // The only one, after every pick found it on the board.
    EXPECT_EQ(order->Data.Power, dish.Power);
    EXPECT_EQ(order->Data.IngredientCount, dish.Units);
  }
}

INSTANTIATE_TEST_SUITE_P(Worths, DishCountTest,
                         testing::Values(DishCount{0, 12, 2}, DishCount{0, 2, 1}, DishCount{0, 25, 5},
                                         DishCount{10, 25, 2}, DishCount{10, 35, 4}));

}  // namespace
}  // namespace Tidewell
