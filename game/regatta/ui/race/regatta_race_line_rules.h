#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Tidewell {

// Which way a clan's league is heading, as its race line's arrow shows it.
enum class LeaguePredict { Down = 0, Stay = 1, Up = 2 };

// From the line's numbers alone: the league, the buoys the boat has reached and its place in the race.
LeaguePredict PredictLeague(int32_t currentLeague, int32_t pointsCompleted, int32_t place);

// Where a boat of this score stands on its line: at the origin with none, on buoy j (a spacing beyond the one before)
// at its score, evenly between two buoys; at most one spacing past the last buoy that the league counts.
float RegattaBoatPosition(std::span<const int32_t> points, int32_t checkpoints, float origin, float spacing,
                          int32_t score);

// A stretch of a race line, from the left to the right.
struct RegattaSpan {
  float From = 0;
  float To = 0;
};

// How far a boat's score plate moves along its line so that it covers no buoy or buoy score of `taken`: 0 while it
// covers none. Otherwise to the place, `gap` clear of all those and of the boat and within the `course`, that lies
// nearest to the boat, since the score belongs to it; 0 where there is no such place.
float RegattaPlateShift(RegattaSpan plate, std::span<const RegattaSpan> taken, RegattaSpan boat, RegattaSpan course,
                        float gap);

// Where a line's scenery stands: a template index at each x along the line. A `MaxDistance` of 0 means that no layout
// has been made yet.
struct RegattaLineDecorData {
  struct Place {
    float X = 0;
    int Id = 0;
  };

  int32_t MaxDistance = 0;
  std::vector<Place> Data;
};

inline constexpr int DECORATION_OUTSCREEN_MULTIPLE = 3;  // Scenery may begin so many spacings before the line's start.
inline constexpr int DECORATION_MISS_CHANCE = 2;  // Scenery draws start this far below 0, where they leave a gap.

// Scatters scenery along a line up to its `MaxDistance`: from up to three spacings before `origin`, each piece one to
// two spacings after the one before, with a gap where the draw falls below 0. Draws from the shared random source.
void GenerateRegattaLineDecorations(RegattaLineDecorData& layout, float origin, int32_t spacing, int32_t templates);

}  // namespace Tidewell
