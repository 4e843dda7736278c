#include "game/location/sorting/static_depth_graph.h"

namespace Tidewell {

void StaticDepthGraph::Add(Id id, const SortingElementData& data) {
  const std::vector<Id> near = _byArea.Near(data.WorldSizeRect);
  _elements[id].Data = data;
  _byArea.Add(id, data.WorldSizeRect);
  for (const Id other : near) {
    if (other == id || !SortUtility::HasIntersection(data.WorldSizeRect, DataOf(other).WorldSizeRect)) continue;
    const int verdict = SortUtility::Compare(data, DataOf(other));
    if (verdict != 0) verdict > 0 ? Link(other, id) : Link(id, other);
  }
}

void StaticDepthGraph::Remove(Id id) {
  const auto removed = _elements.extract(id);
  if (!removed) return;
  _byArea.Remove(id, removed.mapped().Data.WorldSizeRect);
  for (const Id behind : removed.mapped().StaticDependencies) _elements.at(behind).InverseStaticDependencies.erase(id);
  for (const Id inFront : removed.mapped().InverseStaticDependencies)
    _elements.at(inFront).StaticDependencies.erase(id);
}

void StaticDepthGraph::Link(Id behind, Id inFront) {
  _elements.at(inFront).StaticDependencies.insert(behind);
  _elements.at(behind).InverseStaticDependencies.insert(inFront);
}

}  // namespace Tidewell
