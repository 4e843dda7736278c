#include "engine/canvas/layout/layout.h"

#include <algorithm>
#include <utility>

#include "base/async/scope_guard.h"
#include "engine/loop/engine.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {
namespace {

struct LayoutState final : EngineModule {
  std::vector<Weak<SceneObject>> Marked;
  const SceneObject* Rebuilding = nullptr;
  const Subscription Stage = Loop::On(Stage::Layout).Subscribe(&Layout::RebuildAllMarked, 100);
};

LayoutState& Layouts() { return Engine::Module<LayoutState>(); }

std::vector<Ref<LayoutController>> ControllersOf(const SceneObject& object) {
  auto controllers = object.GetComponents<LayoutController>();
  std::erase_if(controllers, [](const auto& controller) { return !controller->IsEnabled(); });
  return controllers;
}

Ref<SceneObject> OutermostGroupAround(Ref<SceneObject> object) {
  while (object->Parent() && std::ranges::any_of(ControllersOf(*object->Parent()),
                                                 [](const auto& controller) { return controller->IsGroup(); }))
    object = object->Parent();
  return object;
}

// An object takes its own size before it places its children.
void RunPass(const SceneObject& object, Axis axis) {
  const auto controllers = ControllersOf(object);
  for (const bool groups : {false, true})
    for (const auto& controller : controllers)
      if (controller->IsGroup() == groups) controller->SetLayout(axis);
  for (const auto& child : std::vector(object.Children()))
    if (child->IsActiveSelf() && child->GetRect()) RunPass(*child, axis);
}

// Of the elements that have an opinion, the one with the highest priority wins; among equals, the largest value.
float Strongest(const std::vector<std::pair<int, LayoutSize>>& opinions, float LayoutSize::* field) {
  std::pair<int, float> best{INT32_MIN, 0};
  for (const auto& [priority, size] : opinions)
    if (size.*field >= 0) best = std::max(best, {priority, size.*field});
  return best.second;
}

}  // namespace

void LayoutController::SetDirty() const { Layout::MarkForRebuild(Owner()); }

void LayoutController::SetOwnSize(Axis axis, float size) const {
  GetRect()->SetSize(WithAlong(GetRect()->Size(), axis, size));
}

LayoutSize Layout::SizeOf(const SceneObject& object, Axis axis) {
  std::vector<std::pair<int, LayoutSize>> opinions;
  for (const auto& component : object.Components())
    if (const auto* element = dynamic_cast<const ILayoutElement*>(component.Get()); element && component->IsEnabled())
      opinions.emplace_back(element->LayoutPriority(), element->Measure(axis));
  const float min = Strongest(opinions, &LayoutSize::Min);
  return {min, std::max(min, Strongest(opinions, &LayoutSize::Preferred)), Strongest(opinions, &LayoutSize::Flexible)};
}

void Layout::MarkForRebuild(const Ref<SceneObject>& object) {
  if (!Alive(object) || !object->IsActiveInHierarchy()) return;
  const Ref<SceneObject> root = OutermostGroupAround(object);
  LayoutState& state = Layouts();
  if (ControllersOf(*root).empty() || (state.Rebuilding && root->IsChildOf(*state.Rebuilding))) return;
  if (std::ranges::find(state.Marked, root, &Weak<SceneObject>::Lock) == state.Marked.end())
    state.Marked.emplace_back(root);
}

void Layout::RebuildImmediate(const Ref<SceneObject>& object) {
  if (!Alive(object) || !object->GetRect()) return;
  const ScopeGuard done([outer = std::exchange(Layouts().Rebuilding, object.Get())] { Layouts().Rebuilding = outer; });
  RunPass(*object, Axis::Horizontal);
  RunPass(*object, Axis::Vertical);
}

void Layout::RebuildAllMarked() {
  // One rebuild can mark another; what is still restless after a few rounds waits for the next frame.
  for (int round = 0; round < 4 && !Layouts().Marked.empty(); ++round)
    for (const auto& root : std::exchange(Layouts().Marked, {})) RebuildImmediate(root.Lock());
}

}  // namespace Tidewell
