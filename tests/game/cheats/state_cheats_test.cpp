/*
 * Tests the cheats that shift the player's clock and those that grant or take consumables. Tables
 * cover the pure helpers first: typed fields to a lapse in seconds, the comparison that enables
 * the buttons, and the limit on a taking. The fixture tests then execute the commands in a started
 * game and check the state model, the clock, the saved state and the published messages against
 * each other.
 */
#include <gtest/gtest.h>

#include "game/cheats/state/consumable_cheat_commands.h"
#include "game/cheats/state/time_cheat_commands.h"
#include "game/cheats/state/time_shift_texts.h"
#include "game/core/global/global.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/profile/state/state_messages.h"
#include "game/profile/state/state_model.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

// The lapse is days * 86400 + hours * 3600 + minutes * 60 + seconds: 1, 2, 3, 4 gives 86400 + 7200
// + 180 + 4 = 93784. A field that does not parse counts as zero without voiding the others, so "",
// "x", "1.5", "7" gives 7. Fields are not capped at their clock range: 90 minutes is 5400.
// 2147483648 exceeds a 32-bit int and counts as nothing, while -2147483648 still fits and needs a
// 64-bit product.
TEST(TimeShiftTextsTest, TheFieldsAddUpToOneLapseAndWhatDoesNotParseCountsNothing) {
  const struct {
    const char *Days, *Hours, *Minutes, *Seconds;
    int64_t Lapse;
  } cases[] = {
      {"0", "1", "0", "0", 3600},        {"1", "2", "3", "4", 93784},
      {"", "x", "1.5", "7", 7},          {"0", "-1", "0", "0", -3600},
      {"0", "0", "90", "0", 5400},       {"2147483648", "0", "0", "1", 1},
      {" 3 ", "0", "0", "0", 3 * 86400}, {"-2147483648", "0", "0", "0", -2147483648LL * 86400},
  };
  for (const auto& test : cases)
    EXPECT_EQ(TimeShiftTexts::TypedLapse(test.Days, test.Hours, test.Minutes, test.Seconds), test.Lapse)
        << test.Days << "|" << test.Hours << "|" << test.Minutes << "|" << test.Seconds;
  // Splitting must lose nothing, so the parts add up to the lapse again, for a negative one too.
  for (const int64_t lapse : {int64_t{0}, int64_t{93784}, int64_t{-93784}, int64_t{3600}}) {
    const auto parts = TimeShiftTexts::SplitLapse(lapse);
    EXPECT_EQ(parts[0] * 86400 + parts[1] * 3600 + parts[2] * 60 + parts[3], lapse);
  }
  EXPECT_EQ(TimeShiftTexts::SplitLapse(93784), (std::array<int64_t, 4>{1, 2, 3, 4}));
}

// The first argument is the present lapse and the second the wanted one. Going back is offered
// only together with a restart, and equal lapses leave nothing to apply.
TEST(TimeShiftTextsTest, AheadIsGreenWithBothButtonsBehindRedWithTheRestartUnchangedWhiteWithNeither) {
  const auto ahead = TimeShiftTexts::Compare(0, 3600);
  const auto behind = TimeShiftTexts::Compare(3600, 0);
  const auto same = TimeShiftTexts::Compare(3600, 3600);
  EXPECT_TRUE(ahead.CanApply && ahead.CanApplyAndReload);
  EXPECT_GT(ahead.TextColor.G, ahead.TextColor.R);
  EXPECT_TRUE(!behind.CanApply && behind.CanApplyAndReload);
  EXPECT_GT(behind.TextColor.R, behind.TextColor.G);
  EXPECT_TRUE(!same.CanApply && !same.CanApplyAndReload);
  EXPECT_EQ(same.TextColor, Color::White());
  // 3725 s is one hour, two minutes and five seconds.
  EXPECT_EQ(TimeShiftTexts::DateTimeText(DateTime::FromUnixSeconds(0) + 3725s), "1970-01-01 01:02:05");
}

// Only a taking is limited: -1000 with 300 held becomes -300. When nothing or less than nothing is
// held the result is 0, so a taking from -2 never turns into a grant of 2.
TEST(ConsumableCheatsTest, ATakingNeverGoesBelowWhatIsHeld) {
  const struct {
    int Delta, Held, Result;
  } cases[] = {{5, 7, 5}, {-3, 10, -3}, {-1000, 300, -300}, {-3, 0, 0}, {-3, -2, 0}, {0, 4, 0}};
  for (const auto& [delta, held, result] : cases)
    EXPECT_EQ(ConsumableCheats::LimitedDelta(delta, held), result) << delta << " of " << held;
}

