/*
 * Runs quests, achievements, reflexes and triggered actions inside a started game, with probe
 * nodes that react to named events. Where a test needs its own content it writes that as JSON
 * before the start; then it fires events, steps frames, and compares the live state with the saved
 * one. Several tests restart the game or start it from a prepared save, to check what loading
 * brings back. QuestLineTest holds the content builders and the look-ups, and AchievementsTest
 * builds on it. Work begun without waiting needs frames to finish, so the steps between an act and
 * its check are part of the test.
 */
#include <algorithm>

#include "base/json/json.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/loop/waits.h"
#include "engine/mobile/social_platform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text_layout.h"
#include "game/core/collections/lists.h"
#include "game/core/documents/serializable.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/location/grid/location.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/narrative/achievements/achievement_messages.h"
#include "game/narrative/achievements/i_achievement.h"
#include "game/narrative/achievements/i_achievement_service.h"
#include "game/narrative/characters/character_config.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/quest_popup/quest_items.h"
#include "game/narrative/quest_popup/quest_popup_model.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_model.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_commands.h"
#include "game/narrative/quests/quest_configs.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/narrative/reflexes/i_reflex.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/keyed_data/persistent_data_commands.h"
#include "game/services/content/commands/load_commands.h"
#include "game/services/game_services/game_service_providers.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/ui_messages.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {

// Raises on a named event.
class ProbeTrigger final : public BaseTrigger {
  // Listening starts with initialization and ends with release, so a trigger whose quest or reflex
  // has been released raises nothing.
  void OnInitialize() override {
    _subscription = Message::Other::Event::Subscribe(
        this,
        [this](const Message::Other::Event& event) {
          // Each probe trigger hears all events and picks its own by name. Nodes that share a name
          // therefore all raise for one event, which the achievement steps below rely on.
          if (event.EventName == _name) Raise();
        },
        Priority());
  }
  void OnRelease() override { _subscription.Reset(); }

  std::string _name;
  Subscription _subscription;

  // Lists what the JSON fills in. The subscription is left out because it belongs to the running
  // node and not to its content.
  STORED(ProbeTrigger, BaseTrigger, _name);
};

// Pays coins when its quest is claimed.
class ProbeReward final : public BaseAction, public IQuestReward {
public:
  // A vector of concrete attachments does not convert to a vector of the interface, so a new one
  // is built from the iterators, converting each reference on the way.
  std::vector<Ref<IItemConsumableAttachment>> ConsumableAttachments() const override {
    return {_attachments.begin(), _attachments.end()};
  }

private:
  // Running the node gives nothing, so completing a quest leaves the coins as they were. They are
  // paid from ConsumableAttachments at the claim.
  void OnRun(const Ref<SharedData>&) override {}

  std::vector<Ref<ItemConsumableAttachment>> _attachments;

  STORED(ProbeReward, BaseAction, _attachments);
};

// A task that an active check fulfils, and whose latches are stored.
class ProbeTask final : public BaseCondition, public IQuestDescription {
public:
  // Without an icon the quest popup logs an error, which a test that opens the popup has to take
  // from the log.
  Ref<BaseConfig> IconConfig() const override { return nullptr; }
  std::string DescriptionLocalizationKey() const override { return "task"; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override { return {}; }

private:
  // A passive check answers false even while _holds is set, so merely looking at the task does not
  // fulfil it. That is why a quest stays Started after its start and completes only when its event
  // is fired.
  Task<CheckResult> OnCheck(bool passive) override { co_return CheckResult{.Result = !passive && _holds}; }

  // Set to false in the content, this keeps the task open however often its trigger raises, so
  // that a skip is what can finish it.
  bool _holds = true;

  STORED(ProbeTask, BaseCondition, _holds);
};

// Holds, a frame after it is asked.
class ProbeLateTask final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    // Leaves a gap of one frame between the question and the answer, in which a test can stop or
    // release whoever asked.
    co_await NextFrame();
    co_return CheckResult{.Result = true};
  }

  STORED(ProbeLateTask, BaseCondition);
};

// Registration is what lets "$type" in the JSON content create these nodes by name.
REGISTER_STORED(ProbeTask);
REGISTER_STORED(ProbeLateTask);
REGISTER_STORED(ProbeTrigger);
REGISTER_STORED(ProbeReward);

namespace {

// A task that the event "NAME" fulfils.
std::string Task(const std::string& event, const std::string& serializeId, int skipPrice = 0) {
  // The uid "main" has to match the "_startSubQuestUid" that QuestFile writes. The serialize id is
  // the key of the task's latches in the save: for "tb" in quest b they lie under started, b, sq,
  // main, tb.
  return R"({ "$type": "SubQuest", "_uid": "main",
    "_triggers": [{ "$type": "ProbeTrigger", "_name": ")" +
         event + R"(" }],
    "_completeConditions": [{ "$type": "ProbeTask", "_saveComplete": true, "_serializeId": ")" +
         serializeId + R"(", "_skipPrice": )" + std::to_string(skipPrice) + R"( }],
    "_completeActions": [{ "$type": "ProbeReward",
      "_attachments": [{ "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/coin", "_count": 10 }] }] })";
}

std::string QuestFile(const std::string& uid, const std::string& fields) {
  // The fields are raw JSON text pasted in behind a comma, so they must hold at least one field
  // and must not end in a comma.
  return R"({ "$type": "QuestConfig", "_quest": { "$type": "Quest", "_uid": ")" + uid +
         R"(", "_startSubQuestUid": "main", )" + fields + " } }";
}

class QuestLineTest : public ProfileTest {
protected:
  // Quests a, b (after a) and c (after a and b), each done by its own event.
  void SetQuests() {
    // The table is written whole, so the lesson's quest feed_hens is listed again beside the
    // test's own.
    SetContent("narrative/quests/Quests/town.json", R"({ "$type": "QuestManagerConfig",
      "_traits": [{ "$type": "LocationDependedTrait", "_locationUid": "town" }],
      "_questConfigReferenceInfos": [
        { "_questUid": "feed_hens", "_questConfigReference": "Quests/FirstSteps/feed_hens" }, { "_questUid": "a", "_questConfigReference": "Quests/Test/a" },
        { "_questUid": "b", "_questConfigReference": "Quests/Test/b", "_parentQuestUid": "a" },
        { "_questUid": "c", "_questConfigReference": "Quests/Test/c", "_parentQuestUid": "b" } ] })");
    // Quest a names both b and c as next, but c also requires b, so claiming a starts b alone. Its
    // task is the one with a price, 5 diamonds to skip; those of b and c keep the default of 0.
    SetContent("narrative/quests/Quests/Test/a.json",
               QuestFile("a", R"("_nextQuestUids": ["b", "c"], "_subQuests": [)" + Task("a done", "ta", 5) + "]"));
    SetContent("narrative/quests/Quests/Test/b.json",
               QuestFile("b", R"("_nextQuestUids": ["c"], "_requiredCompletedQuests": ["a"], "_subQuests": [)" +
                                  Task("b done", "tb") + "]"));
    SetContent(
        "narrative/quests/Quests/Test/c.json",
        QuestFile("c", R"("_requiredCompletedQuests": ["a", "b"], "_subQuests": [)" + Task("c done", "tc") + "]"));
  }

  // The lesson's first quest and one more, of these fields.
  void SetQuest(const std::string& uid, const std::string& fields) {
    // The uid serves as the key in the table, as the file's name and as the quest's own uid, so
    // the three agree by construction.
    const std::string entry =
        R"({ "_questUid": ")" + uid + R"(", "_questConfigReference": "Quests/Test/)" + uid + "\" }";
    SetContent("narrative/quests/Quests/town.json", R"({ "$type": "QuestManagerConfig", "_questConfigReferenceInfos": [
      { "_questUid": "feed_hens", "_questConfigReference": "Quests/FirstSteps/feed_hens" }, )" +
                                                        entry + "] }");
    SetContent("narrative/quests/Quests/Test/" + uid + ".json", QuestFile(uid, fields));
  }

  // Quest "two", which the event "go" starts, with these tasks.
  void SetQuestWithTasks(const std::string& tasks) {
    // The tasks are pasted in as the inside of a JSON array: objects with commas between them.
    // They share one trigger, so a single "go" asks them all, and the quest completes once each is
    // done or skipped.
    SetQuest("two", R"("_subQuests": [{ "$type": "SubQuest", "_uid": "main",
      "_triggers": [{ "$type": "ProbeTrigger", "_name": "go" }], "_completeConditions": [)" +
                        tasks + "] }]");
  }

  static Ref<IQuestsService> Quests() { return Session::Service::Get<IQuestsService>(); }
  static Ref<IQuest> Quest(const std::string& uid) { return QuestServiceExtensions::TryGetQuest(*Quests(), uid); }
  // Nothing and Closed are different answers. Nothing means that the quest is not in the list, as
  // before its start or after a forced close, while a claimed quest stays in the list as Closed.
  static std::optional<QuestState> State(const std::string& uid) {
    const auto quest = Quest(uid);
    return quest ? std::optional(quest->CurrentState()) : std::nullopt;
  }

  void Fire(const std::string& event) {
    // The frames let the checks that a raise starts, and the storing that follows, come to an end.
    // A test that needs two raises within one frame publishes directly instead.
    Message::Other::Event::Publish(event);
    Step(3);
  }

  // As the quest popup will: close, then claim.
  void Claim(const std::string& uid) {
    // Neither call is waited for: the claim is made while the close may still be under way, and
    // the steps then let both finish. The quest must be in the list, as the look-up's answer is
    // used unchecked.
    Quest(uid)->Close().Forget();
    Quest(uid)->ClaimRewards().Forget();
    Step(3);
  }
};

