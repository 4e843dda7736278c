#include <gtest/gtest.h>

#include "game/core/session/session.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_model.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_cheat_commands.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

std::string QuestFile(const std::string& uid, const std::string& chains) {
  return R"({ "$type": "QuestConfig", "_quest": { "$type": "Quest", "_uid": ")" + uid +
         R"(", "_startSubQuestUid": "main", "_questChainUids": [)" + chains +
         R"(], "_subQuests": [{ "$type": "SubQuest", "_uid": "main" }] } })";
}

// The town lists a lesson of two quests (the second after the first), the fields lesson that the command closes
// by its uid, a skipped lesson quest whose config does not even load, and a quest of another chain.
class QuestCheatsTest : public ProfileTest {
protected:
  void SetUp() override {
    ProfileTest::SetUp();
    SetContent("narrative/quests/Quests/town.json", R"({ "$type": "QuestManagerConfig",
      "_traits": [{ "$type": "LocationDependedTrait", "_locationUid": "town" }],
      "_questConfigReferenceInfos": [
        { "_questUid": "feed_hens", "_questConfigReference": "Quests/FirstSteps/feed_hens" },
        { "_questUid": "lesson_a", "_questConfigReference": "Quests/Test/lesson_a" },
        { "_questUid": "lesson_b", "_questConfigReference": "Quests/Test/lesson_b", "_parentQuestUid": "lesson_a" },
        { "_questUid": "quest:quest_SessionOne_02_fields", "_questConfigReference": "Quests/Test/fields" },
        { "_questUid": "mask_tutorial_p2", "_questConfigReference": "Quests/Test/missing" },
        { "_questUid": "side", "_questConfigReference": "Quests/Test/side" },
        { "_questUid": "later", "_questConfigReference": "Quests/Test/later", "_parentQuestUid": "side" } ] })");
    SetContent("narrative/quests/Quests/Test/lesson_a.json", QuestFile("lesson_a", R"("main", "default")"));
    SetContent("narrative/quests/Quests/Test/lesson_b.json", QuestFile("lesson_b", R"("default")"));
    SetContent("narrative/quests/Quests/Test/fields.json", QuestFile("quest:quest_SessionOne_02_fields", R"("main")"));
    SetContent("narrative/quests/Quests/Test/side.json", QuestFile("side", R"("main")"));
    SetContent("narrative/quests/Quests/Test/later.json", QuestFile("later", R"("main")"));
  }

  static Ref<IQuestsService> Quests() { return Session::Service::Get<IQuestsService>(); }
  std::optional<QuestState> State(const std::string& uid) { return Await(Quests()->GetQuestState(uid)); }
  static bool IsStored(const std::string& uid) { return !Stored(uid).empty(); }
  // The state that the player's quests table holds for it, empty when it holds nothing.
  static std::string Stored(const std::string& uid) {
    for (const auto& [stored, entry] : Model<IQuestsModel>()->Entries())
      if (stored == uid) return entry.Get<std::string>("state", "?");
    return {};
  }
};

TEST_F(QuestCheatsTest, CompletingTheLessonClosesTheDefaultChainAndTheFieldsLessonAndLeavesTheRest) {
  StartGame();
  Await(CompleteTutorialCheatCommand().Execute());
  Step(5);
  for (const char* uid : {"lesson_a", "lesson_b", "quest:quest_SessionOne_02_fields"})
    EXPECT_EQ(Stored(uid), "closed") << uid;
  EXPECT_EQ(Stored("side"), "");
  EXPECT_EQ(Stored("mask_tutorial_p2"), "");
  RestartGame();
  EXPECT_EQ(Stored("lesson_b"), "closed");
}

TEST_F(QuestCheatsTest, StartCompleteClearAndCloseAQuestByItsUid) {
  StartGame();
  // "later" waits for "side", which is not closed: the restart starts it all the same.
  Await(StartQuestCheatCommand("later").Execute());
  Step(3);
  EXPECT_EQ(State("later"), QuestState::Started);
  EXPECT_TRUE(IsStored("later"));

  Await(CompleteQuestCheatCommand("later").Execute());
  Step(3);
  EXPECT_EQ(State("later"), QuestState::Completed);

  // A restart forgets the completed run and begins again.
  Await(StartQuestCheatCommand("later").Execute());
  Step(3);
  EXPECT_EQ(State("later"), QuestState::Started);

  Await(ClearQuestCheatCommand("later", true).Execute());
  Step(3);
  EXPECT_NE(State("later"), QuestState::Started);
  EXPECT_FALSE(IsStored("later"));

  // Clearing what does not run changes nothing.
  Await(ClearQuestCheatCommand("nobody", true).Execute());
  EXPECT_EQ(TakeErrors("Couldn't find quest with such uid: nobody"), 1);

  Await(CloseQuestCheatCommand("side").Execute());
  Step(5);
  EXPECT_EQ(Stored("side"), "closed");
}

}  // namespace
}  // namespace Tidewell