class StateCheatsTest : public ProfileTest {};

TEST_F(StateCheatsTest, ASkipMovesTheClockAndTheStoredLapseAndAResetGoesBack) {
  StartGame();
  // Holds the full lapse and the step of each message, in the order they were published.
  std::vector<std::pair<int64_t, int64_t>> published;
  auto heard = Message::Other::TimeLapsChanged::Subscribe(
      [&](const Message::Other::TimeLapsChanged& lapse) { published.emplace_back(lapse.Full, lapse.Delta); });
  const DateTime before = ITimeService::Now();

  Await(SkipTimeCheatCommand(3600).Execute());
  EXPECT_EQ(Model<IStateModel>()->TimeLapse(), 3600);
  // A lower bound, because real time also passes while the command runs.
  EXPECT_GE(ITimeService::Now() - before, TimeSpan(3600s));
  EXPECT_EQ(SavedState().Get<int64_t>("timeLapse"), 3600);

  Await(SkipTimeCheatCommand(-600).Execute());
  EXPECT_EQ(Model<IStateModel>()->TimeLapse(), 3000);

  Await(ResetSkippedTimeCheatCommand().Execute());
  EXPECT_EQ(Model<IStateModel>()->TimeLapse(), 0);
  EXPECT_LT(ITimeService::Now() - before, TimeSpan(60s));
  // The steps add to the full lapse, 3600 - 600 = 3000. The reset is published as 0 with a step of
  // 0, not of -3000.
  EXPECT_EQ(published, (std::vector<std::pair<int64_t, int64_t>>{{3600, 3600}, {3000, -600}, {0, 0}}));
}

TEST_F(StateCheatsTest, ASkipWithARestartLeavesTheRunningClockAndTheNextSessionReadsIt) {
  StartGame();
  const DateTime before = ITimeService::Now();
  // The command is not awaited; the game is run for a few seconds instead while it does its work.
  SkipTimeAndReloadCheatCommand(-7200).Execute().Forget();
  RunFor(3s);
  EXPECT_EQ(Model<IStateModel>()->TimeLapse(), -7200);
  EXPECT_LT(ITimeService::Now() - before, TimeSpan(10s));
  // The next session's clock, once it has synchronised, stands two hours back.
  RunUntil(
      [&] {
        // The service may be absent between two sessions, and reading the clock may throw before
        // it is ready. Both count as "not yet", so the wait goes on for up to 60 s.
        try {
          return Session::Service::TryGet<ITimeService>() && ITimeService::Now() < before;
        } catch (const std::exception&) {
          return false;
        }
      },
      60s);
  EXPECT_EQ(Model<IStateModel>()->TimeLapse(), -7200);
}

TEST_F(StateCheatsTest, GrantsTakeAtMostWhatIsHeldAndZeroingClearsCurrenciesAndStorages) {
  StartGame();
  SetCount("coin", 300);
  // The subscription starts after the first SetCount, so the test's own change is not among the
  // recorded sources.
  std::vector<std::string> sources;
  auto heard = Message::State::ConsumableSet::Subscribe(
      [&](const Message::State::ConsumableSet& set) { sources.push_back(set.DataContainer.Subtype); });
  Await(UpdateConsumablesCheatCommand(Global::Config::Consumable::GetCoinConfig(), 1000).Execute());
  EXPECT_EQ(Count("coin"), 1300);
  // Only 1300 coins are held, so a taking of 5000 stops at zero.
  Await(UpdateConsumablesCheatCommand(Global::Config::Consumable::GetCoinConfig(), -5000).Execute());
  EXPECT_EQ(Count("coin"), 0);
  // Without this check the loop would pass on an empty list.
  ASSERT_FALSE(sources.empty());
  for (const auto& source : sources) EXPECT_EQ(source, "cheat");
  // Stop listening before the SetCount calls below, which do not come from a cheat.
  heard.Reset();

  SetCount("coin", 40);
  SetCount("diamond", 7);
  SetCount("wheat", 5);
  Await(ClearConsumablesCheatCommand().Execute());
  for (const char* uid : {"coin", "diamond", "energy", "wheat"}) EXPECT_EQ(Count(uid), 0) << uid;
}

}  // namespace
}  // namespace Tidewell