// A table whose location is blank belongs to no location, not even to one asked for by the same blank.
TEST_F(QuestLineTest, ATableWithABlankLocationAnswersForNone) {
  SetContent("narrative/quests/Quests/town.json", R"({ "$type": "QuestManagerConfig",
    "_traits": [{ "$type": "LocationDependedTrait", "_locationUid": "  " }],
    "_questConfigReferenceInfos": [{ "_questUid": "feed_hens", "_questConfigReference": "Quests/FirstSteps/feed_hens" }] })");
  StartGame();
  EXPECT_FALSE(Quests()->LocationDependentProviderIsInitialized("  "));
  EXPECT_FALSE(Quests()->LocationDependentProviderIsInitialized("town"));
}

// The coins of a claim fly to the counter, which counts up as they land and never shows them before they take off.
TEST_F(QuestLineTest, TheCoinCounterOfAClaimOnlyRises) {
  SetQuests();
  StartGame();
  Await(Quests()->StartQuest("a"));
  Fire("a done");
  // Reads the number from the description of the screen and not from the player's stored count,
  // since the label is what this test is about. The key ends with the opening quote, so stoi
  // begins at the first digit and stops at the closing quote: Count "120" gives 120. Without a
  // counter on the screen the answer is -1, which the assertion below rejects.
  const auto shown = [] {
    const std::string screen = DescribeScreen();
    const std::string key = "TownScreen/Coins/Count \"";
    const size_t at = screen.find(key);
    return at == std::string::npos ? -1 : std::stoi(screen.substr(at + key.size()));
  };
  const int coins = shown();
  ASSERT_GE(coins, 0);
  Quest("a")->Close().Forget();
  Quest("a")->ClaimRewards(Vector3{}).Forget();
  std::vector<int> counts{coins};
  for (int frame = 0; frame < 200; ++frame) {
    Step();
    // Only changes are kept, so the list is the path of the counter, for example 50, 54, 60. A
    // dip, as from 50 to 49, would leave it unsorted.
    if (counts.back() != shown()) counts.push_back(shown());
  }
  EXPECT_TRUE(std::ranges::is_sorted(counts)) << ::testing::PrintToString(counts);
  EXPECT_EQ(counts.back(), coins + 10);
}

// However many cards the row holds, a done quest waits for its claim where the row starts, in view; the others keep
// their order behind it.
TEST_F(QuestLineTest, TheQuestPopupShowsADoneQuestsCardFirst) {
  // These quests have no requirements, so all four can run at once. The one that will be done, g,
  // stands last in the table, so being done is what can bring its card to the front.
  const std::vector<std::string> uids{"d", "e", "f", "g"};
  std::string list;
  for (const auto& uid : uids) {
    list += R"(, { "_questUid": ")" + uid + R"(", "_questConfigReference": "Quests/Test/)" + uid + R"(" })";
    SetContent("narrative/quests/Quests/Test/" + uid + ".json",
               QuestFile(uid, R"("_subQuests": [)" + Task(uid + " done", "t" + uid) + "]"));
  }
  SetContent("narrative/quests/Quests/town.json", R"({ "$type": "QuestManagerConfig",
      "_traits": [{ "$type": "LocationDependedTrait", "_locationUid": "town" }],
      "_questConfigReferenceInfos": [
        { "_questUid": "feed_hens", "_questConfigReference": "Quests/FirstSteps/feed_hens" })" +
                                                      list + "] }");
  StartGame();
  for (const auto& uid : uids) Await(Quests()->StartQuest(uid));
  Fire("g done");
  ASSERT_EQ(State("g"), QuestState::Completed);

  const auto model = New<QuestPopupModel>();
  // The uids are copied into the function, and the quests are looked up each time the popup asks
  // for them.
  model->Quests = [uids] {
    std::vector<Ref<IQuest>> quests;
    for (const auto& uid : uids) quests.push_back(Quest(uid));
    return quests;
  };
  Await(ShowElementCommand(model, true).Execute());
  RunFor(1s);
  auto cards = Scene::FindAll<BriefQuestItem>();
  ASSERT_EQ(cards.size(), 4u);
  // The cards are sorted by where they stand on the screen, since the order in which the scene
  // search finds them need not be their order in the row.
  std::ranges::sort(cards, {}, [](const Ref<BriefQuestItem>& card) { return LookFor(*card->Owner()).Point.X; });
  std::vector<std::string> order;
  for (const auto& card : cards) order.push_back(card->Model()->Quest->Uid());
  EXPECT_EQ(order, (std::vector<std::string>{"g", "d", "e", "f"}));
  EXPECT_EQ(LookFor(*cards.front()->Owner()).Obstacle, "") << "the done card can be tapped where it stands";
  TakeErrors("Config is not icon provider");  // These tasks have no icon.
}

// The line moves on by claims and not by completions: b starts when a is claimed, and c when b is
// claimed.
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
  // This claim comes before the close, and Claim then closes and claims again in the same frame.
  // The two claims together must pay the reward of 10 once.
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

  RestartGame();
  EXPECT_EQ(State("c"), QuestState::Started);
  const Json started = SavedState()["quests"]["started"];
  // The two entries are x, carried over, and c, just started. The closed quests a and b have no
  // entry here.
  ASSERT_EQ(started.Size(), 2u);
  EXPECT_EQ(started.Members()[0].Key, "x") << "the table keeps its order, which is not the alphabet's";
  // An entry whose quest is unknown goes through loading and saving unchanged, even though its
  // "sq" is a number where a known quest has an object.
  EXPECT_EQ(started["x"], Json::Object({{"sq", 3}}));

  Fire("c done");
  // Counted before the restart, so that coins paid during loading would show in the comparison
  // after it.
  const int coins = Count("coin");
  RestartGame();
  EXPECT_EQ(State("c"), QuestState::Completed) << "a start pays nothing unseen: the claim waits on the quest's card";
  EXPECT_EQ(Count("coin"), coins);
  Await(Quest("c")->Close());
  Await(Quest("c")->ClaimRewards());
  EXPECT_EQ(State("c"), QuestState::Closed);
  EXPECT_EQ(Count("coin"), coins + 10);
}

