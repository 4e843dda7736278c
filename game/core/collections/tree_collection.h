#pragma once

#include <memory>
#include <vector>

namespace Tidewell {

template <class T>
class TreeNode;

// An ordered tree that only grows; a node stays where it is. It is walked depth first, parents before children.
template <class T>
class TreeCollection {
public:
  using Node = std::shared_ptr<TreeNode<T>>;

  Node Add(T value) { return _roots.emplace_back(std::make_shared<TreeNode<T>>(std::move(value))); }
  void Clear() { _roots.clear(); }
  const std::vector<Node>& RootNodes() const { return _roots; }

  std::vector<Node> Nodes() const {
    std::vector<Node> nodes;
    for (const Node& root : _roots) {
      nodes.push_back(root);
      for (const Node& below : root->Nodes()) nodes.push_back(below);
    }
    return nodes;
  }

private:
  std::vector<Node> _roots;
};

// A value and the tree below it.
template <class T>
class TreeNode {
public:
  explicit TreeNode(T value) : _value(std::move(value)) {}

  const T& Value() const { return _value; }
  std::shared_ptr<TreeNode> Add(T value) { return _children.Add(std::move(value)); }

  // Without this node.
  std::vector<std::shared_ptr<TreeNode>> Nodes() const { return _children.Nodes(); }

  // With this node's own.
  std::vector<T> GetValues() const {
    std::vector<T> values{_value};
    for (const auto& node : Nodes()) values.push_back(node->Value());
    return values;
  }

private:
  T _value;
  TreeCollection<T> _children;
};

}  // namespace Tidewell
