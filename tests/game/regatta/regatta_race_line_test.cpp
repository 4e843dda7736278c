#include <gtest/gtest.h>

#include <vector>

#include "game/regatta/ui/race/regatta_race_line_rules.h"
#include "game/regatta/ui/race/regatta_ship_session_storage.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

TEST(RegattaRaceLineTest, ArrowFollowsLeaguePlaceAndBuoys) {
  struct Case {
    int League, Points, Place;
    LeaguePredict Expected;
  };
  const std::vector<Case> cases = {
      {1, 1, 3, LeaguePredict::Up},   {1, 1, 5, LeaguePredict::Stay}, {1, 0, 1, LeaguePredict::Stay},
      {1, 1, 8, LeaguePredict::Stay}, {3, 1, 1, LeaguePredict::Up},   {3, 1, 4, LeaguePredict::Stay},
      {3, 1, 7, LeaguePredict::Stay}, {3, 1, 8, LeaguePredict::Down}, {3, 0, 2, LeaguePredict::Down},
      {5, 1, 1, LeaguePredict::Stay}, {5, 1, 5, LeaguePredict::Stay}, {5, 1, 6, LeaguePredict::Down},
      {5, 0, 1, LeaguePredict::Down},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PredictLeague(c.League, c.Points, c.Place), c.Expected)
        << "league " << c.League << ", buoys " << c.Points << ", place " << c.Place;
}

TEST(RegattaRaceLineTest, BoatStandsByItsScoreBetweenTheBuoys) {
  const std::vector<int32_t> points = {100, 300, 600};
  const float origin = 50;
  const float spacing = 800;
  struct Case {
    int32_t Checkpoints, Score;
    float Expected;
  };
  const std::vector<Case> cases = {
      {3, 0, 50},            // No score: at the line's origin.
      {3, 50, 50 + 400},     // Half way to the first buoy.
      {3, 100, 50 + 800},    // On the first buoy.
      {3, 200, 50 + 1200},   // Half way between the first and the second.
      {3, 600, 50 + 2400},   // On the last buoy.
      {3, 5000, 50 + 3200},  // Past them all: one spacing beyond the last, nothing read past the list.
      {1, 5000, 50 + 1600},  // The league counts one buoy: a spacing beyond it, however far it sailed.
      {1, 200, 50 + 1200},   // Short of the next buoy the league ignores, it moves on as usual.
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(RegattaBoatPosition(points, c.Checkpoints, origin, spacing, c.Score), c.Expected)
        << "checkpoints " << c.Checkpoints << ", score " << c.Score;
  EXPECT_FLOAT_EQ(RegattaBoatPosition({}, 3, origin, spacing, 40), origin + spacing);
}

TEST(RegattaRaceLineTest, ScorePlateMovesOffABuoyToTheClearPlaceNearestItsBoat) {
  // A buoy and its score just behind the boat, as on the own line right after the boat passed it.
  const std::vector<RegattaSpan> buoy = {{478, 522}, {514, 578}};
  const RegattaSpan boat{637, 717};
  struct Case {
    const char* What;
    RegattaSpan Plate, Course;
    float Expected;
  };
  const std::vector<Case> cases = {
      {"clear of the buoy, it stays", {723, 795}, {160, 1200}, 0},
      {"over the boat alone, it stays", {683, 755}, {160, 1200}, 0},
      {"over the buoy's score, it stands beyond the boat", {558, 630}, {160, 1200}, 723 - 558},
      {"with the course ending there, it stands before the buoy", {558, 630}, {160, 760}, 472 - 630},
      {"with no room either side, it stays", {558, 630}, {470, 760}, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(RegattaPlateShift(c.Plate, buoy, boat, c.Course, 6), c.Expected) << c.What;
}

TEST(RegattaRaceLineTest, BoatsSailFromWhereThePlayerLastSawThem) {
  RegattaShipSessionStorage::Reset();
  const DateTime start = DateTime::FromUnixSeconds(1'700'000'000);
  RegattaShipSessionStorage::SetCurrentRegatta(start);
  EXPECT_EQ(RegattaShipSessionStorage::UpdateBoatLastScore(7, 120), 120);
  EXPECT_EQ(RegattaShipSessionStorage::UpdateBoatLastScore(7, 180), 120);
  EXPECT_EQ(RegattaShipSessionStorage::UpdateBoatLastScore(7, 180), 180);
  RegattaShipSessionStorage::SetCurrentRegatta(start);
  EXPECT_EQ(RegattaShipSessionStorage::UpdateBoatLastScore(7, 200), 180);
  // A new regatta forgets what was seen of the last one.
  RegattaShipSessionStorage::SetCurrentRegatta(start + std::chrono::days(7));
  EXPECT_EQ(RegattaShipSessionStorage::UpdateBoatLastScore(7, 10), 10);
}

using RegattaSceneryTest = EngineTest;

// Scenery begins at most two spacings before the boats' start, each piece one to two spacings beyond the one before
// (more where a draw left a gap), and none stands past the last step beyond the line's length.
TEST_F(RegattaSceneryTest, PiecesFollowEachOtherAlongTheWholeLine) {
  constexpr float origin = 190;
  constexpr int32_t spacing = 900;
  size_t pieces = 0;
  for (int line = 0; line < 40; ++line) {
    RegattaLineDecorData layout{.MaxDistance = 6000};
    GenerateRegattaLineDecorations(layout, origin, spacing, 6);
    float last = origin - 3 * spacing;
    for (const auto& [x, id] : layout.Data) {
      EXPECT_GE(x - last, spacing);
      EXPECT_GE(id, 0);
      EXPECT_LT(id, 6);
      last = x;
    }
    EXPECT_LT(last, 6000 + 2 * spacing);
    pieces += layout.Data.size();
  }
  // Six templates and two ways to draw a gap: most steps place a piece, some do not.
  EXPECT_GT(pieces, 40u * 3);
  EXPECT_LT(pieces, 40u * 10);

  RegattaLineDecorData bare{.MaxDistance = 6000};
  GenerateRegattaLineDecorations(bare, origin, spacing, 0);
  EXPECT_TRUE(bare.Data.empty());
}

}  // namespace
}  // namespace Tidewell
