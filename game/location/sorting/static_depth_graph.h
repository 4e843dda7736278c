#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "game/location/sorting/rect_grid.h"
#include "game/location/sorting/sort_utility.h"

namespace Tidewell {

// Who stands behind whom among the things that do not move. A newcomer is compared only with its neighbours.
class StaticDepthGraph {
public:
  using Id = uint64_t;

  void Add(Id id, const SortingElementData& data);
  void Remove(Id id);

  const SortingElementData& DataOf(Id id) const { return _elements.at(id).Data; }

  // What is drawn before the element, oldest first.
  std::span<const Id> DependenciesOf(Id id) const { return _elements.at(id).StaticDependencies; }

private:
  // Each in ascending order, each id once: an element has a few neighbours, so a list beats a tree.
  struct Element {
    SortingElementData Data;
    std::vector<Id> StaticDependencies;
    std::vector<Id> InverseStaticDependencies;
  };

  void Link(Id behind, Id inFront);

  std::unordered_map<Id, Element> _elements;
  RectGrid _byArea{2};
  std::vector<Id> _near;  // Room for a newcomer's neighbours, kept between newcomers.
};

}  // namespace Tidewell
