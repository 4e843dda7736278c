#include "server/services/locations_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/xml/xml.h"

namespace Tidewell {
namespace {

DateTime At(int64_t unixSeconds) { return DateTime::FromUnixSeconds(unixSeconds); }

// The ids of the listed runs, in the list's order.
std::vector<std::string> Ids(const std::string& list) {
  const auto root = XmlElement::TryParse(list);
  std::vector<std::string> ids;
  if (root)
    for (const auto& item : root->Children("item")) ids.push_back(item.Attribute("id").value_or(""));
  return ids;
}

// The week's bar is listed from its level on, in back-to-back windows of seven days that hold the server's now.
TEST(LocationsServerTest, ListsTheWeeksBarFromItsLevelInTheWindowThatHoldsNow) {
  constexpr int64_t start = LocationsServer::DecorationScheduleStart;
  constexpr int64_t week = LocationsServer::DecorationWindowSeconds;
  EXPECT_EQ(Ids(LocationsServer::BuiltInList(At(start + 3 * week + 5), 6)), std::vector<std::string>{"underwater_1_3"});

  const auto list = XmlElement::TryParse(LocationsServer::BuiltInList(At(start + 3 * week + 5), 7));
  ASSERT_TRUE(list);
  const auto items = list->Children("item");
  ASSERT_EQ(items.size(), 2u);
  const std::optional<XmlElement> item = items[1];
  ASSERT_TRUE(item);
  EXPECT_EQ(item->Attribute("id").value_or(""), "decoration_beach_bar_3");
  EXPECT_EQ(item->Attribute("locationConfigStartTime").value_or(""), std::to_string(start + 3 * week));
  EXPECT_EQ(item->Attribute("locationConfigEndTime").value_or(""), std::to_string(start + 4 * week));
  EXPECT_EQ(item->Child("locationUID")->InnerText(), "decoration_beach_bar");

  // The last second of a window still belongs to it; the next starts the next run.
  EXPECT_EQ(Ids(LocationsServer::BuiltInList(At(start + 4 * week - 1), 7)),
            (std::vector<std::string>{"underwater_1_3", "decoration_beach_bar_3"}));
  EXPECT_EQ(Ids(LocationsServer::BuiltInList(At(start + 4 * week), 7)),
            (std::vector<std::string>{"underwater_1_4", "decoration_beach_bar_4"}));
}

// The dive runs a week at a time from before any player's first start, at every level: one always runs.
TEST(LocationsServerTest, ListsTheWeeksDiveAtEveryLevel) {
  constexpr int64_t start = LocationsServer::UnderwaterScheduleStart;
  constexpr int64_t week = LocationsServer::UnderwaterWindowSeconds;
  const auto list = XmlElement::TryParse(LocationsServer::BuiltInList(At(start + 10 * week + 7), 1));
  ASSERT_TRUE(list);
  const auto item = list->Child("item");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->Attribute("id").value_or(""), "underwater_1_10");
  EXPECT_EQ(item->Attribute("locationConfigStartTime").value_or(""), std::to_string(start + 10 * week));
  EXPECT_EQ(item->Attribute("locationConfigEndTime").value_or(""), std::to_string(start + 11 * week));
  EXPECT_EQ(item->Child("locationUID")->InnerText(), "underwater_1");
}

}  // namespace
}  // namespace Tidewell