// An event adds its quests to the town when the player enters it, after the town's table has been read: a quest of
// the event that the player had begun comes back started once the event adds it again, and goes on from there.
TEST_F(QuestLineTest, AQuestAddedAfterTheRestoreComesBackFromTheTable) {
  SetQuests();
  // The file of x exists, but the town's table does not list it, so addX is the one way for it to
  // come in.
  SetContent("narrative/quests/Quests/Test/x.json", QuestFile("x", R"("_subQuests": [)" + Task("x done", "tx") + "]"));
  const auto addX = [] {
    Quests()->AddQuests({New<QuestConfigReferenceInfo>("x", AssetReference::FromAddress("Quests/Test/x"))});
  };
  StartGame();
  addX();
  Await(Quests()->StartQuest("x"));
  ASSERT_EQ(State("x"), QuestState::Started);

  RestartGame();
  EXPECT_EQ(State("x"), std::nullopt) << "not a quest of the town until the event adds it";
  addX();
  // Adding returns before the quest is back, so its config gets a few frames to load and the
  // stored entry to be applied.
  Step(3);
  EXPECT_EQ(State("x"), QuestState::Started);
  // Added again while it is already running: the list must not gain a second x, and the first must
  // still complete on its event.
  addX();
  Step(3);
  EXPECT_EQ(std::ranges::count(Quests()->Quests(), std::string("x"), &IQuest::Uid), 1)
      << "added twice, it comes back once";
  Fire("x done");
  EXPECT_EQ(State("x"), QuestState::Completed);
}

TEST_F(QuestLineTest, ASkippedTaskIsPaidForOnceAndStaysSkipped) {
  SetQuests();
  StartGame();
  SetCount("diamond", 20);
  Await(Quests()->StartQuest("a"));
  const auto task = Quest("a")->QuestDescriptions().at(0);
  // Two skips of one task begin in the same frame, and a third follows once they are over. Of 20
  // diamonds one price of 5 is taken, so 15 are left after all three and after the restart.
  SkipQuestConditionCommand{task}.Execute().Forget();
  SkipQuestConditionCommand{task}.Execute().Forget();
  Step(3);
  EXPECT_EQ(Count("diamond"), 15);
  SkipQuestConditionCommand{task}.Execute().Forget();
  Step(3);
  EXPECT_EQ(Count("diamond"), 15);
  // The skipped task was the quest's only one, so the skip completes the quest without its event.
  EXPECT_EQ(State("a"), QuestState::Completed);

  RestartGame();
  EXPECT_EQ(State("a"), QuestState::Completed) << "a start pays nothing unseen: the claim waits on the quest's card";
  EXPECT_EQ(Count("diamond"), 15);
}

// The player may go to the bank for the skip's diamonds: a task done meanwhile costs nothing, one still open is paid
// for and skipped once the diamonds are there, and a bank left without buying skips nothing.
TEST_F(QuestLineTest, ASkipThatWaitsForTheBankChargesOnlyForATaskStillOpen) {
  // The event "go" fulfils the first task and not the second, whose _holds is false. That gives
  // the test one task done during the visit to the bank and one still open.
  SetQuestWithTasks(R"(
      { "$type": "ProbeTask", "_saveComplete": true, "_serializeId": "one", "_skipPrice": 5 },
      { "$type": "ProbeTask", "_saveComplete": true, "_serializeId": "two", "_skipPrice": 5, "_holds": false })");
  StartGame();
  // With no diamonds at all, a skip priced at 5 has to go by way of the bank.
  SetCount("diamond", 0);
  Await(Quests()->StartQuest("two"));
  const auto one = Quest("two")->QuestDescriptions().at(0);
  const auto two = Quest("two")->QuestDescriptions().at(1);
  int skips = 0;
  const Ref<Object> owner = New<Object>();
  // A skip is counted by its message. The subscription is kept in a variable because listening
  // ends with it.
  const Subscription watch = Message::Quest::SkipCondition::Subscribe(owner, [&skips] { ++skips; });

  // The type is qualified because the function Task above hides the coroutine type's name here.
  // The command is kept and not awaited: it stands still while the bank is open, and the test has
  // to act meanwhile.
  const Tidewell::Task<> doneMeanwhile = SkipQuestConditionCommand{one}.Execute();
  Player::Reach("OfferBankPopupModel");
  Fire("go");
  ASSERT_TRUE(Await(one->Completed()));
  // The pack is bought after the task was done, so the waiting command wakes with enough diamonds
  // and still must not charge: 0 here, against 5 at the end of the test.
  EXPECT_EQ(BuyFirstDiamondPack(), 0);
  EXPECT_TRUE(doneMeanwhile.IsDone());
  EXPECT_EQ(skips, 0);

  // The pack just bought would pay for the next skip outright, so the count goes back to 0 to
  // bring up the bank again.
  SetCount("diamond", 0);
  const Tidewell::Task<> declined = SkipQuestConditionCommand{two}.Execute();
  Player::Reach("OfferBankPopupModel");
  Player::Tap("OfferBankPopupModel/Close");
  Step(10);
  EXPECT_TRUE(declined.IsDone());
  EXPECT_EQ(skips, 0);

  // No reset is needed this time: the declined visit bought nothing, so the count is still 0.
  const Tidewell::Task<> paid = SkipQuestConditionCommand{two}.Execute();
  Player::Reach("OfferBankPopupModel");
  EXPECT_EQ(BuyFirstDiamondPack(), 5);
  EXPECT_TRUE(paid.IsDone());
  EXPECT_EQ(skips, 1);
  EXPECT_EQ(State("two"), QuestState::Completed);
}

// A restart while the bank is open for a skip's diamonds ends the skip with the session that asked for it: nothing
// of the next session is reached for, and nothing is paid or skipped.
TEST_F(QuestLineTest, ARestartWhileASkipWaitsForTheBankEndsTheSkip) {
  SetQuests();
  StartGame();
  SetCount("diamond", 0);
  Await(Quests()->StartQuest("a"));
  // Nothing waits for the command, so it outlives this line and is still standing at the bank when
  // the session ends.
  SkipQuestConditionCommand{Quest("a")->QuestDescriptions().at(0)}.Execute().Forget();
  Player::Reach("OfferBankPopupModel");
  RestartGame();
  // Frames of the new session in which a skip left over from the old one would show, as a paid
  // price or a changed state.
  Step(10);
  EXPECT_EQ(State("a"), QuestState::Started);
  EXPECT_EQ(Count("diamond"), 0);
}

