#include "base/json/json.h"
#include "game/core/messages/other_messages.h"
#include "game/core/messages/quest_messages.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_commands.h"
#include "game/narrative/quests/quest_description.h"
#include "game/services/content/commands/load_commands.h"
#include "tests/support/profile_test.h"

namespace Tidewell {

// Raises on a named event.
class ProbeTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _subscription = Message::Other::Event::Subscribe(
        this,
        [this](const Message::Other::Event& event) {
          if (event.EventName == _name) Raise();
        },
        Priority());
  }
  void OnRelease() override { _subscription.Reset(); }

  std::string _name;
  Subscription _subscription;

  STORED(ProbeTrigger, BaseTrigger, _name);
};

// Pays coins when its quest is claimed.
class ProbeReward final : public BaseAction, public IQuestReward {
public:
  std::vector<Ref<IItemConsumableAttachment>> ConsumableAttachments() const override {
    return {_attachments.begin(), _attachments.end()};
  }

private:
  void OnRun(const Ref<SharedData>&) override {}

  std::vector<Ref<ItemConsumableAttachment>> _attachments;

  STORED(ProbeReward, BaseAction, _attachments);
};

// A task that an active check fulfils, and whose latches are stored.
class ProbeTask final : public BaseCondition, public IQuestDescription {
public:
  Ref<BaseConfig> IconConfig() const override { return nullptr; }
  std::string DescriptionLocalizationKey() const override { return "task"; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override { return {}; }

private:
  Task<CheckResult> OnCheck(bool passive) override { co_return CheckResult{.Result = !passive && _holds}; }

  bool _holds = true;

  STORED(ProbeTask, BaseCondition, _holds);
};

REGISTER_STORED(ProbeTask);
REGISTER_STORED(ProbeTrigger);
REGISTER_STORED(ProbeReward);

namespace {

// A task that the event "NAME" fulfils.
std::string Task(const std::string& event, const std::string& serializeId, int skipPrice = 0) {
  return R"({ "$type": "SubQuest", "_uid": "main",
    "_triggers": [{ "$type": "ProbeTrigger", "_name": ")" +
         event + R"(" }],
    "_completeConditions": [{ "$type": "ProbeTask", "_saveComplete": true, "_serializeId": ")" +
         serializeId + R"(", "_skipPrice": )" + std::to_string(skipPrice) + R"( }],
    "_completeActions": [{ "$type": "ProbeReward",
      "_attachments": [{ "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/coin", "_count": 10 }] }] })";
}

std::string QuestFile(const std::string& uid, const std::string& fields) {
  return R"({ "$type": "QuestConfig", "_quest": { "$type": "Quest", "_uid": ")" + uid +
         R"(", "_startSubQuestUid": "main", )" + fields + " } }";
}

class QuestLineTest : public ProfileTest {
protected:
  // Quests a, b (after a) and c (after a and b), each done by its own event.
  void SetQuests() {
    SetContent("narrative/quests/Quests/town.json", R"({ "$type": "QuestManagerConfig",
      "_traits": [{ "$type": "LocationDependedTrait", "_locationUid": "town" }],
      "_questConfigReferenceInfos": [
        { "_questUid": "a", "_questConfigReference": "Quests/Test/a" },
        { "_questUid": "b", "_questConfigReference": "Quests/Test/b", "_parentQuestUid": "a" },
        { "_questUid": "c", "_questConfigReference": "Quests/Test/c", "_parentQuestUid": "b" } ] })");
    SetContent("narrative/quests/Quests/Test/a.json",
               QuestFile("a", R"("_nextQuestUids": ["b", "c"], "_subQuests": [)" + Task("a done", "ta", 5) + "]"));
    SetContent("narrative/quests/Quests/Test/b.json",
               QuestFile("b", R"("_nextQuestUids": ["c"], "_requiredCompletedQuests": ["a"], "_subQuests": [)" +
                                  Task("b done", "tb") + "]"));
    SetContent(
        "narrative/quests/Quests/Test/c.json",
        QuestFile("c", R"("_requiredCompletedQuests": ["a", "b"], "_subQuests": [)" + Task("c done", "tc") + "]"));
  }

  static Ref<IQuestsService> Quests() { return Session::Service::Get<IQuestsService>(); }
  static Ref<IQuest> Quest(const std::string& uid) { return QuestServiceExtensions::TryGetQuest(*Quests(), uid); }
  static std::optional<QuestState> State(const std::string& uid) {
    const auto quest = Quest(uid);
    return quest ? std::optional(quest->CurrentState()) : std::nullopt;
  }

  void Fire(const std::string& event) {
    Message::Other::Event::Publish(event);
    Step(3);
  }

  // As the quest popup will: close, then claim.
  void Claim(const std::string& uid) {
    Quest(uid)->Close().Forget();
    Quest(uid)->ClaimRewards().Forget();
    Step(3);
  }
};

