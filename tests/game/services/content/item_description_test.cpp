/*
 * Starts the test game and checks what a consumable's uid yields: the keys, label and pictures
 * shown to the player, and the config behind it. A test builds a load command for a uid, executes
 * it and awaits the result. A uid the content does not know must give an empty result and exactly
 * one logged error, counted with TakeErrors.
 */
#include "game/economy/consumables/configs/item_config.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/services/content/commands/item_description_commands.h"
#include "game/services/localization/localization_utility.h"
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
  // An item comes with both an icon and a preview, while the good below has the icon alone.
  EXPECT_TRUE(item.Icon && item.Preview);

  const auto good = describe("bread");
  EXPECT_EQ(good.NameKey, "consumable.bread.name");
  EXPECT_TRUE(good.Icon && !good.Preview);

  // An unknown uid does not throw: the await still returns a description, with an empty name key.
  EXPECT_EQ(describe("nothing").NameKey, "");
  EXPECT_EQ(TakeErrors("Failed to load consumable description: nothing"), 1);
}

// A reward held in a popup shows its name and what it is for: the goods that a box, a voyage or the beach bar hands
// out have words for both, never a bare key.
TEST_F(ItemDescriptionTest, RewardedGoodsAreNamedAndDescribedInWords) {
  StartGame();
  for (const char* uid : {"plank", "brick", "bolt", "rope", "paint", "figurehead", "sea_chest", "decoration_star",
                          "decoration_token", "booster_speedup", "diamond", "coin"}) {
    const auto shown = Await(TryLoadConsumableDescriptionCommand(uid).Execute());
    for (const std::string& key : {shown.NameKey, shown.DescriptionKey}) {
      EXPECT_FALSE(key.empty()) << uid;
      // A key that comes back unchanged from Localize counts as having no words.
      EXPECT_NE(LocalizationUtility::Localize(key), key) << uid;
    }
  }
}

TEST_F(ItemDescriptionTest, AnItemOfTheMapGetsAStandInConfig) {
  StartGame();
  const auto load = [&](const char* uid) { return Await(TryLoadItemConfigCommand(uid).Execute()); };

  for (const char* uid : {"bread", "booster_storage", "gazebo"}) {
    const auto config = load(uid);
    EXPECT_EQ(config->Uid(), uid);
    // Among the three uids only gazebo may come as a TemporaryConsumableConfig; for the other two
    // the cast must give null.
    EXPECT_EQ(As<TemporaryConsumableConfig>(config) != nullptr, config->Uid() == "gazebo");
  }
  EXPECT_FALSE(load("nothing"));
  EXPECT_EQ(TakeErrors("Failed to find IItemConfig by uid: 'nothing'"), 1);
}

}  // namespace
}  // namespace Tidewell
