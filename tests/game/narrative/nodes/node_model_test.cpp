/*
 * Checks the rules that conditions and actions share: how a condition combines its parts, when it
 * remembers being complete, and what becomes of a delayed action once it is released. Nodes are
 * loaded from small JSON assets made on the spot and initialized with one shared data object. A
 * test action counts its runs there, so a test can tell whether and how often actions ran.
 */
#include "base/diagnostics/errors.h"
#include "engine/assets/assets.h"
#include "game/narrative/nodes/condition_checks.h"
#include "game/narrative/nodes/shared_data.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

// Counts its runs in the shared data.
class TallyAction final : public BaseAction {
  // A key that was not set reads as 0, so the first run stores 1 without any setup.
  void OnRun(const Ref<SharedData>& data) override { data->SetValue("runs", data->GetValue<int>("runs") + 1); }
  bool CanBeInterrupted() const override { return _interruptible; }

  bool _interruptible = false;

  STORED(TallyAction, BaseAction, _interruptible);
};

// Lets the loader build the action from its "$type" name in the JSON of these tests.
REGISTER_STORED(TallyAction);

class NodeModelTest : public EngineTest {
protected:
  // Each call uses a new address, Node1 and then Node2, so no node is loaded from an earlier one's
  // asset. A comma is written before the fields, so they must not be empty.
  template <class T = BaseCondition>
  Ref<T> Make(const std::string& type, const std::string& fields) {
    const std::string address = "Node" + std::to_string(++_made);
    AddAsset(address + ".json", R"({ "$type": ")" + type + "\", " + fields + "}");
    const Ref<T> node = Assets::Load<T>(address);
    NodeExtensions::Initialize(node, Data);
    return node;
  }

  Ref<SharedData> Data = New<SharedData>();

private:
  int _made = 0;
};

TEST_F(NodeModelTest, NegationComesBeforeOrAndOrBeforeAnd) {
  const std::string yes = R"({ "$type": "SimpleCondition", "_value": true })";
  const std::string no = R"({ "$type": "SimpleCondition" })";
  // An unset value is false. In the second row, not true or true gives true, while negating last
  // would give false. In the third, (false or true) and false gives false, while joining "and"
  // first would give true.
  const std::pair<std::string, bool> cases[] = {
      {R"("_negative": true)", true},
      {R"("_value": true, "_negative": true, "_orCondition": )" + yes, true},
      {R"("_orCondition": )" + yes + R"(, "_andCondition": )" + no, false},
      {R"("_andCondition": )" + yes, false},
  };
  for (const auto& [fields, holds] : cases)
    EXPECT_EQ(Await(Make("SimpleCondition", fields)->CheckCompleted()), holds) << fields;
  // An empty list does not count as complete.
  EXPECT_FALSE(Await(ConditionExtensions::CheckAll({}, false)));
}

TEST_F(NodeModelTest, OnlyAnActiveCheckLatchesAndTheLatchIsSaved) {
  const auto condition =
      Make("SimpleCondition",
           R"("_value": true, "_saveComplete": true, "_firstCompleteActions": [{ "$type": "TallyAction" }])");
  EXPECT_TRUE(Await(condition->CheckCompleted()));
  EXPECT_FALSE(condition->IsCompleted());

  const auto completed = std::make_shared<Conditions>();
  // Both passes share one set of completed conditions. The first adds to it and reports a change,
  // the second finds the condition there and reports none, so the first-complete action runs once.
  for (const bool isNews : {true, false}) {
    const auto pass = New<ConditionCheckContext>(completed, false);
    Await(ConditionExtensions::CheckAll({condition}, false, std::nullopt, pass));
    EXPECT_EQ(pass->HasChanges(), isNews);
  }
  EXPECT_EQ(Data->GetValue<int>("runs"), 1);
  EXPECT_THROW(Data->GetValue<std::string>("runs"), InvalidCastError);

  Json saved = Json::Object();
  condition->TrySerialize(saved);
  EXPECT_EQ(saved.ToText(), R"({"null":{"skipped":false,"complete":true}})");
  // This copy leaves its value unset, so on its own it would answer false. The yes can come from
  // the loaded latch alone.
  const auto reloaded = Make("SimpleCondition", R"("_saveComplete": true)");
  reloaded->TryDeserialize(saved);
  EXPECT_TRUE(Await(reloaded->CheckCompleted()));
}

TEST_F(NodeModelTest, ADelayedActionOutlivesItsReleaseUnlessItCanBeInterrupted) {
  const Actions actions{Make<IAction>("TallyAction", R"("_delay": 2)"),
                        Make<IAction>("TallyAction", R"("_delay": 2, "_interruptible": true)")};
  ActionExtensions::Run(actions);
  // Both actions are still waiting when they are released. At 1.9 seconds neither has run. At 2.1
  // the count is 1, not 2, because the release dropped the interruptible one.
  NodeExtensions::Release(actions);
  RunFor(1900ms);
  EXPECT_EQ(Data->GetValue<int>("runs"), 0);
  RunFor(200ms);
  EXPECT_EQ(Data->GetValue<int>("runs"), 1);
}

}  // namespace Tidewell
