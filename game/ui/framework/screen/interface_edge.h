#pragma once

#include <span>

#include "base/math/affine.h"
#include "base/math/rect.h"
#include "base/object/enum.h"
#include "engine/scene/component.h"

namespace Tidewell {

// The side of the screen along which a part of the interface stands: what keeps clear of it moves away from that side.
enum class InterfaceSide { Top, Bottom, Left, Right };
ENUM_NAMES(InterfaceSide, Top, Bottom, Left, Right);

// Whether what shows only for a moment, as a notice, is kept clear of too.
enum class PassingEdges { Counted, Ignored };

// Marks a button or counter of a screen that stands over the map. Bubbles that follow the map slide off it, and the
// camera brings what it focuses on clear of it, so that nothing the player should see or tap lies under it.
class InterfaceEdge final : public Component {
public:
  // How far, in units of the interface's layout, what keeps clear of the edges stays from them.
  static constexpr float CLEARANCE_GAP = 8;

  InterfaceSide Side() const { return _side; }
  // Set as it comes to stand elsewhere, before it is moved there: its next measure takes the side along.
  void SetSide(InterfaceSide side) { _side = side; }
  bool IsPassing() const { return _passing; }
  bool Stands() const { return _stands; }

  // How far a rectangle on the screen, in pixels, must move to lie clear of every shown edge by `gap` pixels. It moves
  // down below those at the top and up above those at the bottom that it stands over or under, and then sideways from
  // those at the left and the right that stand beside it.
  static Vector2 ClearanceShift(const Rect& onScreen, Vector2 gap, PassingEdges passing = PassingEdges::Counted);

  // The shortest shift of rectangles on the screen, in pixels, moved together, that puts them wholly within `bounds`
  // and `gap` pixels clear of every shown edge but those that show only for a moment. Each edge counts only where it
  // stands: a column of buttons down the left pushes away only what lies beside it, not what stands below it. Where
  // no shift clears them all, the one that leaves least of them outside `bounds`, and then least under the edges.
  static Vector2 ShiftClearOfEdges(std::span<const Rect> onScreen, const Rect& bounds, float gap);

  // How many square pixels of the shown edges a rectangle on the screen covers; where edges overlap, more than once.
  static float CoveredArea(const Rect& onScreen, PassingEdges passing = PassingEdges::Counted);

  // The part of the screen, in pixels, that the shown edges leave free: each side loses as much as the edges along it
  // reach into the screen. It is empty when they meet. What shows only for a moment, as a notice, takes no part.
  static Rect FreeArea(const Rect& screen);

  // Pixels of the screen to one unit of the interface's layout.
  static float LayoutScale();

  // Whether edges came or went, or a passing one moved, since the last question, as a notice that slides out: what
  // keeps clear of them is placed again.
  static bool HaveMoved();
  // Counts those times, whoever asks: what is placed once as it opens, as a tooltip, and again only when they change,
  // keeps the count it was placed at.
  static uint64_t Moves();
  // Counts the times the edges that stay, not the passing ones, have come or gone, and those that stand, as a hint
  // arrow, have come, gone or moved: what holds its place for the player is placed anew when it changes. A button that
  // jumps or a counter that swells and comes back is not counted.
  static uint64_t LastingChanges();

  // In pixels, with whatever of it is shown beyond its own rectangle, as a counter's timer below it, but for a part
  // that marks an edge of its own, which counts as that edge.
  Rect OnScreen() const;
  // The same with the root canvas's WorldToScreenTransform given, for many edges on one canvas.
  Rect OnScreen(const Affine& toScreen) const;

private:
  void OnEnable() override;
  void OnDisable() override;

  InterfaceSide _side = InterfaceSide::Left;
  // It shows only for a moment: what follows the map slides off it, but the camera does not frame the map around it.
  bool _passing = false;
  // A passing one that stands still while it shows, as a hint arrow at its stand: what holds its place for the player
  // keeps clear of it too.
  bool _stands = false;

  STORED(InterfaceEdge, Component, _side, _passing, _stands);
};

}  // namespace Tidewell
