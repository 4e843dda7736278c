#include "base/containers/arrival_list.h"

#include <gtest/gtest.h>

#include <string>

namespace Tidewell {
namespace {

// Taking values out, past the point where the holes are closed, keeps the rest in the order they came.
TEST(ArrivalList, KeepsTheOrderOfArrivalThroughRemovals) {
  ArrivalList<std::string> list;
  std::vector<std::string> expected;
  for (uint64_t number = 1; number <= 40; ++number) list.Add(number * 10, std::to_string(number));
  for (uint64_t number = 1; number <= 40; ++number) {
    if (number % 3 != 0) EXPECT_TRUE(list.Remove(number * 10)) << number;
    if (number % 3 == 0) expected.push_back(std::to_string(number));
  }
  EXPECT_EQ(list.Values(), expected);
  EXPECT_EQ(list.Size(), expected.size());

  // Gone, never there, or between two numbers: nothing changes.
  for (const uint64_t number : {10, 15, 0, 999}) EXPECT_FALSE(list.Remove(number)) << number;
  list.Add(1000, "late");
  expected.push_back("late");
  EXPECT_EQ(list.Values(), expected);

  for (uint64_t number = 3; number <= 39; number += 3) list.Remove(number * 10);
  EXPECT_EQ(list.Values(), std::vector<std::string>{"late"});
  EXPECT_TRUE(list.Remove(1000));
  EXPECT_TRUE(list.Empty());
}

}  // namespace
}  // namespace Tidewell