TEST_F(QuestLineTest, ATaskSkippedWhileOthersStayOpenIsStored) {
  // Nothing here fulfils the second task, so the quest stays open. The skip must then be stored by
  // itself and not along with a completion.
  SetQuestWithTasks(R"(
      { "$type": "ProbeTask", "_saveComplete": true, "_serializeId": "one", "_skipPrice": 1 },
      { "$type": "SimpleCondition", "_serializeId": "two" })");
  StartGame();
  Await(Quests()->StartQuest("two"));
  SkipQuestConditionCommand{Quest("two")->QuestDescriptions().at(0)}.Execute().Forget();
  Step(3);
  EXPECT_EQ(State("two"), QuestState::Started);
  RestartGame();
  // The quest is looked up again, since the restart has made new objects. The first task comes
  // back completed from its stored latch.
  EXPECT_TRUE(Await(Quest("two")->QuestDescriptions().at(0)->Completed()));
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// The names of the game events published while it lives.
class EventLog {
public:
  // The callback holds a pointer to this log, so a log must stay where it was made; the tests keep
  // it as a local variable. Events published before it was made are not in it.
  EventLog() {
    _subscription = Message::Other::Event::Subscribe(
        _owner, [this](const Message::Other::Event& event) { Names.push_back(event.EventName); });
  }
  int Count(const std::string& name) const { return static_cast<int>(std::ranges::count(Names, name)); }

  // In the order of publishing, repeats included, so that a test can compare the order as well as
  // the number.
  std::vector<std::string> Names;

private:
  // Declared before the subscription, since members are destroyed in reverse: listening ends
  // first, then the owner goes, and the names last.
  Ref<Object> _owner = New<Object>();
  Subscription _subscription;
};

TEST_F(QuestLineTest, AReflexBranchesOnWhatAScriptStoredBeforeARestart) {
  SetContent("narrative/reflexes/Reflexes/town.json", R"({ "$type": "ReflexManagerConfig",
    "_reflexConfigs": ["Reflexes/Test/greet"], "_excludedFromBuildReflexConfigs": [] })");
  // The reflex asks whether "greeted" is stored as "yes". The first "hello" finds nothing, so it
  // stores the value and publishes "first"; a later one finds it and publishes "again".
  SetContent("narrative/reflexes/Reflexes/Test/greet.json", R"({ "$type": "ReflexConfig", "_reflex": {
    "$type": "Reflex", "_uid": "greet", "_triggers": [{ "$type": "ProbeTrigger", "_name": "hello" }],
    "_actions": [{ "$type": "ConditionalAction",
      "_conditions": [{ "$type": "ReadPersistentDataCondition", "_key": "greeted", "_value": "yes" }],
      "_positiveActions": [{ "$type": "TriggerEventAction", "_message": "again" }],
      "_negativeActions": [{ "$type": "WritePersistentDataAction", "_key": "greeted", "_value": "yes" },
                           { "$type": "TriggerEventAction", "_message": "first" }] }] } })");
  StartGame();
  {
    // This log ends with the block, so its subscription is gone before the restart.
    const EventLog events;
    Fire("hello");
    EXPECT_EQ(events.Count("first"), 1);
    EXPECT_EQ(events.Count("again"), 0);
  }
  RestartGame();
  const EventLog events;
  Fire("hello");
  EXPECT_EQ(events.Count("first"), 0);
  EXPECT_EQ(events.Count("again"), 1);
}

TEST_F(QuestLineTest, ForcedClosesAndCompletionsAreStoredAndRemovingAQuestClearsBothLists) {
  SetQuests();
  // The save starts with b in the skipped list, so that removing b at the end has an entry to
  // clear there, as removing a has one in the closed list.
  StartWithState(R"({ "quests": { "skipped": ["b"] } })");
  Quests()->ForceCloseQuest("a");
  Step(3);
  EXPECT_EQ(State("a"), std::nullopt) << "a force-closed quest leaves the list until the next load";
  EXPECT_EQ(SavedState()["quests"]["closed"], Json::Array({"a"}));

  // A forced completion is stored and announced a frame later, so the quest stays held meanwhile.
  Await(Quests()->StartQuest("c", true));
  Quests()->ForceCompleteQuest("c");
  Step(3);
  EXPECT_EQ(State("c"), QuestState::Completed);
  // What the code calls Completed is written as "complete" in the save.
  EXPECT_EQ(SavedState()["quests"]["started"]["c"]["sq"]["main"]["state"], Json("complete"));

  RestartGame();
  // The forced close took a out of the running list, but its uid was stored as closed, and the
  // load brings it back in that state.
  EXPECT_EQ(State("a"), QuestState::Closed);
  Model<IQuestsModel>()->RemoveQuest("a");
  Model<IQuestsModel>()->RemoveQuest("b");
  const Json quests = SavedState()["quests"];
  EXPECT_EQ(quests["closed"], Json::Array());
  EXPECT_EQ(quests["skipped"], Json::Array());
}

// A skip checks the counter beside it, which answers only a frame later. A quest closed meanwhile stores the skip as it
// closes, and the answer that comes after writes nothing back.
TEST_F(QuestLineTest, ASkipWhoseCounterStillWaitsIsStoredWhenTheQuestClosesAndNotAfter) {
  // The counter needs 1000 raises and gets none, so the quest cannot complete by the skip of its
  // first task and is still open when it is closed by force.
  SetQuestWithTasks(R"(
      { "$type": "ProbeTask", "_saveComplete": true, "_serializeId": "one", "_skipPrice": 1 },
      { "$type": "OwnCounterCondition", "_serializeId": "cut", "_serializeUid": "cut_count", "_minCount": 1000,
        "_triggers": [{ "$type": "ProbeTrigger", "_name": "cut" }] })");
  StartGame();
  Await(Quests()->StartQuest("two"));
  Step(3);
  int updates = 0;
  const Ref<Object> owner = New<Object>();
  const Subscription watch = Message::Quest::Updated::Subscribe(owner, [&updates] { ++updates; });

  SkipQuestConditionCommand{Quest("two")->QuestDescriptions().at(0)}.Execute().Forget();
  Quests()->ForceCloseQuest("two");
  // Taken right after the close with no frame between, so it includes what the close itself
  // stores. Only the counter's late answer could raise the number after this.
  const int atClose = updates;
  Step(3);
  EXPECT_EQ(updates, atClose) << "nothing is stored once the quest has closed";
  EXPECT_EQ(SavedState()["quests"]["closed"], Json::Array({"two"}));
  // Find answers null for a key that is absent, so the quest has left the started table altogether
  // and not just changed its state there.
  EXPECT_EQ(SavedState()["quests"]["started"].Find("two"), nullptr);
}

TEST_F(QuestLineTest, TwoStartsOfOneQuestMakeOneQuest) {
  SetQuests();
  StartGame();
  // The second start comes in the same frame, when the first may not have added its quest yet, so
  // a look at the list alone would not be enough to hold it back.
  Quests()->StartQuest("a").Forget();
  Quests()->StartQuest("a").Forget();
  Step(3);
  EXPECT_EQ(std::ranges::count_if(Quests()->Quests(), [](const auto& quest) { return quest->Uid() == "a"; }), 1);
}

// The look-ups by uid follow the list: a quest that leaves it is found no more, and one that starts again is found as
// the new one.
TEST_F(QuestLineTest, AQuestThatLeavesTheListIsFoundNoMoreAndItsNewStartIsTheOneFound) {
  SetQuests();
  StartGame();
  // Accepts any quest, so the result of the look-up depends on the uid alone.
  const auto any = [](const Ref<IQuest>&) { return true; };
  Await(Quests()->StartQuest("a"));
  const auto first = Quest("a");
  ASSERT_TRUE(first);
  // Quest a has no parent in the table, so the search for it ends at a itself. The same call for
  // b, further down, ends at a as its parent.
  EXPECT_EQ(Quests()->FindParentQuest("a", any), first);

  Quests()->ForceClearQuest("a");
  // Asked with no frame between: clearing takes the quest out of the look-up at once.
  EXPECT_EQ(Quests()->FindParentQuest("a", any), nullptr);
  Await(Quests()->StartQuest("a"));
  const auto again = Quest("a");
  ASSERT_TRUE(again);
  // The first quest is still held by the test, so comparing the two shows that the new start made
  // a new object.
  EXPECT_NE(again, first);
  EXPECT_EQ(Quests()->FindParentQuest("b", any), again) << "b's parent is a";
  EXPECT_EQ(Quests()->GetSubQuestState("a", "main"), again->TryGetSubQuest("main")->State());

  Quests()->ForceCloseQuest("a");
  Step(3);
  EXPECT_EQ(Quests()->FindParentQuest("a", any), nullptr);
  EXPECT_EQ(std::ranges::count_if(Quests()->Quests(), [](const auto& quest) { return quest->Uid() == "a"; }), 0);
}

