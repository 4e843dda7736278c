/*
 * Links a flat depth-first list into a tree and walks that tree along dotted paths. The stored
 * fields carry each element's depth but no links, so ListToTree has to run before a walk can find
 * any child.
 */
#include "game/profile/migration/structure/tree_element.h"

#include "base/text/format.h"
#include "game/profile/pipes/pipe_utility.h"

namespace Tidewell {

ModelNode IModelNodeProvider::SelectModelNode(const std::string& path) const {
  const IModelNodeProvider* provider = this;
  for (const std::string& key : PipeUtility::Split(path)) {
    provider = provider->GetChildNodeProvider(key).Get();
    // The walk ends at the first key with no matching child, and later keys aren't looked at.
    if (!provider) return {New<InheritancePathMatcher>(), nullptr};
  }
  return provider->GetModelNode();
}

Ref<IModelNodeProvider> TreeElement::GetChildNodeProvider(std::string_view nodeKey) const {
  for (const auto& child : _children)
    if (child->_abstractName || child->_name == nodeKey) return child;
  return nullptr;
}

Ref<TreeElement> TreeElement::ListToTree(const std::vector<Ref<TreeElement>>& list) {
  // Must come first: a skipped depth would pad the ancestors below with null, and the parent would
  // then be dereferenced.
  ValidateDepthValues(list);
  std::vector<Ref<TreeElement>> ancestors;
  for (const auto& element : list) {
    // Dropping old links lets the same elements be linked again without doubled children.
    element->_children.clear();
    // Cuts the chain to the element's ancestors, its parent last. For depths -1, 0, 1, 0 the sizes
    // are 0, 1, 2, 1, so the last element hangs from the root again.
    ancestors.resize(element->_depth + 1);
    element->_parent = ancestors.empty() ? nullptr : ancestors.back();
    if (!ancestors.empty()) ancestors.back()->_children.push_back(element);
    ancestors.push_back(element);
  }
  return list.front();
}

void TreeElement::ValidateDepthValues(const std::vector<Ref<TreeElement>>& list) {
  if (list.empty()) throw FormatError("list should have items, count is 0, check before calling ValidateDepthValues");
  if (list[0]->_depth != -1)
    throw FormatError(
        Format("list item at index 0 should have a depth of -1 (since this should be the hidden root of the tree). "
               "Depth is: {}",
               list[0]->_depth));

  for (size_t index = 1; index < list.size(); ++index) {
    const int before = list[index - 1]->_depth;
    const int depth = list[index]->_depth;
    // Only a rise is limited to one; a fall may be of any size, as it closes several levels at
    // once.
    if (depth > before + 1)
      throw FormatError(
          Format("Invalid depth info in input list. Depth cannot increase more than 1 per row. Index {0} has depth {1} "
                 "while index {2} has depth {3}",
                 index - 1, before, index, depth));
  }
  for (size_t index = 1; index < list.size(); ++index)
    if (list[index]->_depth < 0)
      throw FormatError(
          Format("Invalid depth value for item at index {}. Only the first item (the root) should have depth below 0.",
                 index));
  if (list.size() > 1 && list[1]->_depth != 0)
    throw FormatError("Input list item at index 1 is assumed to have a depth of 0");
}

REGISTER_STORED(TreeElement);

}  // namespace Tidewell
