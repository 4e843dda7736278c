#include "game/location/sorting/static_depth_graph.h"

namespace Tidewell {
namespace {

std::vector<Vector2Int> AreasTouchedBy(const Rect& rect) {
  constexpr float areaSize = 2;
  std::vector<Vector2Int> areas;
  for (int x = FloorToInt(rect.X / areaSize); x <= FloorToInt(rect.Max().X / areaSize); ++x)
    for (int y = FloorToInt(rect.Y / areaSize); y <= FloorToInt(rect.Max().Y / areaSize); ++y) areas.push_back({x, y});
  return areas;
}

}  // namespace

void StaticDepthGraph::Add(Id id, const SortingElementData& data) {
  _elements[id].Data = data;
  std::set<Id> neighbours;
  for (const Vector2Int area : AreasTouchedBy(data.WorldSizeRect)) {
    std::vector<Id>& residents = _byArea[area];
    for (const Id other : residents)
      if (SortUtility::HasIntersection(data.WorldSizeRect, DataOf(other).WorldSizeRect)) neighbours.insert(other);
    residents.push_back(id);
  }
  for (const Id other : neighbours) {
    const int verdict = SortUtility::Compare(data, DataOf(other));
    if (verdict != 0) verdict > 0 ? Link(other, id) : Link(id, other);
  }
}

void StaticDepthGraph::Remove(Id id) {
  const auto removed = _elements.extract(id);
  if (!removed) return;
  for (const Vector2Int area : AreasTouchedBy(removed.mapped().Data.WorldSizeRect)) std::erase(_byArea[area], id);
  for (const Id behind : removed.mapped().StaticDependencies) _elements.at(behind).InverseStaticDependencies.erase(id);
  for (const Id inFront : removed.mapped().InverseStaticDependencies)
    _elements.at(inFront).StaticDependencies.erase(id);
}

void StaticDepthGraph::Link(Id behind, Id inFront) {
  _elements.at(inFront).StaticDependencies.insert(behind);
  _elements.at(behind).InverseStaticDependencies.insert(inFront);
}

}  // namespace Tidewell