TEST_F(QuestLineTest, WithManualCompletionTheCompleteActionsRunOnceForTwoRaisesInAFrame) {
  SetQuest("manual", R"("_subQuests": [{ "$type": "SubQuest",
    "_uid": "main", "_manualCompletion": true, "_triggers": [{ "$type": "ProbeTrigger", "_name": "go" }],
    "_completeConditions": [{ "$type": "ProbeTask", "_serializeId": "t" }],
    "_completeActions": [{ "$type": "TriggerEventAction", "_message": "done" }] }])");
  StartGame();
  Await(Quests()->StartQuest("manual"));
  const EventLog events;
  // Both raises come before a frame has passed, and Fire adds a third one later. Together the
  // three must run the complete actions once.
  Message::Other::Event::Publish("go");
  Message::Other::Event::Publish("go");
  Step(3);
  Fire("go");
  EXPECT_EQ(events.Count("done"), 1);
  // With manual completion, a fulfilled task runs the actions but leaves the quest Started.
  EXPECT_EQ(State("manual"), QuestState::Started);
  // The forced completion runs the complete actions once more, which makes 2, and moves the quest
  // on to Completed.
  Quest("manual")->ForceComplete();
  Step(3);
  EXPECT_EQ(events.Count("done"), 2);
  EXPECT_EQ(State("manual"), QuestState::Completed);
}

TEST_F(QuestLineTest, AHiddenQuestLeftCompleteClosesAtTheNextLoad) {
  SetQuest("hidden", R"("_showInPanel": false,
    "_closeActions": [{ "$type": "TriggerEventAction", "_message": "closed" }], "_subQuests": [)" +
                         Task("x", "t") + "]");
  StartGame();
  // The quest is made from its config by hand and not started through the service, so that a
  // stored state can be put in before it is initialized.
  const auto config = Await(LoadConfigCommand<IQuestConfig>("Quests/Test/hidden").Execute());
  const auto quest = config->CreateQuest();
  // Must come before Initialize, which is where the quest finds itself complete with no card to
  // claim it from, and closes. The log too is made first, or it would miss the close events.
  As<ISerializable>(quest)->TryDeserialize(Json::Object({{"state", "complete"}}));
  const EventLog events;
  NodeExtensions::Initialize(quest, New<SharedData>());
  Step(3);
  EXPECT_EQ(quest->CurrentState(), QuestState::Closed);
  EXPECT_EQ(events.Count("closed"), 1);
  EXPECT_EQ(events.Count("QuestEvent.CLOSED"), 1);
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

class AchievementsTest : public QuestLineTest {
protected:
  // Three steps of 2, 3 and 5 probes, which share one counter; it stands in for the town's first achievement.
  void SetAchievement() {
    // The three numbers are totals on one counter and not counts for each step: the second probe
    // completes the first step, the third probe the second, and the fifth probe the last.
    std::string steps;
    for (const int count : {2, 3, 5})
      steps += std::string(steps.empty() ? "" : ",") + R"({ "$type": "AchievementStep", "_headerKey": "probe.header",
        "_descriptionKey": "probe.desc", "_appleId": "probe_)" +
               std::to_string(count) + R"(",
        "_condition": { "$type": "OwnCounterCondition", "_serializeId": "condition", "_serializeUid": "probes",
          "_minCount": )" +
               std::to_string(count) + R"(, "_triggers": [{ "$type": "ProbeTrigger", "_name": "probe" }] },
        "_attachmentContainer": { "_attachments": [
          { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/coin", "_count": 7 }] } })";
    SetContent(
        "narrative/achievements/Achievements/crops_cut.json", R"({ "$type": "AchievementConfig", "_achievement": {
      "$type": "Achievement", "_uid": "probe", "_triggers": [{ "$type": "ProbeTrigger", "_name": "probe" }],
      "_achievementSteps": [)" + steps + "] } }");
    SetContent("test/probe.texts", R"({ "probe.header": ["Probed", "Geprüft"], "probe.desc": ["Probe", "Prüfe"] })");
  }

  // Looked up afresh on each call, because a restart makes new achievements. The answer is null
  // when the service has none with this uid; States needs it to be there.
  static Ref<IAchievement> Probe() {
    for (const auto& achievement : Session::Service::Get<IAchievementService>()->Achievements())
      if (achievement->Uid() == "probe") return achievement;
    return nullptr;
  }

  static std::vector<AchievementStepState> States() {
    std::vector<AchievementStepState> states;
    for (const auto& step : Probe()->AchievementSteps()) states.push_back(step->GetAchievementStepState());
    return states;
  }
};

TEST_F(AchievementsTest, AStepCompletesOnceForTwoRaisesInAFrameAndTheNextCountsOnAcrossARestart) {
  using enum AchievementStepState;
  SetAchievement();
  StartGame();
  int got = 0;
  const Ref<Object> owner = New<Object>();
  const Subscription gets = Message::Other::Achievements::Got::Subscribe(owner, [&got] { ++got; });
  const EventLog events;
  // Both raises come in one frame and bring the shared count to 2, the first step's total. The
  // completion must be announced once and not once for each raise.
  Message::Other::Event::Publish("probe");
  Message::Other::Event::Publish("probe");
  Step(3);
  EXPECT_EQ(States(), (std::vector{Completed, Idle, Idle}));
  EXPECT_EQ(got, 1);
  EXPECT_EQ(events.Count("AchievementStep.COMPLETE"), 1);
  EXPECT_TRUE(Session::Service::Get<IAchievementService>()->HasCompletedAchievement());

  const auto first = Probe()->AchievementSteps().at(0);
  // Closing answers true for a completed step and false for one that is already closed, so a
  // reward is handed out for one of the two calls.
  EXPECT_TRUE(Probe()->TryCloseAchievementStep(first));
  EXPECT_FALSE(Probe()->TryCloseAchievementStep(first));
  // A closed step no longer counts as completed: this asks for steps that still wait to be closed.
  EXPECT_FALSE(Session::Service::Get<IAchievementService>()->HasCompletedAchievement());
  Fire("probe");
  const Json stored = SavedState()["achievements"]["probe"];
  EXPECT_EQ(stored["s"], Json::Array({"closed", "complete", "idle"}));
  EXPECT_EQ(stored["probes"], Json(3)) << "the third step counts on from the second's count";

  RestartGame();
  EXPECT_EQ(States(), (std::vector{Closed, Completed, Idle}));
  // The stored count is 3, and two more probes make the 5 that the last step asks for. Had the
  // count been lost in the restart, the step would still be idle.
  Fire("probe");
  Fire("probe");
  EXPECT_EQ(States(), (std::vector{Closed, Completed, Completed}));
  Probe()->TryCloseAchievementStep(Probe()->AchievementSteps().at(1));
  Probe()->TryCloseAchievementStep(Probe()->AchievementSteps().at(2));
  // With all three steps closed, the save keeps a single "closed" and drops the count.
  EXPECT_EQ(SavedState()["achievements"]["probe"], Json::Object({{"s", Json::Array({"closed"})}}));
}

// A step's count that cannot be read counts from nothing, as a quest's does.
TEST_F(AchievementsTest, AStoredCountThatCannotBeReadCountsFromNothing) {
  SetAchievement();
  // The list holds two states for three steps; the step without an entry reads as Idle.
  StartWithState(R"({ "achievements": { "probe": { "s": ["closed", "idle"], "probes": -1 } } })");
  ASSERT_TRUE(Probe());
  EXPECT_EQ(States(),
            (std::vector{AchievementStepState::Closed, AchievementStepState::Idle, AchievementStepState::Idle}));
  // The steps share the count that cannot be read, and still one error is logged, naming the
  // achievement.
  EXPECT_EQ(TakeErrors("'probe' could not be read whole"), 1);
}

// The number on the settings button's badge, or nothing while the badge is hidden.
std::optional<std::string> SettingsBadge() {
  // The badge counts as hidden when it is inactive itself or when something above it is.
  for (const auto& root : Scene::Roots())
    if (const auto badge = root->Find("TownScreen/Settings/Badge"); badge && badge->IsActiveInHierarchy())
      return badge->Find("Count")->GetComponent<TextLabel>()->GetLayout().PlainText();
  return std::nullopt;
}

// The settings button counts the steps whose rewards wait in the achievements' tab, as they come and as they go.
TEST_F(AchievementsTest, TheSettingsButtonCountsTheRewardsThatWait) {
  SetAchievement();
  StartGame();
  Step(3);
  EXPECT_EQ(SettingsBadge(), std::nullopt);
  // The first probe completes nothing and the second completes the step of 2, so one reward waits.
  // The next probe brings the total to 3 and makes it two.
  Fire("probe");
  Fire("probe");
  EXPECT_EQ(SettingsBadge(), "1");
  Fire("probe");
  EXPECT_EQ(SettingsBadge(), "2");
  Probe()->TryCloseAchievementStep(Probe()->AchievementSteps().at(0));
  Step(3);
  EXPECT_EQ(SettingsBadge(), "1");
  Probe()->TryCloseAchievementStep(Probe()->AchievementSteps().at(1));
  Step(3);
  EXPECT_EQ(SettingsBadge(), std::nullopt);
}

TEST_F(AchievementsTest, ProgressStoredWithoutAConditionIdIsReadAsTheConditionsOwn) {
  SetAchievement();
  // Only the first step's state is stored, and the condition's own record stands under the key
  // "null", as a condition without an id was saved. The count of 2 beside it must survive.
  StartWithState(
      R"({ "achievements": { "probe": { "s": ["complete"], "null": { "skipped": false }, "probes": 2 } } })");
  using enum AchievementStepState;
  EXPECT_EQ(States(), (std::vector{Completed, Idle, Idle}));
  // One probe on top of the stored 2 makes 3 and completes the second step. Counting from nothing
  // would give 1 and leave it idle.
  Fire("probe");
  EXPECT_EQ(States(), (std::vector{Completed, Completed, Idle}));
}

// A host with Game Center signs the player in and reports every step reached, a closed one as a completed one; a
// step that the store does not know ends the report.
TEST_F(AchievementsTest, SigningInToGameCenterReportsTheStepsReached) {
  SetAchievement();
  // The map is listed in another order than the steps and has no entry for "probe_5", the id of
  // the third step.
  SetContent("narrative/achievements/Achievements/StoreSteps.json", R"({ "$type": "GooglePlayAchievementStepsConfig",
    "_achievementsMap": [{ "_inGameUid": "probe_3", "_inStoreUid": "store.probe_3" },
                         { "_inGameUid": "probe_2", "_inStoreUid": "store.probe_2" }] })");
  StartWithState(R"({ "achievements": { "probe": { "s": ["closed", "complete"], "probes": 3 } } })");
  auto& platform = SocialPlatform::Current();
  const auto gameCenter = Session::Provider::Get<IGameCenterProvider>();
  const std::map<std::string, double> reached{{"store.probe_2", 100}, {"store.probe_3", 100}};

  Await(gameCenter->SignIn());
  // Without a local user the sign-in ends without a report, although two steps have been reached.
  EXPECT_TRUE(platform.Progress.empty()) << "nobody signed in";
  platform.HasLocalUser = true;
  Await(gameCenter->SignIn());
  EXPECT_EQ(platform.Progress, reached) << "the idle third step, which the store does not know, is passed over";

  // Two probes on top of the stored 3 complete the third step, so the report now has to name a
  // step that the map lacks.
  Fire("probe");
  Fire("probe");
  ASSERT_EQ(States().back(), AchievementStepState::Completed);
  // Emptied so that what is found afterwards comes from this report alone: the two known steps are
  // sent before the third one throws.
  platform.Progress.clear();
  EXPECT_THROW(Await(gameCenter->SynchronizeAchievements()), NotFoundError);
  EXPECT_EQ(platform.Progress, reached);
}

// A host that signs in once the game has launched hears that launch once: a later one asks nothing again.
TEST_F(AchievementsTest, GameCenterSignsInAtTheFirstLaunchItHearsAndOnlyThere) {
  // The sign-in is followed through the log here, so the settings let these four types through.
  SetContent("core/LogSettings.json", R"({ "$type": "LogSettingsConfig", "_logOptions": [{ "_logBuild": "Debug",
    "_logType": ["Info", "Warning", "Error", "Exception"], "_logTag": ["Default"] }] })");
  StartGame();
  auto& platform = SocialPlatform::Current();
  const auto gameCenter = Session::Provider::Get<IGameCenterProvider>();
  // Only begins to listen: the game's own launch is already over, so nothing is logged until the
  // message is published by hand below.
  gameCenter->SignInOnLaunch();
  EXPECT_FALSE(WasLogged("GameCenterProvider OnMessage"));

  Message::Other::ApplicationLaunched::Publish(1200.0);
  Step();
  EXPECT_TRUE(WasLogged("GameCenterProvider OnMessage"));
  EXPECT_TRUE(WasLogged("Game Center authenticate result: False"));

  // With a user present, a second sign-in would log True. Its absence after the next launch shows
  // that the provider no longer listens.
  platform.HasLocalUser = true;
  Message::Other::ApplicationLaunched::Publish(900.0);
  Step();
  EXPECT_FALSE(WasLogged("Game Center authenticate result: True"));
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

