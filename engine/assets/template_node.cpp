/*
 * Merges a template's JSON over a copy of its base and gives one complete tree of nodes. FromText
 * fetches the base, and an editor then lays components, children, slot, exposed names and members
 * over it, in that order. A child that names an existing node is edited in place by an editor of
 * its own; any other goes through FromText again and may bring its own base. Whatever the JSON
 * names but the tree does not have is a FormatError, so a misspelt override does not pass
 * unnoticed.
 */
#include "engine/assets/template_node.h"

#include <algorithm>
#include <array>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"

namespace Tidewell {
namespace {

bool IsNodeMember(std::string_view key) {
  static constexpr std::array members{"active", "layer",  "position", "rotation", "scale",
                                      "size",   "anchor", "pivot",    "margin"};
  return std::ranges::find(members, key) != members.end();
}

// These keys steer the merge and are never set as members; "index" and "remove" are read by the
// editor of the parent.
bool IsStructure(std::string_view key) {
  static constexpr std::array members{"name", "base", "components", "children", "slot", "expose", "index", "remove"};
  return std::ranges::find(members, key) != members.end();
}

// Lays what a template says of a node over what its base has.
class NodeEditor {
public:
  NodeEditor(TemplateNode& node, const TemplateNode::BaseLoader& loadBase) : _node(node), _loadBase(loadBase) {}

  // The lists are read where they lie: a template's children hold the whole rest of it.
  void Apply(const Json& json) {
    if (const Json* components = ListIn(json, "components"))
      for (const Json& component : components->Items()) ApplyComponent(component);
    if (const Json* children = ListIn(json, "children")) ApplyChildren(children->Items());
    // Read after the children, so they go into the slot of the base, while a new slot serves the
    // templates that build on this one. Members come last of all, so they can reach components,
    // children and exposed names from the same JSON.
    _node.Slot = json.Get("slot", _node.Slot);
    if (json.Contains("expose"))
      for (const auto& [key, targets] : json["expose"].Members()) _node.Exposed.Set(key, targets);
    for (const auto& [key, value] : json.Members())
      if (!IsStructure(key)) SetMember(_node, key, value);
  }

private:
  // The member, unless it is missing or null; anything but a list is a FormatError.
  static const Json* ListIn(const Json& json, std::string_view key) {
    const Json* const list = json.Find(key);
    if (!list || list->IsNull()) return nullptr;
    // Called only for the error it throws when the value is no list.
    list->Items();
    return list;
  }

  static TemplateNode& Require(TemplateNode& from, std::string_view path) {
    if (TemplateNode* const found = from.Find(path)) return *found;
    throw FormatError(Format("{} has no node \"{}\"", from.Name, path));
  }

  static auto FindComponent(TemplateNode& node, const Json& type) {
    return std::ranges::find_if(node.Components, [&](const Json& component) { return component["$type"] == type; });
  }

  // A key can be a node member and exposed at once, and then it does both. A key that is neither
  // is an error.
  static void SetMember(TemplateNode& node, const std::string& key, const Json& value) {
    const Json& targets = node.Exposed[key];
    if (IsNodeMember(key)) node.Members.Set(key, value);
    if (targets.IsNull() && !IsNodeMember(key)) throw FormatError(Format("{} has no member \"{}\"", node.Name, key));
    if (targets.IsString()) SetExposed(node, targets.String(), value);
    if (targets.IsArray())
      for (const Json& target : targets.Items()) SetExposed(node, target.String(), value);
  }

  // The target is "Node.Component.field", or "Node.member".
  static void SetExposed(TemplateNode& owner, const std::string& target, const Json& value) {
    // "Label.Text.color" sets the field color of the component Text on the node Label.
    // "Panel.tint" goes back through SetMember, so Panel may pass tint on to a target of its own.
    const auto steps = Split(target, ".");
    if (steps.size() < 2 || steps.size() > 3) throw FormatError(Format("\"{}\" is no field to expose", target));
    TemplateNode& node = Require(owner, steps[0]);
    if (steps.size() == 2) return SetMember(node, steps[1], value);

    const auto component = FindComponent(node, steps[1]);
    if (component == node.Components.end()) throw FormatError(Format("{} has no {}", node.Name, steps[1]));
    component->Set(steps[2], value);
  }

