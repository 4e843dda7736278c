#include <gtest/gtest.h>

#include <vector>

#include "game/regatta/ui/regatta_race_line_rules.h"
#include "game/regatta/ui/regatta_ship_session_storage.h"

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

}  // namespace
}  // namespace Tidewell
