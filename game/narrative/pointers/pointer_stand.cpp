#include "game/narrative/pointers/pointer_stand.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/ui/framework/screen/interface_edge.h"

namespace Tidewell {

namespace {

// The ways an arrow beside a part of the interface may point at it, from all round: the turns that send it there, a
// step apart (none stands it above the part, pointing down).
constexpr float TURN_STEP = 15;
// How many steps of the clearance further out than the content's pivot it may stand, where nearer would cover another.
constexpr int FURTHER_STEPS = 2;

// Where along an arrow, from its tip, it comes from when it stands turned by `degrees`.
Vector2 Along(float degrees) {
  const float radians = degrees * std::numbers::pi_v<float> / 180;
  return {-std::sin(radians), std::cos(radians)};
}

float TurnApart(float one, float other) {
  const float apart = std::fmod(std::abs(one - other), 360.0f);
  return std::min(apart, 360 - apart);
}

// How far from its part's outline, in units of the layout, a pivot stands that points at the part.
constexpr float SIDE_SLACK = 12;
// A sample of the arrow off the screen counts as much as one over this many others.
constexpr int OFF_SCREEN_WEIGHT = 4;
// How far, in units of the layout, it stays from the other controls.
constexpr float ROOM_BESIDE = 4;

// A point of the part's outline, as round as its button, seen from its middle along `along`.
Vector2 Outline(const Rect& part, Vector2 along) {
  const Vector2 half = part.Size() * 0.5f;
  const Vector2 stretched{along.X / std::max(half.X, 1e-3f), along.Y / std::max(half.Y, 1e-3f)};
  return part.Center() + along * (1 / std::max(stretched.Length(), 1e-6f));
}

}  // namespace

InterfaceSide EdgeSideOf(const PointerStand& stand) {
  // The screen's y runs up: an arrow that comes from above its tip is an edge along the bottom, pushing up.
  const Vector2 along = Along(stand.Degrees);
  constexpr float SLACK = 1e-3f;
  if (std::abs(along.X) + SLACK >= std::abs(along.Y)) return along.X > 0 ? InterfaceSide::Left : InterfaceSide::Right;
  return along.Y > 0 ? InterfaceSide::Bottom : InterfaceSide::Top;
}

std::optional<float> GapBeside(const PointerStandFrom& from) {
  const Vector2 ownAlong = Along(from.OwnDegrees);
  const Vector2 ownOffset = from.OwnTip - Outline(from.Target, ownAlong);
  const float gap = Dot(ownOffset, ownAlong);
  const float slack = SIDE_SLACK * from.Scale;
  if ((ownOffset - ownAlong * gap).Length() > slack || std::abs(gap) > slack) return std::nullopt;
  return gap;
}

float StandReach(const PointerStandFrom& from, float gap) {
  return std::abs(gap) + (InterfaceEdge::CLEARANCE_GAP * FURTHER_STEPS + ROOM_BESIDE) * from.Scale +
         std::max(from.Arrow.Min().Length(), from.Arrow.Max().Length()) * from.Scale;
}

ChosenStand ChooseStand(const PointerStandFrom& from, float gap, const std::vector<Beside>& others,
                        const std::optional<ChosenStand>& kept) {
  const Rect& screen = from.Screen;
  const float clearance = InterfaceEdge::CLEARANCE_GAP * from.Scale;
  const float room = ROOM_BESIDE * from.Scale;
  const Rect& arrow = from.Arrow;
  std::vector<Beside> held;
  for (const auto& [other, isPassing] : others)
    held.push_back({Rect::FromMinMax(other.Min() - Vector2{room, room}, other.Max() + Vector2{room, room}), isPassing});
  // How much of the arrow's rectangle, sampled across it, lies over another or within the clearance of the screen's
  // edge, and how many corners of the others, kept at their room, lie within it: over what stays, and over what
  // passes.
  struct Cover {
    int Lasting = 0;
    int Passing = 0;
    int Total() const { return Lasting + Passing; }
  };
  const auto covered = [&](const PointerStand& stand) {
    const Vector2 along = Along(stand.Degrees);
    const Vector2 across{along.Y, -along.X};
    Cover cover;
    const auto count = [&](const Beside& one, int times) { (one.IsPassing ? cover.Passing : cover.Lasting) += times; };
    constexpr int STEPS = 10;
    for (int j = 0; j <= STEPS; ++j) {
      const float y = arrow.Y + arrow.Height * static_cast<float>(j) / STEPS;
      for (int i = 0; i <= STEPS; ++i) {
        const float x = arrow.X + arrow.Width * static_cast<float>(i) / STEPS;
        const Vector2 point = stand.Tip + (across * x + along * y) * from.Scale;
        const bool inside = point.X >= screen.X + clearance && point.Y >= screen.Y + clearance &&
                            point.X <= screen.Max().X - clearance && point.Y <= screen.Max().Y - clearance;
        cover.Lasting += inside ? 0 : OFF_SCREEN_WEIGHT;
        for (const Beside& one : held)
          if (one.OnScreen.Contains(point)) count(one, 1);
      }
    }
    for (const Beside& one : held) {
      const Rect& box = one.OnScreen;
      for (const Vector2 corner : {box.Min(), box.Max(), Vector2{box.X, box.Max().Y}, Vector2{box.Max().X, box.Y}}) {
        const float x = Dot(corner - stand.Tip, across) / from.Scale;
        const float y = Dot(corner - stand.Tip, along) / from.Scale;
        if (arrow.Contains({x, y})) count(one, 1);
      }
    }
    return cover;
  };
  if (kept) {
    const Cover cover = covered(kept->Place);
    if (cover.Lasting <= kept->Lasting && cover.Passing <= kept->Passing) return *kept;
  }
  // Nearest the content's turn first, then nearest the part, ties going towards the middle of the screen.
  struct Candidate {
    PointerStand Place;
    float Apart = 0;
    int Further = 0;
  };
  const PointerStand own{from.OwnTip, from.OwnDegrees};
  std::vector<Candidate> candidates{{own}};
  for (float degrees = -180 + TURN_STEP; degrees <= 180; degrees += TURN_STEP)
    for (int further = 0; further <= FURTHER_STEPS; ++further) {
      const float apart = TurnApart(degrees, from.OwnDegrees);
      if (apart < 1 && further == 0) continue;
      const Vector2 along = Along(degrees);
      candidates.push_back(
          {{Outline(from.Target, along) + along * (gap + clearance * further), degrees}, apart, further});
    }
  std::sort(candidates.begin() + 1, candidates.end(), [&](const Candidate& one, const Candidate& other) {
    if (one.Apart != other.Apart) return one.Apart < other.Apart;
    if (one.Further != other.Further) return one.Further < other.Further;
    return (one.Place.Tip - screen.Center()).Length() < (other.Place.Tip - screen.Center()).Length();
  });
  std::optional<ChosenStand> best;
  int least = 0;
  for (const Candidate& candidate : candidates) {
    const Cover cover = covered(candidate.Place);
    if (cover.Total() == 0) return {candidate.Place, 0};
    if (!best || cover.Total() < least) {
      best = {candidate.Place, cover.Lasting, cover.Passing};
      least = cover.Total();
    }
  }
  return *best;
}

}  // namespace Tidewell
