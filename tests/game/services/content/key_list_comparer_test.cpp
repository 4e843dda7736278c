/*
 * Exercises a comparer that treats a list of resource keys as a bag, so order is ignored but the
 * number of times a key occurs is not. Equality and hash are checked side by side, because a hash
 * map finds a list only if equal lists also hash equally. Lists are passed by pointer, which makes
 * null a case of its own.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <unordered_map>

#include "game/services/content/loadable/content_catalog_key_list_comparer.h"

namespace Tidewell {
namespace {

// Two key lists are the same when they ask for the same keys as often, in any order.
TEST(KeyListComparerTest, ListsAreComparedAsBagsOfKeys) {
  const ContentCatalogKeyListComparer comparer;
  const ResourceKeys empty;
  // The pair {a, b} and {a, a} stands here in both directions: a check that only looks for the
  // keys of the first list in the second would pass {a, a} against {a, b}.
  const struct {
    ResourceKeys One, Other;
    bool Equal;
  } cases[] = {
      {{"a", "b", "a"}, {"a", "a", "b"}, true},
      {{"a", "b"}, {"a", "a"}, false},
      {{"a", "a"}, {"a", "b"}, false},
      {{}, {}, true},
      {{"a"}, {"a", "a"}, false},
      {{"b", "c"}, {"c", "b"}, true},
  };
  for (const auto& [one, other, equal] : cases) {
    EXPECT_EQ(comparer.Equals(&one, &other), equal) << testing::PrintToString(one) << testing::PrintToString(other);
    // Unequal lists may share a hash, so hashes are compared for equal pairs only.
    if (equal) EXPECT_EQ(comparer.GetHashCode(&one), comparer.GetHashCode(&other)) << testing::PrintToString(one);
  }
  EXPECT_TRUE(comparer.Equals(nullptr, nullptr));
  // Null equals nothing but null; an empty list is still a list.
  EXPECT_FALSE(comparer.Equals(nullptr, &empty));
  EXPECT_FALSE(comparer.Equals(&empty, nullptr));
  EXPECT_TRUE(comparer.Equals(&empty, &empty));
}

TEST(KeyListComparerTest, TheHashFoldsTheSortedKeysOwnHashesFrom17) {
  const ContentCatalogKeyListComparer comparer;
  const ResourceKeys keys{"b", "a"};
  const auto hash = [](const char* key) { return static_cast<uint32_t>(std::hash<std::string>()(key)); };
  // Each step multiplies by 23 and adds the key's hash, taking "a" before "b" although the list
  // holds them the other way round. Unsigned arithmetic wraps, so an overflow is well defined.
  EXPECT_EQ(static_cast<uint32_t>(comparer.GetHashCode(&keys)), (17u * 23u + hash("a")) * 23u + hash("b"));
  const ResourceKeys sorted{"a", "b"};
  EXPECT_EQ(comparer.GetHashCode(&sorted), comparer.GetHashCode(&keys));
  const ResourceKeys none;
  EXPECT_EQ(comparer.GetHashCode(&none), 17);
  try {
    (void)comparer.GetHashCode(nullptr);
    ADD_FAILURE() << "no list has a hash";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "elements");
  }
}

// Keys that the given comparer holds equal count as one key; a map keyed by key lists finds a list in another order.
TEST(KeyListComparerTest, KeysCompareByTheGivenComparerAndListsKeyAMap) {
  const auto lower = [](std::string key) {
    // tolower takes only values of an unsigned char or EOF, so a char that may be negative is cast
    // first.
    for (char& letter : key) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return key;
  };
  // Both functions lower the key, since keys held equal must hash equally.
  const ContentCatalogKeyListComparer caseless({
      .Equals = [lower](const std::string& a, const std::string& b) { return lower(a) == lower(b); },
      .Hash = [lower](const std::string& key) { return std::hash<std::string>()(lower(key)); },
  });
  const ResourceKeys mixed{"Red", "blue", "RED"};
  const ResourceKeys plain{"red", "red", "Blue"};
  EXPECT_TRUE(caseless.Equals(&mixed, &plain));
  EXPECT_FALSE(ContentCatalogKeyListComparer().Equals(&mixed, &plain));

  const ContentCatalogKeyListComparer comparer;
  // The comparer is passed twice, once as the hasher and once as the equality.
  std::unordered_map<ResourceKeys, int, ContentCatalogKeyListComparer, ContentCatalogKeyListComparer> downloads(
      0, comparer, comparer);
  downloads[{"a", "b", "a"}] = 1;
  EXPECT_EQ(downloads.count({"b", "a", "a"}), 1u);
  EXPECT_EQ(downloads.count({"a", "b"}), 0u);
}

}  // namespace
}  // namespace Tidewell
