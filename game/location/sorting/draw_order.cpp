/*
 * Turns nodes and their dependencies into a drawing order. Dependencies that involve dynamic nodes
 * are worked out first and added to those given between static ones; a depth-first walk with its
 * own stack then puts out a node once its dependencies are done.
 */
#include "game/location/sorting/draw_order.h"

namespace Tidewell {
namespace {

void AddDynamicDependencies(std::vector<SortNode>& nodes) {
  for (size_t moving = 0; moving < nodes.size(); ++moving) {
    if (!nodes[moving].IsDynamic) continue;
    for (size_t other = 0; other < nodes.size(); ++other) {
      if (other == moving ||
          !SortUtility::HasIntersection(nodes[moving].Data.WorldSizeRect, nodes[other].Data.WorldSizeRect))
        continue;
      const int verdict = SortUtility::Compare(nodes[moving].Data, nodes[other].Data);
      // At -1 the moving node is drawn first. Two dynamic nodes meet twice, once from either side,
      // so for them the verdict 1 is left to the other meeting.
      if (verdict == -1) nodes[other].Dependencies.push_back(moving);
      if (verdict == 1 && !nodes[other].IsDynamic) nodes[moving].Dependencies.push_back(other);
    }
  }
}

}  // namespace

std::vector<size_t> DrawOrderOf(std::vector<SortNode> nodes) {
  AddDynamicDependencies(nodes);

  struct Visit {
    size_t Node;
    size_t NextDependency = 0;
  };
  std::vector<size_t> order;
  std::vector<Visit> stack;
  std::vector<bool> isVisited(nodes.size());
  const auto enter = [&](size_t node) {
    // Marked on entry, so a circle ends here: if 0 needs 1 and 1 needs 0, the order is 1, 0.
    if (!isVisited[node]) stack.push_back({node});
    isVisited[node] = true;
  };

  for (size_t first = 0; first < nodes.size(); ++first) {
    for (enter(first); !stack.empty();) {
      Visit& visit = stack.back();
      if (const auto& dependencies = nodes[visit.Node].Dependencies; visit.NextDependency < dependencies.size()) {
        // The counter advances before enter runs, as a push may move the stack's storage and leave
        // visit dangling.
        enter(dependencies[visit.NextDependency++]);
      } else {
        order.push_back(visit.Node);
        stack.pop_back();
      }
    }
  }
  return order;
}

}  // namespace Tidewell
