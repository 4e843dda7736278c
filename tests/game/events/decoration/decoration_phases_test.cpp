#include <gtest/gtest.h>

#include "game/events/decoration/decoration_configs.h"

namespace Tidewell {
namespace {

TEST(DecorationPhasesTest, StyleStateIdsCountFromOne) {
  EXPECT_EQ(DecorationEventUtility::GetStateIdByIndex(0), "state_1");
  EXPECT_EQ(DecorationEventUtility::GetStateIdByIndex(9), "state_10");
}

TEST(DecorationPhasesTest, NoPhasesHaveNoCurrentPhase) { EXPECT_EQ(CurrentRewardPhaseOf({}), nullptr); }

}  // namespace
}  // namespace Tidewell
