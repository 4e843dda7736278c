/*
 * Checks the conditions that ask about quests, and the announcements that quest tasks make, in a
 * running game with quest files written by the tests. The content goes in before the game starts.
 * A test then starts the quest, raises a consumable count and steps the game so the triggers and
 * checks can run. Conditions are built from JSON and asked directly, while the quest's own state
 * is read from the quest service. Both views meet in the same session, so the order of content,
 * start, quest, raise and check matters.
 */
#include "game/core/session/session.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_commands.h"
#include "game/narrative/quests/quest_messages.h"
#include "tests/game/narrative/conditions/condition_test.h"

namespace Tidewell {
namespace {

// A town with one quest: cut three wheat, counted by the task itself.
class QuestConditionsTest : public ConditionTest {
protected:
  // Writes the town's quest list and the harvest quest's own file. Tests call it before StartGame,
  // so the game finds this content when it starts.
  void SetQuest() {
    SetContent("narrative/quests/Quests/town.json", R"({ "$type": "QuestManagerConfig",
      "_traits": [{ "$type": "LocationDependedTrait", "_locationUid": "town" }],
      "_questConfigReferenceInfos": [{ "_questUid": "feed_hens", "_questConfigReference": "Quests/FirstSteps/feed_hens" }, { "_questUid": "harvest", "_questConfigReference": "Quests/Test/harvest" }] })");
    // The wheat trigger is listed twice: on the subquest, and inside the counter condition that
    // counts toward 3. One raise reaches both, so the counter has to take the raise before the
    // subquest is checked. Otherwise the third wheat would be seen as two.
    SetContent("narrative/quests/Quests/Test/harvest.json", R"({ "$type": "QuestConfig", "_quest": {
      "$type": "Quest", "_uid": "harvest", "_startSubQuestUid": "cut", "_subQuests": [{ "$type": "SubQuest",
        "_uid": "cut", "_triggers": [{ "$type": "ConsumableChangeTrigger", "_consumableConfigs": ["Consumables/wheat"] }],
        "_completeConditions": [{ "$type": "OwnCounterCondition", "_serializeId": "cut", "_serializeUid": "cut_count",
          "_minCount": 3, "_getValueFromTrigger": "Positive",
          "_triggers": [{ "$type": "ConsumableChangeTrigger", "_consumableConfigs": ["Consumables/wheat"] }] }] }] } })");
  }

  static Ref<IQuestsService> Quests() { return Session::Service::Get<IQuestsService>(); }
  // Dereferences the quest without a null check, so the quest has to exist. The tests read it
  // after StartQuest.
  static QuestState State() { return QuestServiceExtensions::TryGetQuest(*Quests(), "harvest")->CurrentState(); }

  // Adds to the present count instead of setting a total, so the triggers see a rise of exactly
  // this amount. The steps give the triggers and the task check time to run before a test reads
  // the state.
  void Cut(int wheat) {
    SetCount("wheat", Count("wheat") + wheat);
    Step(3);
  }

  // Builds a new condition on each call, so nothing carries over from one question to the next.
  bool Holds(const std::string& type, const std::string& fields) { return Check(Make(type, fields)).Result; }
};

TEST_F(QuestConditionsTest, AQuestsOwnCounterMovesBeforeItsTaskIsCheckedAndComesBackAfterARestart) {
  SetQuest();
  StartGame();
  Await(Quests()->StartQuest("harvest"));
  // Two of the three needed, so the task stays open and there is a partial count to save.
  Cut(2);
  EXPECT_EQ(State(), QuestState::Started);

  // The counter has to come back as 2. The next single wheat then makes 3 and completes the quest,
  // while a counter that began again at 0 would stand at 1.
  SaveAndRestart();
  Cut(1);
  EXPECT_EQ(State(), QuestState::Completed) << "the third wheat completes the task on its own raise";
}

