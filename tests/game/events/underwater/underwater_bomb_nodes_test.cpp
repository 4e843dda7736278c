/*
 * Builds the underwater bomb nodes from JSON in a started game, then checks the place triggers by
 * publishing messages and the lesson flag by marking it and reading it back, also after a restart.
 */
#include "game/events/underwater/underwater_messages.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/node.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "tests/support/nodes_test.h"

namespace Tidewell {
namespace {

class UnderwaterBombNodesTest : public NodesTest {
protected:
  // Each call makes a new condition node, so the answer can't be left over from an earlier check.
  bool Seen() {
    const auto condition = Make<BaseCondition>(R"({ "$type": "UnderwaterBombTutorSeenCondition" })");
    NodeExtensions::Initialize(condition, Data);
    return Await(condition->Check(true)).Result;
  }
  void MarkSeen() {
    const auto action = Make<IAction>(R"({ "$type": "SetUnderwaterBombTutorSeenAction" })");
    NodeExtensions::Initialize(action, Data);
    action->Run();
    // The result of Run is not awaited, so the game steps on before the caller reads the flag or
    // the trigger's count.
    Step(5);
  }
};

TEST_F(UnderwaterBombNodesTest, APlaceTriggerHearsOnlyItsOwnAnswer) {
  StartGame();
  const auto submit = Watch(R"({ "$type": "UnderwaterBombPlaceTrigger", "_actionType": "Submit" })");
  const auto cancel = Watch(R"({ "$type": "UnderwaterBombPlaceTrigger", "_actionType": "Cancel" })");
  Message::Underwater::Bomb::Place::Submit::Publish();
  EXPECT_EQ(submit.Count(), 1);
  EXPECT_EQ(cancel.Count(), 0);
  Message::Underwater::Bomb::Place::Cancel::Publish();
  // The second Cancel shows that a trigger keeps listening after it fires: cancel reaches 2 while
  // submit stays at 1.
  Message::Underwater::Bomb::Place::Cancel::Publish();
  EXPECT_EQ(submit.Count(), 1);
  EXPECT_EQ(cancel.Count(), 2);
}

// The flag is absent until the lesson marks it; each mark is announced, and the flag holds over a restart.
TEST_F(UnderwaterBombNodesTest, TheLessonIsSeenOnceMarkedAlsoAfterARestart) {
  StartGame();
  EXPECT_FALSE(Seen());
  const auto seen = Watch(R"({ "$type": "UnderwaterBombTutorSeenTrigger" })");
  MarkSeen();
  MarkSeen();
  EXPECT_EQ(seen.Count(), 2);
  EXPECT_TRUE(Seen());
  EXPECT_EQ(SavedState()["underwaterBombTutorSeen"], Json(true));
  SaveAndRestart();
  EXPECT_TRUE(Seen());
}

}  // namespace
}  // namespace Tidewell
