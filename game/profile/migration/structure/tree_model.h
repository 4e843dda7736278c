#pragma once

#include <concepts>
#include <vector>

#include "base/events/event.h"
#include "game/profile/migration/structure/tree_element.h"

namespace Tidewell {

// The migration structure as a tool that edits it sees it: the same depth-first list, linked, and asked by id. The
// running game walks the tree by names and has no use for it.
template <std::derived_from<TreeElement> T>
class TreeModel {
public:
  explicit TreeModel(std::vector<Ref<T>> data) { SetData(std::move(data)); }

  void SetData(std::vector<Ref<T>> data) {
    _data = std::move(data);
    if (!_data.empty()) Root = TreeElement::ListToTree({_data.begin(), _data.end()});
  }

  const std::vector<Ref<T>>& Data() const { return _data; }

  Ref<T> Find(int id) const {
    for (const Ref<T>& element : _data)
      if (element->Id() == id) return element;
    return nullptr;
  }

  // Nearest first, up to the hidden root; none for an id not in the list.
  std::vector<int> GetAncestors(int id) const {
    std::vector<int> ancestors;
    const Ref<T> found = Find(id);
    for (Ref<TreeElement> parent = found ? found->Parent() : nullptr; parent; parent = parent->Parent())
      ancestors.push_back(parent->Id());
    return ancestors;
  }

  std::vector<int> GetDescendantsThatHaveChildren(int id) const {
    const Ref<T> found = Find(id);
    return found ? GetParentsBelowStackBased(found) : std::vector<int>();
  }

  // The element and those below it that have children, each child's subtree after its later siblings'.
  static std::vector<int> GetParentsBelowStackBased(const Ref<TreeElement>& element) {
    std::vector<int> parents;
    std::vector<Ref<TreeElement>> stack{element};
    while (!stack.empty()) {
      const Ref<TreeElement> current = stack.back();
      stack.pop_back();
      if (!current->HasChildren()) continue;
      parents.push_back(current->Id());
      stack.insert(stack.end(), current->Children().begin(), current->Children().end());
    }
    return parents;
  }

  Ref<TreeElement> Root;
  Event<> ModelChangedEvent;

private:
  std::vector<Ref<T>> _data;
};

}  // namespace Tidewell
