#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/math/rect.h"
#include "base/math/vector.h"
#include "base/object/object.h"

namespace Tidewell {

class SceneObject;

// What a target names, and whether a player could see and touch it.
struct Sighting {
  Vector2 Point;  // In screen pixels.
  bool IsVisible = false;
  std::string Obstacle;  // Why it cannot be touched; empty when it can.
};

// A target is a point from the upper left as in a screenshot (`640,360`), an object's name or path (`Popup/Ok`), a
// part of a shown text in quotes (`"Play"`), `ground` (open ground, where nothing takes a touch), or a kind of the
// game's own (`item:field`). Among several matches the touchable ones come first, and `#2` picks the second.
Sighting LookFor(std::string target);
// What a player sees of this very object.
Sighting LookFor(const SceneObject& object);

// A target that lies in a scrolling list beyond the list's edge: where a drag from the middle of the list would go to
// bring it nearer, a few rows at a time. None unless every match lies beyond the edge of a list.
struct ListDrag {
  Vector2 From;
  Vector2 To;
};
std::optional<ListDrag> DragTowardsInList(std::string target);
// Where on the screen the scrolling list shows that holds the first match of the target, or that is the target.
std::optional<Rect> ListAreaOf(std::string target);

// Adds a kind of target; it answers the objects that the rest of the target names.
using TargetFinder = std::vector<Ref<SceneObject>> (*)(const std::string& name);
bool RegisterTargetKind(std::string prefix, TargetFinder finder);
// A kind of the game's own that stands for a point on the screen, such as a cell of the map (`cell:20,23`). A point of
// the map is pressed only where no control covers it; one of the screen, as a remembered spot, wherever it lies, as
// `640,360` is.
using PointFinder = std::optional<Vector2> (*)(const std::string& name);
enum class PointOf { Map, Screen };
bool RegisterPointKind(std::string prefix, PointFinder finder, PointOf of = PointOf::Map);

// Everything in the interface that takes a tap, where nothing covers it.
std::vector<Vector2> TouchableControls();

// A line for every control and text that shows.
std::string DescribeScreen();

// A line for every text that shows at less than `share` of its own font size to fit its box, or overflows it.
std::string SqueezedTexts(float share);

}  // namespace Tidewell
