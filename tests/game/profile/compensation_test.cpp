#include "game/economy/consumables/consumable_messages.h"
#include "game/network/state/state_request_sender.h"
#include "game/profile/compensation/compensation_model.h"
#include "tests/support/killed_copy.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class CompensationTest : public ProfileTest {
protected:
  CompensationTest() {
    SetContent("profile/ICompensationConfig.json", R"({ "$type": "CompensationConfig", "_groups": [
      { "_module": { "$type": "PetsCompensationModule" },
        "_rewards": [{ "ItemConsumableConfig": "Consumables/coin", "Count": 100 }],
        "_items": [
          { "_uid": "bare_kennel" },
          { "_uid": "old_dog_house", "_rewards": [{ "ItemConsumableConfig": "Consumables/wheat", "Count": 5 }] },
          { "_uid": "old_cat_basket", "_rewards": [{ "ItemConsumableConfig": "Consumables/coin", "Count": 20 },
                                                   { "ItemConsumableConfig": "Consumables/wheat", "Count": 1 }] }] },
      { "_module": { "$type": "PetsCompensationModule" },
        "_items": [{ "_uid": "old_birdhouse", "_rewards": [{ "ItemConsumableConfig": "Consumables/diamond", "Count": 3 }] }] }] })");
  }

  void StartWithList(const std::string& list) {
    StartWithState(
        R"({"locations": {"town": {"state": "started"}}, "consumables": {"coin": 10, "wheat": 0, "diamond": 0},
        "compensation": )" +
        list + "}");
  }
};

TEST_F(CompensationTest, EachGroupPaysItsItemsAndItsOwnRewardOnceInOnePopupAndListsWhatNoGroupHolds) {
  // The item without rewards comes first: the group's own reward comes with the next.
  StartWithList(R"(["bare_kennel", "old_dog_house", "old_cat_basket", "retired_elsewhere", "old_birdhouse"])");
  Player::Tap("\"Collect\"");
  RunFor(2s);
  EXPECT_EQ(Count("coin"), 130);
  EXPECT_EQ(Count("wheat"), 6);
  // The second group's popup follows the first.
  Player::Tap("\"Collect\"");
  RunFor(2s);
  EXPECT_EQ(Count("diamond"), 3);
  EXPECT_EQ(SavedState()["compensation"], Json::Parse(R"(["retired_elsewhere"])"));

  RestartGame();
  RunFor(3s);
  Player::ExpectNo("\"Collect\"");
  EXPECT_EQ(Count("coin"), 130);
}

TEST_F(CompensationTest, AnEmptyListShowsAndWritesNothing) {
  StartWithList("[]");
  RunFor(3s);
  Player::ExpectNo("\"Collect\"");
  EXPECT_EQ(Count("coin"), 10);
}

TEST_F(CompensationTest, APersonalGrantIsPaidOnceOnEnteringTheTown) {
  SetContent("profile/ICompensationConfig.json", R"({ "$type": "CompensationConfig", "_groups": [
      { "_module": { "$type": "PersonalCompensationModule" } }] })");
  StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"coin": 10},
      "personalCompensation": {"compensationItems": {"coin": 40, "no_such_goods": 2}}})");
  Player::Tap("\"Collect\"");
  RunFor(2s);
  EXPECT_EQ(Count("coin"), 50);
  EXPECT_FALSE(SavedState().Find("personalCompensation"));
}

// Quests, the battle pass's tasks and the storages count what the payment adds as they count any other gain.
TEST_F(CompensationTest, BothPaymentsAreHeardByThoseWhoCountGains) {
  struct Case {
    const char* name;
    const char* config;  // in place of the fixture's, when set
    const char* state;
  };
  const Case cases[] = {
      {"a group's items", nullptr,
       R"({"locations": {"town": {"state": "started"}}, "consumables": {"coin": 10, "wheat": 0},
         "compensation": ["old_cat_basket"]})"},
      {"a personal grant",
       R"({ "$type": "CompensationConfig", "_groups": [{ "_module": { "$type": "PersonalCompensationModule" } }] })",
       R"({"locations": {"town": {"state": "started"}}, "consumables": {"coin": 10},
         "personalCompensation": {"compensationItems": {"coin": 40}}})"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    RestartEngine();
    if (test.config) SetContent("profile/ICompensationConfig.json", test.config);
    std::vector<std::pair<int, int>> heard;
    const auto listener = Message::Other::UpdateConsumables::Subscribe([&](const auto& update) {
      for (const auto& change : update.Consumables)
        if (change.Config->Uid() == "coin") heard.emplace_back(change.PreviousCount, change.CurrentCount);
    });
    StartWithState(test.state);
    Player::Tap("\"Collect\"");
    RunFor(2s);
    EXPECT_EQ(Count("coin"), test.config ? 50 : 130);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{10, test.config ? 50 : 130}}));
    StopGame();
  }
}

// The popup's goods and their strike off its list reach the server in one write, even when every change goes on its
// own: a game killed just after the first write that holds either offers nothing at the next start, and has paid
// once. So too for the start's own list of goods still owed.
TEST_F(CompensationTest, AGameKilledJustAfterTheWriteThatPaysIsPaidOnce) {
  struct Case {
    const char* name;
    const char* config;  // in place of the fixture's, when set
    const char* state;
    int coins;         // once paid
    const char* list;  // the member of the state that lists what is owed
  };
  const Case cases[] = {
      {"a group's items", nullptr,
       R"({"locations": {"town": {"state": "started"}}, "consumables": {"coin": 10, "wheat": 0},
         "compensation": ["old_dog_house"]})",
       110, "compensation"},
      {"a personal grant",
       R"({ "$type": "CompensationConfig", "_groups": [{ "_module": { "$type": "PersonalCompensationModule" } }] })",
       R"({"locations": {"town": {"state": "started"}}, "consumables": {"coin": 10},
         "personalCompensation": {"compensationItems": {"coin": 40}}})",
       50, "personalCompensation"},
      {"the start's list of what is still the player's", nullptr,
       R"({"locations": {"town": {"state": "started"}}, "consumables": {"coin": 10},
         "custom": {"onStartLevelupDrop": {"coin": 40}}})",
       50, "custom"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    RestartEngine();
    if (test.config) SetContent("profile/ICompensationConfig.json", test.config);
    ASSERT_TRUE(PlayInACopyAndKillIt([&] {
      StartWithState(test.state);
      const Json owed = Server().PlayerState()[test.list];
      StateRequestSender::SendEachChange(true);
      Player::Tap("\"Collect\"");
      for (int frame = 0; frame < 1000; ++frame) {
        Step();
        const Json state = Server().PlayerState();
        if (state["consumables"].Get<int>("coin", 0) != 10 || state[test.list] != owed) return;
      }
      throw Error("neither the goods nor the strike reached the server");
    }));
    RestartEngine();
    StartGame();
    RunFor(3s);
    EXPECT_NO_THROW(Player::ExpectNo("\"Collect\""));
    EXPECT_EQ(Count("coin"), test.coins);
    StopGame();
  }
}

}  // namespace
}  // namespace Tidewell
