#include "game/economy/consumables/configs/item_config.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/services/content/commands/item_description_commands.h"
#include "tests/support/game_test.h"

namespace Tidewell {
namespace {

using ItemDescriptionTest = GameTest;

TEST_F(ItemDescriptionTest, BoostersItemsAndGoodsAreEachDescribedTheirOwnWay) {
  StartGame();
  const auto describe = [&](const char* uid) { return Await(TryLoadConsumableDescriptionCommand(uid).Execute()); };

  const auto booster = describe("booster_storage");
  EXPECT_EQ(booster.NameKey, "booster.storage.title");
  EXPECT_EQ(booster.Label, "+50%");

  const auto item = describe("gazebo");
  EXPECT_EQ(item.DescriptionKey, "consumable.gazebo.desc");
  EXPECT_TRUE(item.Icon && item.Preview);

  const auto good = describe("bread");
  EXPECT_EQ(good.NameKey, "consumable.bread.name");
  EXPECT_TRUE(good.Icon && !good.Preview);

  EXPECT_EQ(describe("nothing").NameKey, "");
  EXPECT_EQ(TakeErrors("Failed to load consumable description: nothing"), 1);
}

TEST_F(ItemDescriptionTest, AnItemOfTheMapGetsAStandInConfig) {
  StartGame();
  const auto load = [&](const char* uid) { return Await(TryLoadItemConfigCommand(uid).Execute()); };

  for (const char* uid : {"bread", "booster_storage", "gazebo"}) {
    const auto config = load(uid);
    EXPECT_EQ(config->Uid(), uid);
    EXPECT_EQ(As<TemporaryConsumableConfig>(config) != nullptr, config->Uid() == "gazebo");
  }
  EXPECT_FALSE(load("nothing"));
  EXPECT_EQ(TakeErrors("Failed to find IItemConfig by uid: 'nothing'"), 1);
}

}  // namespace
}  // namespace Tidewell
