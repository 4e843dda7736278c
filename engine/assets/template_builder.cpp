/*
 * Builds a template's scene objects in three passes over the tree. The first creates every object
 * and component, the second fills in the component fields, and the third validates. Fields come
 * second because a link that starts with "@" may point to any node, even one further down, and
 * that node and its components must exist by then. Other links go to the asset store. The passes
 * depend on children and components keeping the order in which the first one made them.
 */
#include "engine/assets/template_builder.h"

#include <algorithm>

#include "base/async/scope_guard.h"
#include "base/text/format.h"
#include "engine/scene/rect_transform.h"

namespace Tidewell {
namespace {

// Y grows upwards, so the top edge is 1. Min and Max differ on the axes that stretch with the
// parent.
struct AnchorPreset {
  std::string_view Name;
  Vector2 Min;
  Vector2 Max;
};

constexpr AnchorPreset AnchorPresets[] = {
    {"center", {0.5, 0.5}, {0.5, 0.5}}, {"top", {0.5, 1}, {0.5, 1}},     {"bottom", {0.5, 0}, {0.5, 0}},
    {"left", {0, 0.5}, {0, 0.5}},       {"right", {1, 0.5}, {1, 0.5}},   {"top-left", {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}},      {"bottom-left", {0, 0}, {0, 0}}, {"bottom-right", {1, 0}, {1, 0}},
    {"fill", {0, 0}, {1, 1}},           {"fill-top", {0, 1}, {1, 1}},    {"fill-bottom", {0, 0}, {1, 0}},
    {"fill-left", {0, 0}, {0, 1}},      {"fill-right", {1, 0}, {1, 1}},  {"fill-x", {0, 0.5}, {1, 0.5}},
    {"fill-y", {0.5, 0}, {0.5, 1}},
};

AnchorPreset ReadAnchors(const Json& json) {
  if (json.IsArray()) {
    // The Rect only serves to read four numbers: the last two are the Max corner, not an extent.
    // The empty name tells ReadRect that this is no preset.
    const Rect numbers = Rect::FromJson(json);
    return {"", numbers.Min(), numbers.Size()};
  }
  const auto preset = std::ranges::find(AnchorPresets, json.String(), &AnchorPreset::Name);
  if (preset == std::end(AnchorPresets)) throw FormatError("there is no anchor " + json.ToText());
  return *preset;
}

// A stretched axis takes its extent from the margins, any other from the size. A strip along one edge, as fill-top,
// keeps that edge's margin from it too, as the top line of a button kept off its rim.
void ReadRect(const Json& members, RectTransform& rect) {
  const AnchorPreset anchors = ReadAnchors(members.Get<Json>("anchor", "center"));
  rect.SetAnchors(anchors.Min, anchors.Max);
  // A preset puts the pivot in the middle of its anchors: "top-left" gives (0, 1), "fill-top"
  // gives (0.5, 1).
  rect.SetPivot(members.Get("pivot", anchors.Name.empty() ? Vector2{0.5, 0.5} : (anchors.Min + anchors.Max) / 2));

  const Json margin = members.Get<Json>("margin", 0);
  const auto [left, top, right, bottom] =
      Rect::FromJson(margin.IsArray() ? margin : Json::Array({margin, margin, margin, margin}));
  const Vector2 stretch{anchors.Min.X != anchors.Max.X ? 1.0f : 0, anchors.Min.Y != anchors.Max.Y ? 1.0f : 0};
  const Vector2 margins = Vector2{left + right, top + bottom} * stretch;
  // With "fill-top", a size of 100 by 40 and a margin of 10, stretch is (1, 0) and margins is (20,
  // 0), so the delta is (-20, 40): 20 narrower than the parent and 40 high.
  rect.SetSizeDelta(members.Get("size", Vector2{100, 100}) * (Vector2{1, 1} - stretch) - margins);
  const auto fromEdge = [](float anchor, float low, float high) { return anchor == 0 ? low : anchor == 1 ? -high : 0; };
  // Only a rectangle stretched on exactly one axis gets this offset. In the example above the
  // anchor's Y is 1, so it moves down by 10; with "fill-x" the anchor is 0.5 and nothing is added.
  const Vector2 edge = stretch.X == stretch.Y ? Vector2{}
                       : stretch.X != 0       ? Vector2{0, fromEdge(anchors.Min.Y, bottom, top)}
                                              : Vector2{fromEdge(anchors.Min.X, left, right), 0};
  // Uneven margins shift the pivot: with "fill", 10 on the left and 30 on the right, X is 10 - 40
  // * 0.5 = -10.
  rect.SetAnchoredPosition(members.Get<Vector3>("position").XY() + Vector2{left, bottom} * stretch -
                           margins * rect.Pivot() + edge);
}

// One number scales X and Y alike and leaves Z at 1, as a list of two does.
Vector3 ReadScale(const Json& json) {
  if (json.IsNumber()) return {json.As<float>(), json.As<float>(), 1};
  return json.Size() == 2 ? Vector3(json.As<Vector2>(), 1) : json.As<Vector3>();
}

bool IsRect(const Json& members) {
  return members.Contains("size") || members.Contains("anchor") || members.Contains("pivot") ||
         members.Contains("margin");
}

std::string StepName(const TemplateNode& node) { return node.Name.empty() ? "(unnamed)" : node.Name; }

}  // namespace

Ref<SceneObject> TemplateBuilder::Build(const TemplateNode& root, std::string file, StoredLinks& assets) {
  const auto object = New<SceneObject>();
  object->_isTemplateRoot = true;
  object->Link(nullptr);
  // Whatever throws in the three passes, the half-built tree is destroyed; only a validated one
  // gets past Dismiss.
  ScopeGuard discard([&] { object->DestroyImmediate(); });

  TemplateBuilder builder(std::move(file), assets);
  builder._reader.At(StepName(root), [&] {
    builder.CreateTree(root, *object);
    builder.ReadFields(root, *object);
    builder.Validate(*object);
  });
  discard.Dismiss();
  return object;
}

Ref<Object> TemplateBuilder::PartThatFits(const Ref<SceneObject>& object, Fits fits) {
  if (fits(*object)) return object;
  for (const auto& component : object->Components())
    if (fits(*component)) return component;
  return nullptr;
}

void TemplateBuilder::CreateTree(const TemplateNode& node, SceneObject& object) {
  object._name = node.Name;
  // Runs before the node's own components are attached, so a RectTransform comes ahead of them in
  // the list.
  ReadMembers(node.Members, object);
  for (const Json& json : node.Components) object.Attach(Cast<Component>(_reader.Create(json)));
  for (const TemplateNode& childNode : node.Children) {
    const auto child = New<SceneObject>();
    // Linked before its members are read, since the layer and the need for a RectTransform are
    // taken from the parent.
    child->Link(&object);
    _reader.At(StepName(childNode), [&] { CreateTree(childNode, *child); });
  }
}

void TemplateBuilder::ReadMembers(const Json& members, SceneObject& object) {
  const SceneObject* const parent = object._parent;
  object._isActiveSelf = members.Get("active", true);
  object._layer = members.Get("layer", parent ? parent->_layer : 0);
  object._localPosition = members.Get<Vector3>("position");
  object._localScale = ReadScale(members.Get<Json>("scale", 1));
  const Json rotation = members.Get<Json>("rotation", 0);
  object._localEulerAngles = rotation.IsNumber() ? Vector3(0, 0, rotation.As<float>()) : rotation.As<Vector3>();

  // Below a rectangle every node is one too; without members of its own it is centred, 100 by 100.
  if (!IsRect(members) && !(parent && parent->_rect)) return;
  object.Attach(New<RectTransform>());
  ReadRect(members, *object._rect);
}

void TemplateBuilder::ReadFields(const TemplateNode& node, SceneObject& object) {
  // Links are looked up from here. The children overwrite it, so this object's components are read
  // before them.
  _current = &object;
  // Skips what ReadMembers attached: with three components of which the node lists two, reading
  // starts at index 1.
  for (size_t index = object._components.size() - node.Components.size(); const Json& json : node.Components) {
    Component& component = *object._components[index++];
    _reader.At(component.TypeName(), [&] { _reader.ReadFields(json, component); });
  }
  object.CountHanging();
  for (size_t index = 0; const TemplateNode& child : node.Children)
    _reader.At(StepName(child), [&] { ReadFields(child, *object._children[index++]); });
}

void TemplateBuilder::Validate(SceneObject& object) {
  // Children are validated before their parent. Both loops run over copies, so an OnValidate that
  // changes these lists does not upset them.
  for (const auto& child : std::vector(object._children)) _reader.At(child->_name, [&] { Validate(*child); });
  for (const auto& component : std::vector(object._components))
    _reader.At(component->TypeName(), [&] { component->OnValidate(); });
}

// The search climbs from the current object and the nearest match wins: at each step first the
// nodes below, then the step itself by name. "@" alone is the current object. If no part fits, the
// object found is returned.
Ref<Object> TemplateBuilder::Resolve(const std::string& reference, Fits fits) {
  if (!reference.starts_with('@')) return _assets.Resolve(reference, fits);
  const std::string path = reference.substr(1);
  for (Ref<SceneObject> scope = _current; scope; scope = scope->Parent()) {
    Ref<SceneObject> found = path.empty() ? scope : scope->Find(path);
    if (!found && scope->Name() == path) found = scope;
    if (!found) continue;
    const Ref<Object> part = PartThatFits(found, fits);
    return part ? part : Ref<Object>(found);
  }
  throw Error(Format("there is no node \"{}\"", path));
}

}  // namespace Tidewell
