#include "server/services/locations_server.h"

#include <gtest/gtest.h>

#include "base/xml/xml.h"

namespace Tidewell {
namespace {

DateTime At(int64_t unixSeconds) { return DateTime::FromUnixSeconds(unixSeconds); }

// The week's bar is listed from its level on, in back-to-back windows of seven days that hold the server's now.
TEST(LocationsServerTest, ListsTheWeeksBarFromItsLevelInTheWindowThatHoldsNow) {
  constexpr int64_t start = LocationsServer::DecorationScheduleStart;
  constexpr int64_t week = LocationsServer::DecorationWindowSeconds;
  EXPECT_EQ(LocationsServer::BuiltInList(At(start + 3 * week + 5), 6), "<data/>");

  const auto list = XmlElement::TryParse(LocationsServer::BuiltInList(At(start + 3 * week + 5), 7));
  ASSERT_TRUE(list);
  const auto item = list->Child("item");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->Attribute("id").value_or(""), "decoration_beach_bar_3");
  EXPECT_EQ(item->Attribute("locationConfigStartTime").value_or(""), std::to_string(start + 3 * week));
  EXPECT_EQ(item->Attribute("locationConfigEndTime").value_or(""), std::to_string(start + 4 * week));
  EXPECT_EQ(item->Child("locationUID")->InnerText(), "decoration_beach_bar");

  // The last second of a window still belongs to it; the next starts the next run.
  const auto last = XmlElement::TryParse(LocationsServer::BuiltInList(At(start + 4 * week - 1), 7));
  EXPECT_EQ(last->Child("item")->Attribute("id").value_or(""), "decoration_beach_bar_3");
  const auto next = XmlElement::TryParse(LocationsServer::BuiltInList(At(start + 4 * week), 7));
  EXPECT_EQ(next->Child("item")->Attribute("id").value_or(""), "decoration_beach_bar_4");
}

}  // namespace
}  // namespace Tidewell
