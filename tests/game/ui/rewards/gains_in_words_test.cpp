#include <gtest/gtest.h>

#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/services/localization/language_commands.h"
#include "game/ui/rewards/effect_utility.h"
#include "tests/support/game_test.h"

namespace Tidewell {
namespace {

using GainsInWordsTest = GameTest;

// A line of gains names each good in its form for its count, kept on one line with it, in either language: a name
// written for many ("Diamonds") and one written for one ("Plank") each turn at the other count; one that reads either
// way ("Milk") stays.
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
      {"diamond", 1, "+1\u00a0Diamond", "+1\u00a0Diamant"},
      {"diamond", 5, "+5\u00a0Diamonds", "+5\u00a0Diamanten"},
      {"egg", 1, "+1\u00a0Egg", "+1\u00a0Ei"},
      {"coin", 1200, "+1,200\u00a0Coins", "+1.200\u00a0Münzen"},
      {"plank", 1, "+1\u00a0Plank", "+1\u00a0Brett"},
      {"plank", 3, "+3\u00a0Planks", "+3\u00a0Bretter"},
      {"mine_pickaxe", 3, "+3\u00a0Miner's hammers", "+3\u00a0Bergmannshämmer"},
      {"chest_key", 2, "+2\u00a0Keys", "+2\u00a0Schlüssel"},
      {"milk", 1, "+1\u00a0Milk", "+1\u00a0Milch"},
      {"milk", 4, "+4\u00a0Milk", "+4\u00a0Milch"},
  };
  for (const Case& gain : cases) EXPECT_EQ(words(gain.Uid, gain.Count), gain.English);
  Await(SetLanguageCommand{Language::DE}.Execute());
  for (const Case& gain : cases) EXPECT_EQ(words(gain.Uid, gain.Count), gain.German);
}

}  // namespace
}  // namespace Tidewell