TEST_F(QuestLineTest, ATasksLensPointsAtTheNearestItemOrAtTheShopForABuildingNotYetBought) {
  StartGame();
  Step(3);
  Ref<ILocationItem> pointed;
  const Ref<Object> owner = New<Object>();
  // Both kinds of pointer are watched, since the test has to see which one a click chose and also
  // that the other stayed silent.
  const Subscription pointers = Message::LocationItem::ShowPointer::Subscribe(
      owner, [&](const Message::LocationItem::ShowPointer& shown) { pointed = shown.LocationItem; });
  std::string shop;
  const Subscription shops = Message::Ui::Pointer::Shop::ShowWithTimeout::Subscribe(
      owner, [&](const Message::Ui::Pointer::Shop::ShowWithTimeout& shown) { shop = shown.ItemUid; });
  int hidden = 0;

  QuestUtility::OnLensButtonClick(Quest("sow_wheat")->QuestDescriptions().at(0), [&] { ++hidden; }, "lens", 3s, true);
  ASSERT_TRUE(pointed);
  EXPECT_EQ(pointed->Model()->Uid(), "field");
  const Vector2Int focus = LocationUtility::Service()->Location()->AxialFocusPosition();
  // The square of the distance is enough to compare by, and it keeps the sums in whole numbers.
  // For a focus at 2, 3 and a cell at 5, 7 it is 9 + 16 = 25.
  const auto distance = [&](const Ref<ILocationItem>& item) {
    const Vector2Int cell = item->Model()->AxialPosition();
    return (cell.X - focus.X) * (cell.X - focus.X) + (cell.Y - focus.Y) * (cell.Y - focus.Y);
  };
  // Compared with less or equal, so two fields equally near are both right answers.
  for (const auto& field : LocationItemsUtility::Provider()->TryGetLocationItems("field"))
    EXPECT_LE(distance(pointed), distance(field));
  EXPECT_TRUE(shop.empty());

  Await(Quests()->StartQuest("build_feed_mill", true));
  QuestUtility::OnLensButtonClick(
      Quest("build_feed_mill")->QuestDescriptions().at(0), [&] { ++hidden; }, "lens", 3s, true);
  EXPECT_EQ(shop, "feed_mill");
  // The callback has run once for each click, whether the lens pointed at an item or at the shop.
  EXPECT_EQ(hidden, 2);
}