TEST_F(QuestLineTest, AClaimedQuestPaysOnceAndStartsTheNextWhoseRequiredQuestsAreClosed) {
  SetQuests();
  StartGame();
  Await(Quests()->StartQuest("a"));
  Step(2);
  EXPECT_EQ(State("a"), QuestState::Started);
  EXPECT_TRUE(SavedState()["quests"]["started"].Contains("a"));

  Fire("a done");
  EXPECT_EQ(State("a"), QuestState::Completed);
  const int coins = Count("coin");
  Quest("a")->ClaimRewards().Forget();
  Claim("a");
  EXPECT_EQ(Count("coin"), coins + 10);
  EXPECT_EQ(State("a"), QuestState::Closed);
  EXPECT_EQ(State("b"), QuestState::Started);
  EXPECT_EQ(State("c"), std::nullopt) << "c waits for b as well";

  Fire("b done");
  Claim("b");
  EXPECT_EQ(State("c"), QuestState::Started);

  const Json quests = SavedState()["quests"];
  EXPECT_EQ(quests["closed"], Json::Array({"a", "b"}));
  EXPECT_EQ(quests["lastClosed"], Json("b"));
  EXPECT_EQ(quests["started"]["c"]["sq"]["main"]["state"], Json("started"));
}

TEST_F(QuestLineTest, ARestartBringsBackTheTableInItsOrderAndALineKilledAfterAClaimGoesOn) {
  SetQuests();
  // b was closed just before the game was killed, so c never started; x is no quest of this town any more.
  StartWithState(R"({ "quests": { "closed": ["a", "b"], "lastClosed": "b", "started": { "x": { "sq": 3 } } } })");
  EXPECT_EQ(State("a"), QuestState::Closed);
  EXPECT_EQ(State("b"), QuestState::Closed);
  EXPECT_EQ(State("c"), QuestState::Started);

  Fire("c done");
  RestartGame();
  EXPECT_EQ(State("c"), QuestState::Completed) << "a finished quest waits for its claim";
  const Json started = SavedState()["quests"]["started"];
  ASSERT_EQ(started.Size(), 2u);
  EXPECT_EQ(started.Members()[0].Key, "x") << "the table keeps its order, which is not the alphabet's";
  EXPECT_EQ(started["x"], Json::Object({{"sq", 3}}));
}

TEST_F(QuestLineTest, ASkippedTaskIsPaidForOnceAndStaysSkipped) {
  SetQuests();
  StartGame();
  SetCount("diamond", 20);
  Await(Quests()->StartQuest("a"));
  const auto task = Quest("a")->QuestDescriptions().at(0);
  SkipQuestConditionCommand{task}.Execute().Forget();
  SkipQuestConditionCommand{task}.Execute().Forget();
  Step(3);
  EXPECT_EQ(Count("diamond"), 15);
  SkipQuestConditionCommand{task}.Execute().Forget();
  Step(3);
  EXPECT_EQ(Count("diamond"), 15);
  EXPECT_EQ(State("a"), QuestState::Completed);

  RestartGame();
  EXPECT_EQ(State("a"), QuestState::Completed);
  EXPECT_TRUE(Await(Quest("a")->QuestDescriptions().at(0)->Completed()));
}

TEST_F(QuestLineTest, ATaskSkippedWhileOthersStayOpenIsStored) {
  SetContent("narrative/quests/Quests/town.json", R"({ "$type": "QuestManagerConfig",
    "_questConfigReferenceInfos": [{ "_questUid": "two", "_questConfigReference": "Quests/Test/two" }] })");
  SetContent("narrative/quests/Quests/Test/two.json", QuestFile("two", R"("_subQuests": [{ "$type": "SubQuest",
    "_uid": "main", "_triggers": [{ "$type": "ProbeTrigger", "_name": "go" }],
    "_completeConditions": [
      { "$type": "ProbeTask", "_saveComplete": true, "_serializeId": "one", "_skipPrice": 1 },
      { "$type": "SimpleCondition", "_serializeId": "two" } ] }])"));
  StartGame();
  Await(Quests()->StartQuest("two"));
  SkipQuestConditionCommand{Quest("two")->QuestDescriptions().at(0)}.Execute().Forget();
  Step(3);
  EXPECT_EQ(State("two"), QuestState::Started);
  RestartGame();
  EXPECT_TRUE(Await(Quest("two")->QuestDescriptions().at(0)->Completed()));
}

}  // namespace
}  // namespace Tidewell