TEST_F(QuestConditionsTest, OtherQuestsAndTheirSubquestsAreAskedForTheirState) {
  SetQuest();
  StartGame();
  // Before the quest starts all three answers are false. The last asks for a quest that no file
  // defines, which is a plain no whatever state is asked for.
  EXPECT_FALSE(Holds("AnyQuestStartedCondition", ""));
  EXPECT_FALSE(Holds("QuestStateCondition", R"("_questUid": "harvest", "_questState": 2)"));
  EXPECT_FALSE(Holds("QuestStateCondition", R"("_questUid": "nobody", "_questState": 31)"));
  Await(Quests()->StartQuest("harvest"));
  Step(2);

  struct Case {
    const char* type;
    const char* fields;
    bool holds;
  };
  // The same moment, with harvest and its subquest running, seen by all rows. Ignoring harvest
  // leaves no other started quest, so that row turns false. Harvest names no chain in its file,
  // yet it answers to "default" and not to "main".
  const Case cases[] = {
      {"QuestStateCondition", R"("_questUid": "harvest", "_questState": 6)", true},
      {"QuestStateCondition", R"("_questUid": "harvest", "_questState": 8)", false},
      {"SubQuestStateCondition", R"("_questUid": "harvest", "_subQuestUid": "cut", "_subQuestState": 2)", true},
      {"SubQuestStateCondition", R"("_questUid": "harvest", "_subQuestUid": "cut", "_subQuestState": 12)", false},
      {"SubQuestStateCondition", R"("_questUid": "harvest", "_subQuestUid": "sow", "_subQuestState": 15)", false},
      {"AnyQuestStartedCondition", "", true},
      {"AnyQuestStartedCondition", R"("_ignoredQuests": ["harvest"])", false},
      {"AnyQuestStartedCondition", R"("_quests": ["sow"])", false},
      {"AnyQuestStartedCondition", R"("_onlyChain": "default")", true},
      {"AnyQuestStartedCondition", R"("_onlyChain": "main")", false},
      {"AnyQuestStartedCondition", R"("_onlyInvisibleInPanel": true)", false},
  };
  for (const auto& [type, fields, holds] : cases) EXPECT_EQ(Holds(type, fields), holds) << type << " " << fields;
  // Of all the rows, just the one asking for the subquest "sow" logs an error, and it does so
  // once. Taking the error here also asserts that the check does not repeat the message.
  EXPECT_EQ(TakeErrors("\"subQuestUid: sow\" is not found"), 1);

  // One raise of 3 fills the counter at once, because the counter takes the size of the rise and
  // not the number of raises. State 6 held while the quest ran and still holds when it is
  // complete, but subquest state 12 has changed from false to true.
  Cut(3);
  EXPECT_TRUE(Holds("QuestStateCondition", R"("_questUid": "harvest", "_questState": 6)"));
  EXPECT_TRUE(
      Holds("SubQuestStateCondition", R"("_questUid": "harvest", "_subQuestUid": "cut", "_subQuestState": 12)"));
  EXPECT_FALSE(Holds("AnyQuestStartedCondition", ""));
}

// The panel hears of a task the moment a raise completes it, and of that task only once.
TEST_F(QuestConditionsTest, ATaskDoneByARaiseIsAnnouncedOnce) {
  SetQuest();
  // Replaces the harvest file that SetQuest has just written at the same path, so this call has to
  // come second. The new task has two counters, 2 wheat and 1 corn, and the subquest listens to
  // both goods.
  SetContent("narrative/quests/Quests/Test/harvest.json", R"({ "$type": "QuestConfig", "_quest": {
    "$type": "Quest", "_uid": "harvest", "_startSubQuestUid": "cut", "_subQuests": [{ "$type": "SubQuest",
      "_uid": "cut",
      "_triggers": [{ "$type": "ConsumableChangeTrigger", "_consumableConfigs": ["Consumables/wheat", "Consumables/corn"] }],
      "_completeConditions": [
        { "$type": "OwnCounterCondition", "_serializeId": "wheat", "_serializeUid": "wheat_count", "_minCount": 2,
          "_getValueFromTrigger": "Positive",
          "_triggers": [{ "$type": "ConsumableChangeTrigger", "_consumableConfigs": ["Consumables/wheat"] }] },
        { "$type": "OwnCounterCondition", "_serializeId": "corn", "_serializeUid": "corn_count", "_minCount": 1,
          "_getValueFromTrigger": "Positive",
          "_triggers": [{ "$type": "ConsumableChangeTrigger", "_consumableConfigs": ["Consumables/corn"] }] }] }] } })");
  StartGame();
  std::vector<std::string> announced;
  // The handler writes into the list by reference, so the list is declared first and outlives the
  // subscription.
  const auto heard =
      Message::Quest::ConditionCompleted::Subscribe([&](const Message::Quest::ConditionCompleted& message) {
        announced.push_back(message.Condition->SerializeId());
      });
  Await(Quests()->StartQuest("harvest"));
  Step(3);
  // The first call brings wheat to its 2 and announces it. The second raises wheat to 3, which
  // checks the finished condition again and must add nothing to the list. The quest stays started
  // because corn is still at 0 of 1.
  Cut(2);
  Cut(1);
  EXPECT_EQ(announced, std::vector<std::string>{"wheat"});
  EXPECT_EQ(State(), QuestState::Started);
  SetCount("corn", Count("corn") + 1);
  Step(3);
  EXPECT_EQ(State(), QuestState::Completed);
  EXPECT_EQ(announced, (std::vector<std::string>{"wheat", "corn"}));
}

}  // namespace
}  // namespace Tidewell