// A quest names its giver through the character's own contract: a name and the two portraits.
TEST_F(QuestLineTest, AQuestNamesItsGiver) {
  StartGame();
  const Ref<ICharacterConfig> giver = Quest("sow_wheat")->GetCharacterConfig();
  ASSERT_TRUE(giver);
  EXPECT_EQ(giver->NameLocalizationKey(), "character.nell.name");
  EXPECT_TRUE(giver->QuestPortrait() && giver->DialoguePortrait());
}

// An item that a cloud still hides is passed over for one in sight, however much nearer it lies; of those in sight
// the nearest is shown.
TEST_F(QuestLineTest, ATasksLensPrefersAnItemInSightToANearerOneUnderACloud) {
  StartGame();
  Step(3);
  const Vector2Int focus = LocationUtility::Service()->Location()->AxialFocusPosition();
  const auto distance = [&](const Ref<ILocationItem>& item) {
    const Vector2Int cell = item->Model()->AxialPosition();
    return (cell.X - focus.X) * (cell.X - focus.X) + (cell.Y - focus.Y) * (cell.Y - focus.Y);
  };
  auto fields = LocationItemsUtility::Provider()->TryGetLocationItems("field");
  ASSERT_GE(fields.size(), 2u);
  SortWith(fields, [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
  // The two nearest fields must differ in distance; with a tie, the choice between them would not
  // show which rule decided it.
  ASSERT_LT(distance(fields.at(0)), distance(fields.at(1)));
  // An item shown at half strength stands for one under a cloud. It is the nearest of all, so
  // distance alone would choose it.
  fields.at(0)->SetVisibleAlpha(0.5f);

  const auto pointed = QuestUtility::TryGetLocationItem(Quest("sow_wheat")->QuestDescriptions().at(0));
  EXPECT_EQ(pointed, fields.at(1));
}

// The starter town's northern thicket holds back a hut and a parrot house; nothing in the town holds back a feed mill.
TEST_F(QuestLineTest, ATasksLensPointsAtTheLockedRegionThatHoldsBackItsItem) {
  SetContent("narrative/quests/Quests/town.json", R"({ "$type": "QuestManagerConfig",
    "_traits": [{ "$type": "LocationDependedTrait", "_locationUid": "town" }],
    "_questConfigReferenceInfos": [{ "_questUid": "feed_hens", "_questConfigReference": "Quests/FirstSteps/feed_hens" }, { "_questUid": "behind", "_questConfigReference": "Quests/Test/behind" }] })");
  // The second task names the feed mill before the parrot house. Nothing holds back the mill, so
  // the search must go on to the next config and not end at the first.
  SetContent("narrative/quests/Quests/Test/behind.json", QuestFile("behind", R"("_subQuests": [{ "$type": "SubQuest",
    "_uid": "main", "_completeConditions": [
      { "$type": "LocationItemCountCondition", "_serializeId": "mill", "_minCount": 1,
        "_locationItemConfigs": ["LocationItems/feed_mill"], "_indicatingLocationItemConfigs": ["LocationItems/feed_mill"] },
      { "$type": "LocationItemCountCondition", "_serializeId": "birds", "_minCount": 1,
        "_locationItemConfigs": ["LocationItems/parrot_house"],
        "_indicatingLocationItemConfigs": ["LocationItems/feed_mill", "LocationItems/parrot_house"] }] }])"));
  StartGame();
  Await(Quests()->StartQuest("behind", true));
  Step(3);
  // Had the town a parrot house already, the lens would have an item to point at and the locked
  // region would not be tried.
  ASSERT_TRUE(LocationItemsUtility::Provider()->TryGetLocationItems("parrot_house").empty());
  std::vector<std::string> pointed;
  const Ref<Object> owner = New<Object>();
  const Subscription pointers = Message::LocationItem::ShowPointer::Subscribe(
      owner,
      [&](const Message::LocationItem::ShowPointer& shown) { pointed.push_back(shown.LocationItem->Model()->Uid()); });
  const auto tasks = Quest("behind")->QuestDescriptions();
  ASSERT_EQ(tasks.size(), 2u);

  // The mill is neither in the town nor behind a locked region, so no item pointer is sent. The
  // list is still empty when the second click adds its one entry.
  QuestUtility::OnLensButtonClick(tasks.at(0), [] {}, "lens", 3s, true);
  EXPECT_TRUE(pointed.empty());
  QuestUtility::OnLensButtonClick(tasks.at(1), [] {}, "lens", 3s, true);
  EXPECT_EQ(pointed, std::vector<std::string>{"northern_thicket"});
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

TEST_F(QuestLineTest, AnEarlyTableIsReadIntoTheCurrentLayout) {
  StartGame();
  // The early layout has one list for each state, and the current one has an entry for each uid
  // with its state inside. The key "skiped" is spelled as the early table has it and must stay so.
  const auto migrated = QuestsModelV0ToV1::Migrate(Json::Parse(
      R"({ "closed": ["a"], "skiped": ["b"], "started": { "c": { "sq": {} }, "d": { "state": "complete" } }, "foo": 1 })"));
  ASSERT_TRUE(migrated);
  // Quest c had no state of its own and gets "started" from the table it stood in, while d keeps
  // its "complete". The key "foo" is no known list: it is dropped with one error.
  EXPECT_EQ(*migrated, Json::Parse(R"({ "a": { "state": "closed" }, "b": { "state": "skipped" },
    "c": { "sq": {}, "state": "started" }, "d": { "state": "complete" } })"));
  EXPECT_EQ(TakeErrors("Key"), 1);
  // An empty table has nothing to carry over, and the answer is none rather than an empty object.
  EXPECT_FALSE(QuestsModelV0ToV1::Migrate(Json::Object()));
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

TEST_F(QuestLineTest, ATriggeredConditionalActionRunsWhenItsAnswerChangesAndCanBePausedRestartedAndStopped) {
  // The text leaves its last brace open, so that the second variant can add a field before closing
  // it.
  const std::string triggered = R"({ "$type": "TriggeredConditionalAction", "_key": "k", "_checkOnStart": true,
    "_triggers": [{ "$type": "ProbeTrigger", "_name": "tick" }],
    "_conditions": [{ "$type": "ReadPersistentDataCondition", "_key": "flag", "_value": "yes" }],
    "_positiveActions": [{ "$type": "TriggerEventAction", "_message": "pos" }],
    "_negativeActions": [{ "$type": "TriggerEventAction", "_message": "neg" }])";
  SetContent("test/Triggered.json", triggered + " }");
  SetContent("test/TriggeredOnce.json", triggered + R"(, "_runIfWasStopped": false })");
  SetContent("test/Pause.json", R"({ "$type": "ManageConditionAction", "_conditionUid": "k", "_eventType": "Pause" })");
  SetContent("test/Restart.json",
             R"({ "$type": "ManageConditionAction", "_conditionUid": "k", "_eventType": "Restart" })");
  SetContent("test/Stop.json", R"({ "$type": "StopComplexAction", "_key": "k" })");
  StartGame();
  const auto load = [&](const std::string& address) {
    const auto action = Await(LoadConfigCommand<IAction>(address).Execute());
    // Each action gets shared data of its own, so Pause, Restart and Stop do not find the running
    // action through that. They name it by its key "k".
    NodeExtensions::Initialize(action, New<SharedData>());
    return action;
  };
  const EventLog events;
  const auto action = load("Triggered");
  action->Run();
  Step(2);
  // The check on start runs without a tick. The flag has not been stored yet, so the answer is no
  // and the negative action runs.
  EXPECT_EQ(events.Names, (std::vector<std::string>{"neg"}));
  Fire("tick");
  EXPECT_EQ(events.Count("neg"), 1) << "the same answer runs nothing";
  Await(WritePersistentDataCommand<std::string>("flag", "yes").Execute());
  Fire("tick");
  EXPECT_EQ(events.Count("pos"), 1);

  load("Pause")->Run();
  // The answer changes while the action is paused, so a tick that still got through would publish
  // "neg" a second time.
  Await(WritePersistentDataCommand<std::string>("flag", "no").Execute());
  Fire("tick");
  EXPECT_EQ(events.Count("neg"), 1) << "a paused action hears nothing";
  load("Restart")->Run();
  Step(2);
  EXPECT_EQ(events.Count("neg"), 2) << "a restart checks at once";

  load("Stop")->Run();
  // The flag changes back to "yes" after the stop, so that an action still listening would have a
  // new answer to act on. The count of "pos" stays at the 1 from before the pause.
  Await(WritePersistentDataCommand<std::string>("flag", "yes").Execute());
  Fire("tick");
  const auto once = load("TriggeredOnce");
  once->Run();
  Fire("tick");
  EXPECT_EQ(events.Count("pos"), 1) << "a stopped key stays stopped, and one that may not run again never starts";
}

// A check that is still waiting for its answer when the action stops runs nothing once the answer comes.
TEST_F(QuestLineTest, ATriggeredConditionalActionStoppedWhileItChecksRunsNothing) {
  // The late task gives the same answer each time, and an unchanged answer runs nothing by
  // default. With "_runActionsAnyway" a second "pos" would be due, so its absence below comes from
  // the stop.
  SetContent("test/Triggered.json",
             R"({ "$type": "TriggeredConditionalAction", "_key": "late", "_runActionsAnyway": true,
    "_triggers": [{ "$type": "ProbeTrigger", "_name": "tick" }], "_conditions": [{ "$type": "ProbeLateTask" }],
    "_positiveActions": [{ "$type": "TriggerEventAction", "_message": "pos" }] })");
  SetContent("test/Stop.json",
             R"({ "$type": "ManageConditionAction", "_conditionUid": "late", "_eventType": "Stop" })");
  StartGame();
  const auto load = [&](const std::string& address) {
    const auto action = Await(LoadConfigCommand<IAction>(address).Execute());
    NodeExtensions::Initialize(action, New<SharedData>());
    return action;
  };
  const EventLog events;
  const auto action = load("Triggered");
  action->Run();
  // The first tick is left to finish, which shows that the action does run when nothing stops it.
  Fire("tick");
  EXPECT_EQ(events.Count("pos"), 1);

  // Published without a step, so the stop arrives in the same frame, while the check still waits
  // for the next one.
  Message::Other::Event::Publish("tick");
  load("Stop")->Run();
  Step(3);
  EXPECT_EQ(events.Count("pos"), 1);
}

