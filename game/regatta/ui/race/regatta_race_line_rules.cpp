/*
 * Works out a race line's numbers without touching the scene: the league's trend, the boat's x,
 * the score plate's shift and the scenery's places. The four functions share no state and do not
 * call one another. Only the scenery draws random numbers, and it appends to the layout it is
 * handed.
 */
#include "game/regatta/ui/race/regatta_race_line_rules.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/core/collections/random_picks.h"

namespace Tidewell {

LeaguePredict PredictLeague(int32_t currentLeague, int32_t pointsCompleted, int32_t place) {
  const bool sailed = pointsCompleted >= 1;
  if (currentLeague == 5) return sailed && place <= 5 ? LeaguePredict::Stay : LeaguePredict::Down;
  // Tested before league 1 is singled out, so that the top three there can still rise; league 5
  // has already returned.
  if (sailed && place <= 3) return LeaguePredict::Up;
  if (currentLeague == 1) return LeaguePredict::Stay;
  return sailed && place >= 4 && place <= 7 ? LeaguePredict::Stay : LeaguePredict::Down;
}

float RegattaBoatPosition(std::span<const int32_t> points, int32_t checkpoints, float origin, float spacing,
                          int32_t score) {
  // The count serves as an index below, so the scores must ascend.
  auto k = static_cast<int32_t>(std::ranges::count_if(points, [score](int32_t p) { return p < score; }));
  const auto count = static_cast<int32_t>(points.size());
  auto s = static_cast<float>(score);
  if (k > checkpoints) {
    k = checkpoints;
    if (k < count) s = std::min(s, static_cast<float>(points[static_cast<size_t>(k)]));
  }
  // The x of buoy k, the next one. With scores 100 and 300, origin 0, spacing 800 and score 200, k
  // is 1 and base 1600, and the last line gives 1600 + 800 / 200 * (200 - 300) = 1200.
  const float base = origin + spacing * static_cast<float>(k + 1);
  // Past every buoy of the list there is no next one to sail towards: the boat waits a spacing beyond the last.
  if (k >= count) return base;
  const float previous = k >= 1 ? static_cast<float>(points[static_cast<size_t>(k - 1)]) : 0.0f;
  const auto point = static_cast<float>(points[static_cast<size_t>(k)]);
  // Keeps equal neighbouring scores from dividing by zero.
  if (point <= previous) return base;
  return base + spacing / (point - previous) * (s - point);
}

float RegattaPlateShift(RegattaSpan plate, std::span<const RegattaSpan> taken, RegattaSpan boat, RegattaSpan course,
                        float gap) {
  const auto covers = [](RegattaSpan one, RegattaSpan other, float clearance) {
    return one.From < other.To + clearance && other.From < one.To + clearance;
  };
  // The boat joins the obstacles only after this test, so a plate that overlaps the boat alone
  // stays put.
  if (std::ranges::none_of(taken, [&](RegattaSpan other) { return covers(plate, other, 0); })) return 0;
  std::vector<RegattaSpan> obstacles(taken.begin(), taken.end());
  obstacles.push_back(boat);
  const float boatCentre = (boat.From + boat.To) / 2;
  const float plateCentre = (plate.From + plate.To) / 2;
  std::optional<float> best;
  for (const RegattaSpan& obstacle : obstacles)
    for (const float shift : {obstacle.To + gap - plate.From, obstacle.From - gap - plate.To}) {
      const RegattaSpan moved{plate.From + shift, plate.To + shift};
      if (moved.From < course.From || moved.To > course.To) continue;
      // A hair below the gap, so that the plate may stand exactly `gap` from the obstacle it was moved beside.
      if (std::ranges::any_of(obstacles, [&](RegattaSpan other) { return covers(moved, other, gap * 0.99f); }))
        continue;
      if (!best || std::abs(plateCentre + shift - boatCentre) < std::abs(plateCentre + *best - boatCentre))
        best = shift;
    }
  return best.value_or(0);
}

void GenerateRegattaLineDecorations(RegattaLineDecorData& layout, float origin, int32_t spacing, int32_t templates) {
  // At least 1, so that x grows and the loop ends.
  spacing = std::max(1, spacing);
  float x = origin + static_cast<float>(RandomInRange(-DECORATION_OUTSCREEN_MULTIPLE * spacing, spacing));
  while (x < static_cast<float>(layout.MaxDistance)) {
    const int gap = RandomInRange(0, spacing);
    const int id = RandomInRange(-DECORATION_MISS_CHANCE, templates);
    // The step follows the loop's test, so the last piece may stand beyond MaxDistance.
    x += static_cast<float>(spacing + gap);
    if (id >= 0) layout.Data.push_back({x, id});
  }
}

}  // namespace Tidewell
