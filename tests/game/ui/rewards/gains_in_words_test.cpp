#include <gtest/gtest.h>

#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/services/localization/language_commands.h"
#include "game/ui/rewards/effect_utility.h"
#include "tests/support/game_test.h"

namespace Tidewell {
namespace {

using GainsInWordsTest = GameTest;

// A line of gains names each good in its form for its count, in either language: a name written for many ("Diamonds")
// and one written for one ("Plank") each turn at the other count; one that reads either way ("Milk") stays.
TEST_F(GainsInWordsTest, EachNameFollowsItsCount) {
  StartGame();
  const auto words = [&](const char* uid, int count) {
    const auto config = Await(ConsumableUtility::TryGetConsumableConfigByUid(uid));
    return EffectUtility::InWords({New<ItemConsumableAttachment>(config, count)});
  };
  struct Case {
    const char* Uid;
    int Count;
    const char* English;
    const char* German;
  };
  const Case cases[] = {
      {"diamond", 1, "+1 Diamond", "+1 Diamant"},
      {"diamond", 5, "+5 Diamonds", "+5 Diamanten"},
      {"egg", 1, "+1 Egg", "+1 Ei"},
      {"coin", 1200, "+1,200 Coins", "+1.200 Münzen"},
      {"plank", 1, "+1 Plank", "+1 Brett"},
      {"plank", 3, "+3 Planks", "+3 Bretter"},
      {"mine_pickaxe", 3, "+3 Miner's hammers", "+3 Bergmannshämmer"},
      {"chest_key", 2, "+2 Keys", "+2 Schlüssel"},
      {"milk", 1, "+1 Milk", "+1 Milch"},
      {"milk", 4, "+4 Milk", "+4 Milch"},
  };
  for (const Case& gain : cases) EXPECT_EQ(words(gain.Uid, gain.Count), gain.English);
  Await(SetLanguageCommand{Language::DE}.Execute());
  for (const Case& gain : cases) EXPECT_EQ(words(gain.Uid, gain.Count), gain.German);
}

}  // namespace
}  // namespace Tidewell
