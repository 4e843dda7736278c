#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "tests/support/game_test.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {

namespace {

class ProfileTabTest : public GameTest {
protected:
  ProfileTabTest() {
    StartGame();
    Player::Tap("TownScreen/Experience");
    Player::Expect("\"Coming at level 2\"");
  }

  static void Gain(int experience) {
    AddConsumablesCommand gain;
    gain.Consumables = {{Global::Config::Consumable::GetExperienceConfig(), experience}};
    gain.SourceActionName = "crop_finished";
    gain.Execute().Forget();
  }

  static std::string FirstName() { return ProfileServiceUtility::GetModel<IStateModel>()->FirstName(); }
};

TEST_F(ProfileTabTest, TheLevelOnTheScreenOpensTheProfileWhichFollowsExperienceAndLevels) {
  const int required = Session::Provider::Get<IUserLevelProvider>()->LevelUpExperienceQuantity();
  Gain(3);
  // On the screen's counter and in the tab.
  Player::Expect("\"3/" + std::to_string(required) + "\"#2");

  // The title names the level after the one reached, while the tab stays open.
  Gain(required);
  Player::Expect("\"Coming at level 3\"");
}

TEST_F(ProfileTabTest, ANameLeftUnchosenReturnsToTheProfileAndAChosenOneIsShownThere) {
  Player::Tap("ChangeName");
  Player::ExpectNo("\"Coming at level 2\"");
  Player::Tap("Close");
  Player::Expect("\"Coming at level 2\"");
  EXPECT_EQ(FirstName(), "");

  Player::Tap("ChangeName");
  Player::Wait(1s);
  Player::Tap("Field");
  Player::Type("Marina");
  Player::Tap("Ok");
  Player::Wait(1s);
  EXPECT_EQ(FirstName(), "Marina");

  Player::Tap("TownScreen/Experience");
  Player::Expect("\"Marina\"");
}

}  // namespace

// The starter pack's top level, 20, has no next one to announce: the title says it is the top, and the row under it
// says why it lists nothing rather than stand blank.
using TopLevelProfileTest = ProfileTest;

TEST_F(TopLevelProfileTest, TheTopLevelsRowNamesNoLevelAfterItAndSaysSo) {
  StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 20},
                     "persistentData": {"regatta_announced": "true"}})");
  Player::Tap("TownScreen/Experience");
  Player::Expect("\"Top level\"");
  Player::Expect("\"No level comes after this one\"");
  Player::ExpectNo("\"Coming at level 21\"");
  Player::ExpectNo("\"Rewards only\"");
}

}  // namespace Tidewell
