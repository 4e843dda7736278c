/*
 * Runs the location state and cloud commands in a started town game and counts, through
 * subscriptions made before the first command, the messages that they publish.
 */
#include <gtest/gtest.h>

#include "game/cheats/features/location_cheat_commands.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/tiles/clouds_messages.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

class LocationCheatsTest : public ProfileTest {};

// In the town the transition cheat sends nothing; the fog cheats say cover or uncover, each once.
TEST_F(LocationCheatsTest, TheTownGetsNoReplayedTransitionAndTheFogCheatsPublishTheirMessage) {
  StartGame();
  int transitions = 0;
  int covers = 0;
  int uncovers = 0;
  auto transition = Message::Location::Transition::Subscribe([&](const auto&) { ++transitions; });
  auto cover = Message::Clouds::Cover::Subscribe([&](const auto&) { ++covers; });
  auto uncover = Message::Clouds::Uncover::Subscribe([&](const auto&) { ++uncovers; });
  // The three states share one counter, so a single state that still published would lift it above
  // zero.
  for (const auto state :
       {LocationStateTransition::Enter, LocationStateTransition::Exit, LocationStateTransition::Load})
    Await(ChangeLocationStateCommand(state).Execute());
  EXPECT_EQ(transitions, 0);
  // One call with each flag has to leave each of the two counters at exactly one.
  Await(LocationCloudsCommand(true).Execute());
  Await(LocationCloudsCommand(false).Execute());
  EXPECT_EQ(covers, 1);
  EXPECT_EQ(uncovers, 1);
}

}  // namespace
}  // namespace Tidewell
