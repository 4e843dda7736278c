#include "game/ui/targets/ordered_targets.h"

#include <gtest/gtest.h>

#include "base/object/object.h"

namespace Tidewell {
namespace {

class Slot : public virtual Object {
public:
  explicit Slot(int number) : Number(number) {}
  int Number;
};

std::vector<int> Numbers(const OrderedTargets<Slot>& targets) {
  std::vector<int> numbers;
  for (const Ref<Slot>& slot : targets.Items()) numbers.push_back(slot->Number);
  return numbers;
}

// A list that nobody reads while slots come and go closes its gaps as it grows: what it closed keeps the order, and a
// slot added before the closing can still be taken out after it, every time it was added.
TEST(OrderedTargetsTest, GapsClosedWhileAddingKeepTheOrderAndEveryLaterRemoval) {
  OrderedTargets<Slot> targets;
  std::vector<Ref<Slot>> slots;
  for (int number = 0; number < 10; ++number) slots.push_back(New<Slot>(number));
  for (const Ref<Slot>& slot : slots) targets.Add(slot);
  targets.Add(slots[7]);
  for (const int gone : {0, 1, 2, 3, 4, 5}) targets.Remove(slots[gone]);
  // Six gaps among eleven: the next addition closes them.
  const Ref<Slot> late = New<Slot>(10);
  targets.Add(late);
  targets.Remove(slots[7]);
  targets.Remove(slots[2]);
  EXPECT_EQ(Numbers(targets), (std::vector{6, 8, 9, 10}));

  // Many rounds of a popup's slots coming and going, unread, and those that stay throughout.
  for (int round = 0; round < 200; ++round) {
    const Ref<Slot> passing = New<Slot>(100 + round);
    targets.Add(passing);
    targets.Remove(passing);
  }
  targets.Remove(slots[8]);
  EXPECT_EQ(Numbers(targets), (std::vector{6, 9, 10}));
}

}  // namespace
}  // namespace Tidewell
