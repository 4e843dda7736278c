/*
 * Keeps, for each static element, sorted lists of the neighbours behind it and in front of it. Add
 * finds candidates by area, compares those whose rectangles overlap and links each decided pair
 * from both ends; Remove follows the same links back.
 */
#include "game/location/sorting/static_depth_graph.h"

#include <algorithm>

namespace Tidewell {
namespace {

// Most elements have no more neighbours in front or behind than this.
constexpr size_t UsualNeighbours = 8;

void Insert(std::vector<StaticDepthGraph::Id>& ids, StaticDepthGraph::Id id) {
  if (ids.capacity() == 0) ids.reserve(UsualNeighbours);
  const auto place = std::ranges::lower_bound(ids, id);
  if (place == ids.end() || *place != id) ids.insert(place, id);
}

void Erase(std::vector<StaticDepthGraph::Id>& ids, StaticDepthGraph::Id id) {
  const auto place = std::ranges::lower_bound(ids, id);
  if (place != ids.end() && *place == id) ids.erase(place);
}

}  // namespace

void StaticDepthGraph::Add(Id id, const SortingElementData& data) {
  // Asked before the newcomer enters the grid, so the list holds those that were there already.
  _byArea.Near(data.WorldSizeRect, _near);
  _elements[id].Data = data;
  _byArea.Add(id, data.WorldSizeRect);
  for (const Id other : _near) {
    if (other == id || !SortUtility::HasIntersection(data.WorldSizeRect, DataOf(other).WorldSizeRect)) continue;
    const int verdict = SortUtility::Compare(data, DataOf(other));
    // A positive verdict means the newcomer is nearer, so the other one goes behind it. A verdict
    // of 0 leaves the pair unlinked.
    if (verdict != 0) verdict > 0 ? Link(other, id) : Link(id, other);
  }
}

void StaticDepthGraph::Remove(Id id) {
  // The extracted node keeps its lists alive while the neighbours forget the id; an unknown id
  // changes nothing.
  const auto removed = _elements.extract(id);
  if (!removed) return;
  _byArea.Remove(id, removed.mapped().Data.WorldSizeRect);
  for (const Id behind : removed.mapped().StaticDependencies) Erase(_elements.at(behind).InverseStaticDependencies, id);
  for (const Id inFront : removed.mapped().InverseStaticDependencies)
    Erase(_elements.at(inFront).StaticDependencies, id);
}

void StaticDepthGraph::Link(Id behind, Id inFront) {
  Insert(_elements.at(inFront).StaticDependencies, behind);
  Insert(_elements.at(behind).InverseStaticDependencies, inFront);
}

}  // namespace Tidewell
