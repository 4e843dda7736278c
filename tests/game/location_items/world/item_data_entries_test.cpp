/*
 * Checks how the entries of an item's data are read from JSON and written back. TryParse picks its
 * share out of signed counts and says whether there was one, while Init takes the counts as they
 * stand and leaves complaints to the error log or to Validate.
 */
#include "game/location_items/data/item_data_entries.h"

#include "base/stored/stored_reader.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

using ItemDataEntriesTest = EngineTest;

std::vector<std::pair<std::string, int>> Pairs(const DataGive& entry) {
  std::vector<std::pair<std::string, int>> pairs;
  for (const auto& item : entry.Items()) pairs.emplace_back(item.Uid(), item.Count());
  return pairs;
}

TEST_F(ItemDataEntriesTest, CountsWithSignsSplitIntoWhatIsTakenAndWhatIsGiven) {
  // A negative count is taken and read as its size, so plank -5 becomes 5; a positive one is
  // given; zero is neither.
  const Json raw = Json::Parse(R"({"plank": -5, "coins": 3, "brick": 0})");
  const auto require = New<DataRequire>();
  const auto give = New<DataGive>();
  EXPECT_TRUE(require->TryParse("broken", raw));
  EXPECT_TRUE(give->TryParse("broken", raw));
  EXPECT_EQ(Pairs(*require), (std::vector<std::pair<std::string, int>>{{"plank", 5}}));
  EXPECT_EQ(Pairs(*give), (std::vector<std::pair<std::string, int>>{{"coins", 3}}));
  EXPECT_EQ(require->Key(), "brokenDataRequire");
  EXPECT_EQ(give->Key(), "brokenDataGive");

  // False when nothing is left for the entry: no value at all, or only counts of the other sign.
  EXPECT_FALSE(New<DataGive>()->TryParse("broken", Json()));
  EXPECT_FALSE(New<DataGive>()->TryParse("broken", Json::Parse(R"({"plank": -1})")));
}

TEST_F(ItemDataEntriesTest, AnEntryReadsBackAsItsObjectAndPassesOverCountsThatAreNoWholeNumber) {
  const auto entry = Cast<DataRequire>(LoadStored(Json::Parse(
      R"({"$type": "DataRequire", "_stateKey": "broken", "_items": [{"_uid": "plank", "_count": 4}, {"_uid": "", "_count": 2}]})")));
  EXPECT_EQ(entry->Key(), "brokenDataRequire");
  EXPECT_EQ(entry->Value(), Json::Parse(R"({"plank": 4})"));

  const auto read = New<DataRequire>();
  // 300.0 passes as 300. The three errors are 1.5, the text "2", and 1e30, which is far beyond an
  // int.
  read->Init("broken", Json::Parse(R"({"plank": 4, "brick": 1.5, "paint": "2", "coins": 300.0, "nails": 1e30})"));
  EXPECT_EQ(TakeErrors("no whole number"), 3);
  EXPECT_EQ(Pairs(*read), (std::vector<std::pair<std::string, int>>{{"plank", 4}, {"coins", 300}}));

  // A second Init replaces the items of the first, and an array holds none.
  read->Init("broken", Json::Array());
  EXPECT_TRUE(read->Items().empty());
}

TEST_F(ItemDataEntriesTest, AGenericEntryKeepsItsKeyAndValue) {
  const auto entry = New<Data>();
  EXPECT_TRUE(entry->TryParse("note", Json::Parse(R"({"a": 1})")));
  EXPECT_EQ(entry->Key(), "note");
  EXPECT_EQ(entry->Value(), Json::Parse(R"({"a": 1})"));

  const auto give = New<DataGive>();
  give->Init("idle", Json::Parse(R"({"coins": -2})"));
  EXPECT_EQ(give->Validate().size(), 1u);
}

}  // namespace
}  // namespace Tidewell