// A reflex released while its check waits, as a launched one is stopped, runs nothing once the answer comes.
TEST_F(QuestLineTest, AReflexReleasedWhileItChecksRunsNothing) {
  SetContent("test/Reflex.json", R"({ "$type": "Reflex", "_uid": "late", "_conditions": [{ "$type": "ProbeLateTask" }],
    "_actions": [{ "$type": "TriggerEventAction", "_message": "ran" }] })");
  StartGame();
  const auto reflex = Await(LoadConfigCommand<IReflex>("Reflex").Execute());
  NodeExtensions::Initialize(reflex, New<SharedData>());
  const EventLog events;
  // The reflex has no triggers in its content and is set off by hand. This first run goes to its
  // end, as proof that the action works.
  reflex->Trigger();
  Step(3);
  EXPECT_EQ(events.Count("ran"), 1);

  reflex->Trigger();
  // Released in the frame of the second trigger, before the late answer can come.
  reflex->Release();
  Step(3);
  EXPECT_EQ(events.Count("ran"), 1);
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

TEST_F(QuestLineTest, AStoredQuestWithDamagedSubquestsComesBackStartedBesideTheOthers) {
  SetQuests();
  StartWithState(R"({ "quests": { "closed": ["a"], "started": { "b": { "sq": 3, "seen": "yes" } } } })");
  EXPECT_EQ(State("a"), QuestState::Closed);
  EXPECT_EQ(State("b"), QuestState::Started);
  // What cannot be read falls back to Idle, while the quest itself is started because it stands in
  // the started table.
  EXPECT_EQ(Quest("b")->TryGetSubQuest("main")->State(), SubQuestState::Idle);
}

// Flags stored as another kind read as not set: the quest and its task come back, and the farm still starts.
TEST_F(QuestLineTest, AStoredQuestWhoseFlagsAreOfAnotherKindComesBackStarted) {
  SetQuests();
  // The states are sound here and the flags are not: each holds a string. Reading one as set would
  // count the task as skipped or done without the player having done it.
  StartWithState(R"({ "quests": { "closed": ["a"], "started": { "b": { "isExtra": "yes",
    "sq": { "main": { "state": "started", "tb": { "skipped": "x", "complete": "y" } } } } } } })");
  EXPECT_EQ(State("b"), QuestState::Started);
  const auto task = As<BaseCondition>(Quest("b")->QuestDescriptions().at(0));
  ASSERT_TRUE(task);
  EXPECT_FALSE(task->IsSkipped());
  EXPECT_FALSE(task->IsCompleted());
}

// A task's count that cannot be read (below 0 for a counter) counts from nothing: the quest comes back started and the
// farm starts, with an error that names the quest.
TEST_F(QuestLineTest, AStoredCountThatCannotBeReadCountsFromNothing) {
  SetQuestWithTasks(R"(
      { "$type": "OwnCounterCondition", "_serializeId": "cut", "_serializeUid": "cut_count", "_minCount": 1000,
        "_triggers": [{ "$type": "ProbeTrigger", "_name": "cut" }] })");
  StartWithState(
      R"({ "quests": { "started": { "two": { "sq": { "main": { "state": "started", "cut_count": -1 } } } } } })");
  EXPECT_EQ(State("two"), QuestState::Started);
  // The stored -1 is not shown, nor does it lengthen the way: the text begins at 0 of the 1000
  // that the content asks for.
  EXPECT_EQ(Quest("two")->QuestDescriptions().at(0)->CountText(), "0/1,000");
  EXPECT_EQ(TakeErrors("'two' could not be read whole"), 1);
}

TEST_F(QuestLineTest, AQuestDependentPackGivesOnlyWhileItsQuestRuns) {
  SetQuests();
  // The second attachment has a probability of 0, so it is not given even while the quest runs.
  // That is why one attachment is expected below and not two.
  SetContent("test/QuestPack.json", R"({ "$type": "AttachmentContainer", "_attachments": [
    { "$type": "QuestDependentItemConsumableAttachmentPack", "_questUid": "a", "_attachments": [
      { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/coin", "_count": 3 },
      { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/wheat", "_probability": 0 }] }] })");
  StartGame();
  const auto pack = Await(LoadConfigCommand<AttachmentContainer>("QuestPack").Execute());
  // The same pack is asked before, during and after the quest. It looks at the quest each time it
  // is asked, so nothing needs to be loaded again.
  EXPECT_TRUE(pack->GetAttachments().empty());
  Await(Quests()->StartQuest("a"));
  const auto given = pack->GetAttachmentsOf<IItemConsumableAttachment>();
  ASSERT_EQ(given.size(), 1u);
  EXPECT_EQ(given.at(0)->GetConsumableConfig()->Uid(), "coin");
  Fire("a done");
  // The quest is completed but not yet claimed, and already no longer counts as running.
  EXPECT_TRUE(pack->GetAttachments().empty());
}

}  // namespace
}  // namespace Tidewell
