#pragma once

#include "game/profile/migration/overriders/value_overrider.h"
#include "game/profile/migration/structure/path_matchers.h"

namespace Tidewell {

// What the migration knows about the paths that end at one place of the structure.
struct ModelNode {
  Ref<IPathMatcher> PathMatcher;
  Ref<IValueOverrider> ValueOverrider;

  STORED_RECORD(PathMatcher, ValueOverrider);
};

// The migration structure, as a pipe walks it.
class IModelNodeProvider : public virtual Object {
public:
  virtual const ModelNode& GetModelNode() const = 0;

  // The first child of that name or of any name; null when there is none.
  virtual Ref<IModelNodeProvider> GetChildNodeProvider(std::string_view nodeKey) const = 0;

  // The node of a path below this one. A path outside the tree keeps its key, and has no overrider.
  ModelNode SelectModelNode(const std::string& path) const;
};

// One key of the models' layout.
class TreeElement final : public IModelNodeProvider {
public:
  TreeElement() = default;
  TreeElement(std::string name, int depth, int id) : _id(id), _name(std::move(name)), _depth(depth) {}

  // Links a list that is in depth-first order, and answers its first element, the hidden root.
  static Ref<TreeElement> ListToTree(const std::vector<Ref<TreeElement>>& list);
  static void ValidateDepthValues(const std::vector<Ref<TreeElement>>& list);

  const ModelNode& GetModelNode() const override { return _modelNode; }
  Ref<IModelNodeProvider> GetChildNodeProvider(std::string_view nodeKey) const override;

  int Id() const { return _id; }
  const std::string& Name() const { return _name; }
  int Depth() const { return _depth; }
  Ref<TreeElement> Parent() const { return _parent.Lock(); }
  const std::vector<Ref<TreeElement>>& Children() const { return _children; }
  bool HasChildren() const { return !_children.empty(); }

private:
  int _id = 0;  // Within its list; the game looks elements up by their names.
  std::string _name;
  int _depth = 0;
  bool _abstractName = false;  // It stands for any key: a location's uid, an item's id.
  ModelNode _modelNode;
  Weak<TreeElement> _parent;
  std::vector<Ref<TreeElement>> _children;

  STORED(TreeElement, Object, _id, _name, _depth, _abstractName, _modelNode);
};

}  // namespace Tidewell
