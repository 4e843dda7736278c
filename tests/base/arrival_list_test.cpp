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

// The first live value that passes, in the order they came, and the walk goes no further than it.
TEST(ArrivalList, FindsTheFirstThatPassesAndStopsThere) {
  ArrivalList<int> list;
  for (int value = 1; value <= 20; ++value) list.Add(static_cast<uint64_t>(value), value);
  list.Remove(1);
  list.Remove(4);
  int asked = 0;
  const int* even = list.FindFirst([&asked](int value) {
    ++asked;
    return value % 2 == 0;
  });
  ASSERT_NE(even, nullptr);
  EXPECT_EQ(*even, 2);
  EXPECT_EQ(asked, 1);

  const int* pastRemoved = list.FindFirst([](int value) { return value >= 4; });
  ASSERT_NE(pastRemoved, nullptr);
  EXPECT_EQ(*pastRemoved, 5);
  EXPECT_EQ(list.FindFirst([](int value) { return value > 20; }), nullptr);
  EXPECT_EQ(ArrivalList<int>().FindFirst([](int) { return true; }), nullptr);
}

}  // namespace
}  // namespace Tidewell
