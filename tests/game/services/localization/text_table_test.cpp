/*
 * Checks the table that maps keys to texts and fills in their {tags}, without starting a game.
 * Packs add and remove texts under a key, and Get expands the tags of the text in force from the
 * table itself, the caller's tags and the global ones. The tests fix the order of those sources,
 * the limits on expansion and what happens to unknown keys.
 */
#include "game/services/localization/text_table.h"

#include <gtest/gtest.h>

namespace Tidewell {

TEST(TextTableTest, ExpandsTagsFromKeysThenCallSiteThenGlobalTags) {
  // "fruit" is both a key and a call-site tag, and the key wins, giving "Mango". "item" has the
  // value "fruit", which is looked up in turn and also gives "Mango". "who" is in both tag lists,
  // and the caller's "Ada" goes before the global "Bob".
  const LocalizationTags callSite{
      {"who", "Ada"}, {"fruit", "ignored"}, {"item", "fruit"}, {"nested", "<{who}>"}, {"nothing", std::string()}};
  const LocalizationTags global{{"who", "Bob"}, {"place", [] { return std::string("the pier"); }}};
  const std::pair<const char*, const char*> cases[] = {
      {"{who} at {place}", "Ada at the pier"},
      {"{fruit}, {item}", "Mango, Mango"},
      {"{greeting} {nested}", "Hello Ada <Ada>"},
      {"a{nothing}b {unknown}", "ab [unknown]"},
      {"} kept {dropped", "} kept "},
  };
  for (const auto& [text, expected] : cases) {
    TextTable table;
    table.Add("fruit", "Mango");
    table.Add("greeting", "Hello {who}");
    table.Add("key", text);
    EXPECT_EQ(table.Get("key", callSite, global), expected) << text;
  }
  EXPECT_EQ(TextTable().Get(" ", {}, {}), "");
  // An unknown key comes back unchanged, with the braces in it left alone.
  EXPECT_EQ(TextTable().Get("no.{such}.key", {}, {}), "no.{such}.key");
}

TEST(TextTableTest, AValueThatNamesItsOwnTagIsLeftUnexpandedInTheEnd) {
  TextTable table;
  table.Add("joined", "{player} joined {clan}");
  EXPECT_EQ(table.Get("joined", {{"player", "{player}"}, {"clan", "Gulls"}}, {}), "{player} joined Gulls");

  // Fifty copies of an 8-character tag make 400 characters, each copy asking for all 400 again.
  // The bound is 40,000: two rounds of expansion would give 20,000, a third 1,000,000.
  std::string bomb;
  for (int i = 0; i < 50; ++i) bomb += "{player}";
  const std::string text = table.Get("joined", {{"player", bomb}, {"clan", "Gulls"}}, {});
  EXPECT_LT(text.size(), 100 * bomb.size());
  EXPECT_TRUE(text.ends_with(" joined Gulls"));
}

TEST(TextTableTest, RemovingATextLeavesThoseOfOtherPacks) {
  TextTable table;
  table.Add("key", "first");
  table.Add("key", "second");
  table.Add("key", "tagged {x}");

  // A text is removed by key and content, so packs may unload in any order. The latest one still
  // present is shown.
  table.Remove("key", "second");
  EXPECT_EQ(table.Get("key", {}, {}), "tagged [x]");
  table.Remove("key", "tagged {x}");
  EXPECT_EQ(table.Get("key", {}, {}), "first");
  table.Remove("key", "first");
  EXPECT_EQ(table.Get("key", {}, {}), "key");
}

TEST(TextTableTest, APlainValueGoesInAsItStands) {
  TextTable table;
  table.Add("fruit", "Mango");
  table.Add("said", "{player} wrote");
  // These values would each be expanded or looked up as an ordinary tag. Plain must prevent that
  // for names that players type.
  for (const std::string name : {"{fruit}", "fruit", "<color=#00ff00>hi</color> {player}"})
    EXPECT_EQ(table.Get("said", {LocalizationTag::Plain("player", name)}, {}), name + " wrote") << name;
}

TEST(TextTableTest, TheLowerFormPutsAGoodsNameIntoASentence) {
  // ":lower" lowers just the first letter, beyond ASCII too, and leaves "XP", written all in
  // capitals, alone.
  const std::pair<const char*, const char*> cases[] = {
      {"consumable.milk.name", "Ines collected milk."}, {"consumable.salt.name", "Ines collected sea salt."},
      {"consumable.xp.name", "Ines collected XP."},     {"consumable.apple.name", "Ines collected äpfel."},
      {"no.such.key", "Ines collected no.such.key."},
  };
  for (const auto& [good, expected] : cases) {
    TextTable table;
    table.Add("consumable.milk.name", "Milk");
    table.Add("consumable.salt.name", "Sea salt");
    table.Add("consumable.xp.name", "XP");
    table.Add("consumable.apple.name", "Äpfel");
    table.Add("collected", "{player} collected {resource:lower}.");
    const LocalizationTags tags{LocalizationTag::Plain("player", "Ines"), {"resource", good}};
    EXPECT_EQ(table.Get("collected", tags, {}), expected) << good;
  }
  TextTable table;
  table.Add("consumable.milk.name", "Milch");
  // Without ":lower" the name keeps its capital, as German nouns need.
  table.Add("abgeholt", "{player} hat {resource} abgeholt.");
  EXPECT_EQ(table.Get("abgeholt", {{"player", "Ines"}, {"resource", "consumable.milk.name"}}, {}),
            "Ines hat Milch abgeholt.");
}

}  // namespace Tidewell
