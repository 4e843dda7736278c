/*
 * Publishes location transitions by hand and checks that an unfiltered trigger raises for
 * different uids and transitions, then falls silent once released.
 */
#include "game/location/lifecycle/location_messages.h"
#include "tests/support/nodes_test.h"

namespace Tidewell {
namespace {

class LocationEventStartedTriggerTest : public NodesTest {};

TEST_F(LocationEventStartedTriggerTest, ItFiresOnEveryTransitionOfAnyLocationUntilReleased) {
  StartGame();
  const auto watched = Watch(R"({ "$type": "LocationEventStartedTrigger" })");
  // Counting from here keeps any earlier raise out of the sums below.
  const int before = watched.Count();
  for (const auto transition :
       {LocationStateTransition::Enter, LocationStateTransition::Exit, LocationStateTransition::Load})
    Message::Location::Transition::Publish("town", transition);
  Message::Location::Transition::Publish("event_1", LocationStateTransition::Enter);
  // Three transitions of "town" and one of "event_1" make four.
  EXPECT_EQ(watched.Count() - before, 4);
  watched.Trigger->Release();
  Message::Location::Transition::Publish("town", LocationStateTransition::Enter);
  EXPECT_EQ(watched.Count() - before, 4);
}

}  // namespace
}  // namespace Tidewell
