/*
 * Tests the measuring tools and the utility cheats, from their text helpers up to a recorder in a
 * running game. The text tests call static functions and need no session. The recorder tests
 * publish consumable changes by hand, then read the service's sums and the file it exports.
 * Recording works only for a tester, so most fixture tests begin with StartAsTester, and one
 * leaves it out to show that nothing is recorded then. The last tests look up entries in the cheat
 * configs by name and press them.
 */
#include <gtest/gtest.h>

#include "base/bytes/files.h"
#include "engine/assets/assets.h"
#include "engine/storage/preferences.h"
#include "game/cheats/measuring/measurements_service.h"
#include "game/cheats/measuring/measuring_texts.h"
#include "game/core/files/data_folders.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/profile/state/state_model.h"
#include "game/services/cheats/cheats.h"
#include "game/services/cheats/i_cheat_service.h"
#include "server/local_server.h"
#include "tests/support/profile_test.h"

namespace Tidewell {

namespace UtilityCheatNames {
// Declared by hand so that the test can call it. It has to stay outside the unnamed namespace and
// match the definition's signature, or the link fails.
std::string BoosterName(const std::string& boosterUid);
}  // namespace UtilityCheatNames

namespace {

// Spaces around the number and a leading plus are accepted. A comma is not a decimal point, and
// one stray character voids the whole text: "1.5x" gives nothing, not 1.5.
TEST(MeasuringTextsTest, NumbersParseWithAPointOnEveryDeviceAndWhatDoesNotParseIsNothing) {
  const struct {
    const char* Text;
    std::optional<float> Value;
  } cases[] = {{"0.5", 0.5f},         {" 2 ", 2.f},       {"-1", -1.f},           {"+3.25", 3.25f},      {"0", 0.f},
               {"0,5", std::nullopt}, {"", std::nullopt}, {"fast", std::nullopt}, {"1.5x", std::nullopt}};
  for (const auto& [text, value] : cases) EXPECT_EQ(MeasuringTexts::ParseDecimal(text), value) << text;
  EXPECT_EQ(MeasuringTexts::InvariantText(0.5f), "0.5");
  // Written and parsed back, the value must be unchanged. 1.75 has an exact binary form, so
  // comparing floats with equality holds here.
  EXPECT_EQ(MeasuringTexts::ParseDecimal(MeasuringTexts::InvariantText(1.75f)), 1.75f);
}

TEST(MeasuringTextsTest, TheOverlaySaysEachFigureInItsUnit) {
  // The control and reserved figures are given in bytes and shown as whole MiB, rounded down: 40
  // MiB + 5 shows 40, and 3 MiB - 1 shows 2. The other figures are printed as given.
  constexpr int64_t MiB = 1048576;
  const MeasuringTexts::RamFigures figures{.MaxRam = 16000,
                                           .CurrentControl = 40 * MiB + 5,
                                           .MaxControl = 41 * MiB,
                                           .AllUsed = 120,
                                           .MaxAllUsed = 130,
                                           .Reserved = 3 * MiB - 1};
  EXPECT_EQ(MeasuringTexts::OverlayLines(figures),
            (std::vector<std::string>{"Max RAM:16000", "Control: 40", "Control Max: 41", "Engine: 120",
                                      "Engine Max: 130", "Reserved: 2"}));
  EXPECT_EQ((MeasureItem{-3, 5, 0}).ToString(), "-3,5,0");
}

// The "booster_" prefix is dropped and the remaining underscore becomes a space. A uid without
// either passes through unchanged.
TEST(UtilityCheatNamesTest, ABoostersCheatIsNamedAfterItsBooster) {
  EXPECT_EQ(UtilityCheatNames::BoosterName("booster_double_coins"), "double coins");
  EXPECT_EQ(UtilityCheatNames::BoosterName("speedup"), "speedup");
}

// A tester's recorder, in a game whose lesson shows its first quest in the panel.
class MeasurementsTest : public ProfileTest {
protected:
  // The first run exists only to learn the player's id. The second is begun, and the server is
  // told of the tester before the launch finishes, so that this launch already finds the cheats
  // enabled.
  void StartAsTester() {
    StartGame();
    const std::string id = Model<IStateModel>()->CurrentId();
    StopGame();
    BeginGame();
    Server().Server().SetTesters(id);
    RunUntilLaunched();
    ASSERT_TRUE(CheatUtility::IsCheatEnabled());
  }