  // Works on a copy, as the markers must not end up among the fields. "$add" skips the search,
  // which allows a second component of one type.
  void ApplyComponent(Json component) {
    const bool isAdded = component.Remove("$add");
    const bool isRemoved = component.Remove("$remove");
    const Json type = component.Get("$replaces", component["$type"]);
    const bool replaces = component.Remove("$replaces");
    const auto existing = isAdded ? _node.Components.end() : FindComponent(_node, type);
    if (existing == _node.Components.end()) {
      if (isRemoved || replaces) throw FormatError(Format("{} has no {}", _node.Name, type.ToText()));
      _node.Components.push_back(std::move(component));
    } else if (isRemoved) {
      _node.Components.erase(existing);
    } else {
      // Fields are merged, not swapped, also for "$replaces": {"$type": "B", "$replaces": "A",
      // "x": 1} over {"$type": "A", "y": 2} leaves type B with both x and y.
      for (const auto& [field, value] : component.Members()) existing->Set(field, value);
    }
  }

  // Overrides come first, so that a new child is never taken for one of the base's.
  void ApplyChildren(const std::vector<Json>& children) {
    std::vector<const Json*> added;
    for (const Json& child : children) {
      const auto path = child.Get<std::string>("name");
      // Looked up anew for each child, since a removal moves the nodes behind it. A child with a
      // "base" always counts as new, even if its name is taken.
      TemplateNode* const existing = path.empty() || child.Contains("base") ? nullptr : _node.Find(path);
      // A removal or a path with a slash can only mean a node that exists, so Require throws if
      // there is none.
      if (!existing && (child.Contains("remove") || path.contains('/'))) Require(_node, path);
      if (!existing)
        added.push_back(&child);
      else if (child.Get("remove", false))
        Remove(_node, existing);
      else
        NodeEditor(*existing, _loadBase).Apply(child);
    }
    for (const Json* child : added) {
      // An empty slot finds the node itself. The lookup is repeated for each child because an
      // insertion may move nodes.
      auto& siblings = Require(_node, _node.Slot).Children;
      // An index past the end is clamped: 5 in a list of two appends. So does a missing index,
      // which keeps new children in their written order.
      const size_t index = std::min(child->Get("index", siblings.size()), siblings.size());
      siblings.insert(siblings.begin() + static_cast<ptrdiff_t>(index), TemplateNode::FromText(*child, _loadBase));
    }
  }

  static bool Remove(TemplateNode& from, const TemplateNode* node) {
    // Compares addresses, not names, because names can repeat. After the erase the pointer is no
    // longer valid, and any_of stops at the first success.
    const auto found = std::ranges::find(from.Children, node, [](const TemplateNode& child) { return &child; });
    if (found == from.Children.end())
      return std::ranges::any_of(from.Children, [&](TemplateNode& child) { return Remove(child, node); });
    from.Children.erase(found);
    return true;
  }

  TemplateNode& _node;
  const TemplateNode::BaseLoader& _loadBase;
};

}  // namespace

TemplateNode TemplateNode::FromText(const Json& json, const BaseLoader& loadBase) {
  // The node is a value of its own, so the edits below leave the base as it was for other
  // templates.
  TemplateNode node = json.Contains("base") ? loadBase(json["base"].String()) : TemplateNode();
  node.Name = json.Get("name", node.Name);
  NodeEditor(node, loadBase).Apply(json);
  return node;
}

// Searches level by level, so a near node wins over a deeper one with the same name. Each step of
// a path may skip levels: "Panel/Icon" takes the first Panel and then the first Icon anywhere
// below it, without trying another Panel. The pointer holds until the list the node lies in
// changes.
TemplateNode* TemplateNode::Find(std::string_view path) {
  if (path.empty()) return this;
  const size_t slash = path.find('/');
  std::vector<TemplateNode*> queue{this};
  // Goes by index because the queue grows, and may move, during the loop.
  for (size_t next = 0; next < queue.size(); ++next) {
    for (TemplateNode& child : queue[next]->Children) {
      if (child.Name == path.substr(0, slash))
        return slash == std::string_view::npos ? &child : child.Find(path.substr(slash + 1));
      queue.push_back(&child);
    }
  }
  return nullptr;
}

}  // namespace Tidewell
