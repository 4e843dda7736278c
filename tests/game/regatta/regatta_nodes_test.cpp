#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/messages/other_messages.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/regatta/regatta_messages.h"
#include "tests/support/nodes_test.h"

namespace Tidewell {
namespace {

using RegattaNodesTest = NodesTest;

// The end popup's report raises the finish trigger only for its own event name, with enough of the boat's tasks done
// and a place at least as high as asked; without a place asked for, any place passes.
TEST_F(RegattaNodesTest, TheFinishTriggerHearsItsEventWithEnoughTasksAndAHighEnoughPlace) {
  StartGame();
  const auto podium = Watch(R"({ "$type": "FinishRegattaTrigger", "_eventName": "FinishRegattaEvent.GET_REGATTA_REWARD",
                                 "_minTaskCompleted": 5, "_requiredPlace": 3 })");
  const auto any =
      Watch(R"({ "$type": "FinishRegattaTrigger", "_eventName": "FinishRegattaEvent.GET_REGATTA_REWARD" })");
  struct Case {
    std::string Event;
    int Tasks, Place;
    bool Podium;
  };
  const std::vector<Case> cases = {
      {"FinishRegattaEvent.GET_REGATTA_REWARD", 4, 1, false},
      {"FinishRegattaEvent.GET_REGATTA_REWARD", 5, 3, true},
      {"FinishRegattaEvent.GET_REGATTA_REWARD", 9, 4, false},
      {"FinishRegattaEvent.OTHER", 9, 1, false},
  };
  int podiums = 0;
  int anyPlace = 0;
  for (const Case& c : cases) {
    Message::Regatta::GetRegattaReward::Publish(c.Event, c.Tasks, c.Place);
    podiums += c.Podium;
    anyPlace += c.Event == "FinishRegattaEvent.GET_REGATTA_REWARD";
    EXPECT_EQ(podium.Count(), podiums) << c.Event << ", tasks " << c.Tasks << ", place " << c.Place;
  }
  EXPECT_EQ(any.Count(), anyPlace);
}

TEST_F(RegattaNodesTest, ATaskDoneKeepsItsScoreForTheScriptWhenAKeyIsGiven) {
  StartGame();
  const auto kept = Watch(R"({ "$type": "RegattaTaskCompleteTrigger", "_sharedDataKey": "regatta_score" })");
  const auto plain = Watch(R"({ "$type": "RegattaTaskCompleteTrigger" })");
  Message::Other::RegattaTaskComplete::Publish(40);
  EXPECT_EQ(kept.Count(), 1);
  EXPECT_EQ(plain.Count(), 1);
  EXPECT_EQ(Data->GetValue<int32_t>("regatta_score"), 40);
  EXPECT_EQ(Data->TryGetValue<int32_t>(""), nullptr);
}

// A farm below the regatta's level has no current regatta: no race runs or has ended, no season is on, and the
// lesson's way to the task has nothing to point at.
TEST_F(RegattaNodesTest, WithoutACurrentRegattaItsConditionsAnswerNoAndTheTaskPointerStaysQuiet) {
  StartGame();
  for (const char* json :
       {R"({ "$type": "CheckRegattaActiveTaskCondition" })", R"({ "$type": "RegattaIsFinishedCondition" })",
        R"({ "$type": "CheckCurrentRegattaSeasonCondition", "_seasons": ["summer", "autumn"] })",
        R"({ "$type": "RegattaSeasonShopSeenCondition" })"})
    EXPECT_FALSE(Await(Make<BaseCondition>(json)->Check(false)).Result) << json;
  EXPECT_TRUE(
      Await(Make<BaseCondition>(R"({ "$type": "CheckLastRegattaPlaceCondition", "_place": 0 })")->Check(false)).Result);

  std::vector<std::string> events;
  const auto heard =
      Message::Other::Event::Subscribe([&](const Message::Other::Event& event) { events.push_back(event.EventName); });
  std::vector<RegattaTutorialEventType> lessons;
  const auto steps = Message::Regatta::TutorialEvent::Subscribe(
      [&](const Message::Regatta::TutorialEvent& event) { lessons.push_back(event.EventType); });
  Make<BaseAction>(R"({ "$type": "RegattaShowTaskAction" })")->Run(Data);
  Make<BaseAction>(R"({ "$type": "RegattaTutorialEventAction", "_eventType": "ButtonGo" })")->Run(Data);
  Step(5);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(lessons, std::vector<RegattaTutorialEventType>{RegattaTutorialEventType::ButtonGo});
}

}  // namespace
}  // namespace Tidewell
