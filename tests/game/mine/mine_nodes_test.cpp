/*
 * Checks the mine's triggers and conditions as quest scripts use them, built from JSON. Triggers
 * are watched while messages are published, and conditions are asked again after the stored depth
 * or the number of tools has changed.
 */
#include "game/economy/consumables/consumable_utility.h"
#include "game/mine/mine_messages.h"
#include "game/mine/mine_progress_model.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/quests/quest_description.h"
#include "game/profile/models/update_model_command.h"
#include "tests/support/nodes_test.h"

namespace Tidewell {
namespace {

class MineNodesTest : public NodesTest {
protected:
  // A condition has to be initialized with the test's data before it is checked.
  Ref<BaseCondition> Condition(const std::string& json) {
    const auto condition = Make<BaseCondition>(json);
    NodeExtensions::Initialize(condition, Data);
    return condition;
  }
  bool Check(const Ref<BaseCondition>& condition) { return Await(condition->Check(true)).Result; }
  // The update is awaited, so a check that follows sees the new depth.
  void SetDepth(int depth) {
    Await(UpdateModelCommand<IMineProgressModel>([depth](Ref<IMineProgressModel> model) {
            model->SetDepth(depth);
          }).Execute());
  }
};

TEST_F(MineNodesTest, ToolTriggersHearOnlyTheirOwnToolAndOreTriggersOfferEachFind) {
  StartGame();
  const auto dynamite =
      Watch(R"({ "$type": "MineTrigger", "_eventName": "MineEvent.TOOL_APPLY", "_toolUid": "i_dynamite" })");
  const auto chest = Watch(R"({ "$type": "MineTrigger", "_eventName": "MineEvent.TOOL_APPLY", "_toolUid": "chest" })");
  const auto ore = Watch(R"({ "$type": "MineCollectOreTrigger" })");
  // Tool uids must match in full: i_dynamite_2 begins with i_dynamite and still must not fire its
  // trigger.
  for (const char* uid : {"i_dynamite", "i_dynamite_2", "i_pickaxe", "chest"})
    Message::Other::MineEvent::Publish("MineEvent.TOOL_APPLY", uid);
  // The right tool under another event name counts for nothing.
  Message::Other::MineEvent::Publish("MineEvent.OTHER", "i_dynamite");
  Message::Other::MineCollectOreEvent::Publish(3);
  Message::Other::MineCollectOreEvent::Publish(2);
  EXPECT_EQ(dynamite.Count(), 1);
  EXPECT_EQ(chest.Count(), 1);
  EXPECT_EQ(*ore.Values, (std::vector{3, 2}));
  // The amount can be read while the trigger fires, as the recorded 3 and 2 show; afterwards it is
  // back to 0.
  EXPECT_EQ(As<IValueProvider<int>>(ore.Trigger)->Value(), 0);
}

TEST_F(MineNodesTest, TheDepthConditionCountsTheStoredDepthAndTheToolConditionTheToolsHeld) {
  StartGame();
  const auto depth = Condition(
      R"({ "$type": "MineDepthCondition", "_minCount": 10, "_descriptionLocalizationKey": "quest.old_mine.task_depth" })");
  const auto description = As<IQuestDescription>(depth);
  SetDepth(7);
  EXPECT_FALSE(Check(depth));
  EXPECT_EQ(description->CountText(), "7/10");
  SetDepth(12);
  EXPECT_TRUE(Check(depth));
  // The text stops at the goal: a depth of 12 shows as 10/10.
  EXPECT_EQ(description->CountText(), "10/10");

  const auto tool = Condition(R"({ "$type": "MineCheckToolCondition", "_toolConfig": "Consumables/mine_dynamite" })");
  // Set to none first, so the result does not hang on what a new game hands out.
  SetCount("mine_dynamite", 0);
  EXPECT_FALSE(Check(tool));
  SetCount("mine_dynamite", 1);
  EXPECT_TRUE(Check(tool));
}

}  // namespace
}  // namespace Tidewell
