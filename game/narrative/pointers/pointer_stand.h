#pragma once

#include <optional>
#include <vector>

#include "base/math/rect.h"
#include "base/math/vector.h"
#include "game/narrative/pointers/pointer_surroundings.h"
#include "game/ui/framework/screen/interface_edge.h"

namespace Tidewell {

// Where an arrow over a part of the interface stands, and how it finds a clear stand beside the part. Everything here
// is on the screen, in pixels.

// The arrow's tip and its turn.
struct PointerStand {
  Vector2 Tip;
  float Degrees = 0;
};

// What a stand was chosen from, but for what lies beside the part: while it holds and nothing beside it changes, the
// arrow keeps its stand.
struct PointerStandFrom {
  Rect Target;
  Vector2 OwnTip;
  float OwnDegrees = 0;
  float Scale = 0;
  Rect Arrow;
  Rect Screen;

  bool operator==(const PointerStandFrom&) const = default;
};

// A stand, and how much it covers of what stays beside the part and of what passes.
struct ChosenStand {
  PointerStand Place;
  int Lasting = 0;
  int Passing = 0;
};

// The side of the screen that an arrow at `stand` stands for as an edge of the interface: what keeps clear of it
// moves on along the arrow, away from the part it points at, across whichever way the arrow leans more.
InterfaceSide EdgeSideOf(const PointerStand& stand);

// How far out from the part's outline the content's pivot stands; none for a pivot that content has put elsewhere
// than at a side or corner of its part, which keeps its place.
std::optional<float> GapBeside(const PointerStandFrom& from);

// How far round the part a stand may reach, its arrow's length included: what lies beside the part within it counts.
float StandReach(const PointerStandFrom& from, float gap);

// The content's stand, when it is clear; else the clear one of the nearest turn, ties going towards the middle of the
// screen; else where it covers least. The stand `kept` stays while it covers no more than when it was chosen: an arrow
// that left its stand for a notice that came out over it does not come back once the notice has gone, nor leave again
// when it next comes.
ChosenStand ChooseStand(const PointerStandFrom& from, float gap, const std::vector<Beside>& others,
                        const std::optional<ChosenStand>& kept);

}  // namespace Tidewell