  // Publishes the message alone, so the numbers need not match what the player holds.
  static void Change(const Ref<ItemConsumableConfig>& config, int from, int to) {
    Message::Other::UpdateConsumables::Publish(
        std::vector<Message::Other::UpdateConsumables::Change>{{config, from, to}}, ConsumableChangeReason{});
  }
};

TEST_F(MeasurementsTest, WhileRecordingEachPanelQuestSumsWhatIsSpentAndEarnedAndTheExportHasALineForEach) {
  StartAsTester();
  const auto service = Session::Service::Get<IMeasurementsService>();
  const auto energy = Global::Config::Consumable::GetEnergyConfig();
  const auto diamond = Global::Config::Consumable::GetDiamondConfig();

  Change(energy, 10, 7);  // Not recording yet.
  EXPECT_TRUE(service->GetMeasureItems().empty());

  service->SetIsRecord(true);
  // The differences are summed by sign: 10 to 7 spends -3, 7 to 12 earns 5, and 12 to 12 adds
  // nothing.
  Change(energy, 10, 7);
  Change(energy, 7, 12);
  Change(energy, 12, 12);
  // The gain from 50 to 60 diamonds appears in no figure; only the step from 60 to 45 counts, as
  // -15.
  Change(diamond, 50, 60);
  Change(diamond, 60, 45);
  // The size must be asserted before begin() is dereferenced on the next line.
  ASSERT_EQ(service->GetMeasureItems().size(), 1u);
  const auto& [quest, item] = *service->GetMeasureItems().begin();
  EXPECT_EQ(item, (MeasureItem{.SpendEnergy = -3, .EarnEnergy = 5, .SpendGems = -15}));

  service->ExportMeasurements();
  EXPECT_EQ(ReadFile(PersistentDataUtility::GetPath("measurements.csv")), quest + ",-3,5,-15\n");
  // The second Clear runs on an empty recorder and must do no harm. The export after it still
  // writes the file, replacing the old line with nothing.
  service->Clear();
  service->Clear();
  service->ExportMeasurements();
  EXPECT_EQ(ReadFile(PersistentDataUtility::GetPath("measurements.csv")), "");
}

TEST_F(MeasurementsTest, WithoutTheTestersToolsNothingIsRecorded) {
  StartGame();
  ASSERT_FALSE(CheatUtility::IsCheatEnabled());
  const auto service = Session::Service::Get<IMeasurementsService>();
  // Switching the recording on is not enough: the same change that counted -3 for a tester leaves
  // no item here.
  service->SetIsRecord(true);
  Change(Global::Config::Consumable::GetEnergyConfig(), 10, 7);
  EXPECT_TRUE(service->GetMeasureItems().empty());
}

// The utility entries of the configs, as a tester presses them.
class UtilityCheatsTest : public MeasurementsTest {
protected:
  // Returns the first entry with that name and throws when there is none, which is what lets
  // EXPECT_NO_THROW below serve as a check that an entry exists.
  static Ref<ICheat> Find(const std::string& config, const std::string& name) {
    for (const Ref<ICheat>& cheat : Assets::Load<CheatConfig>(config)->GetCheats())
      if (cheat->Name() == name) return cheat;
    throw Error("no cheat " + name);
  }
};

TEST_F(UtilityCheatsTest, APreferenceIsSetByOnePressAndGoneAfterTheSecond) {
  StartAsTester();
  const auto cheat = Find("Cheats/Tools", "Preference: debugFlag");
  cheat->Use();
  EXPECT_EQ(Preferences::GetInt("debugFlag"), 1);
  cheat->Use();
  // The second press removes the key instead of storing 0, so HasKey is asked rather than GetInt.
  EXPECT_FALSE(Preferences::HasKey("debugFlag"));
}

TEST_F(UtilityCheatsTest, TheExperienceCapLeavesOnePointToTheNextLevelAndBoosterEntriesAreNamedForThem) {
  StartAsTester();
  const auto levels = Session::Provider::Get<IUserLevelProvider>();
  // The level is read before the press, to show that the added experience stops short of a
  // level-up. If the next level needed 100 points, the count would have to stand at 99.
  const int level = levels->LevelCount();
  Find("Cheats/Levels", "Experience: one short")->Use();
  RunFor(1s);
  EXPECT_EQ(levels->LevelCount(), level);
  EXPECT_EQ(levels->ExperienceCount(), levels->LevelUpExperienceQuantity() - 1);
  EXPECT_NO_THROW(Find("Cheats/Levels", "speedup +3"));
  EXPECT_NO_THROW(Find("Cheats/Levels", "storage"));
}

}  // namespace
}  // namespace Tidewell
