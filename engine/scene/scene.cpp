/*
 * Runs Start hooks in each frame and pending destructions at its end, and loads and searches the
 * scene. Components wait in one list until their Start; doomed objects and components wait in two
 * others. While doomed objects go, they still stand in their former parents' lists, which are then
 * cleaned in one sweep before those parents are told.
 */
#include "engine/scene/scene.h"

#include <utility>

#include "base/async/scope_guard.h"
#include "engine/loop/loop_state.h"
#include "engine/scene/scene_state.h"

namespace Tidewell {

SceneState::SceneState() {
  _subscriptions += Loop::On(Stage::Frame).Subscribe([this] { RunStartHooks(); }, LoopState::StartHooksPriority);
  _subscriptions += Loop::On(Stage::EndOfFrame).Subscribe([this] { DestroyDoomed(); }, LoopState::DestructionPriority);
}

void SceneState::Stop() {
  // The list is read anew on each turn, so a root that a destroy hook adds goes as well.
  // DestroyDoomed then takes what the hooks have queued.
  for (auto* objects : {&Roots, &Templates})
    while (!objects->empty()) objects->back()->DestroyImmediate();
  DestroyDoomed();
}

void SceneState::Unload() {
  // Walks a copy, because DestroyImmediate takes roots out of the list.
  for (const auto& root : std::vector(Roots))
    if (!root->_isKeptOnSceneLoad) root->DestroyImmediate();
}

// The list's room is kept from frame to frame: every copy of a template adds to it.
void SceneState::RunStartHooks() {
  if (Starting.empty()) return;
  std::vector<Weak<Component>> starting;
  // A Start hook may add components; they land in the emptied list and start in the next turn of
  // this loop, within the same frame. Weak links skip those that died while waiting.
  while (!Starting.empty()) {
    starting.swap(Starting);
    for (const auto& weak : starting)
      if (const auto component = weak.Lock()) component->Start();
    starting.clear();
  }
  Starting.swap(starting);
}

void SceneState::DestroyDoomed() {
  // Destroy hooks may doom more, so this repeats until both lists stay empty.
  while (!DoomedObjects.empty() || !DoomedComponents.empty()) {
    for (const auto& component : std::exchange(DoomedComponents, {})) component->Finish();
    std::vector<Ref<SceneObject>> leftParents;
    {
      // The guard restores the flag and cleans the lists even if a destruction throws. Keeping the
      // outer value lets a nested call leave the flag set for the one around it.
      const ScopeGuard cleaned([this, &leftParents, outer = std::exchange(IsDestroyingDoomed, true)] {
        IsDestroyingDoomed = outer;
        leftParents = DropLeavers();
      });
      for (const auto& object : std::exchange(DoomedObjects, {})) object->DestroyImmediate();
    }
    for (const auto& parent : leftParents) parent->Notify(&Component::OnChildrenChanged);
  }
}

// One pass over each list, where taking the objects out one by one would go over it once for each of them.
std::vector<Ref<SceneObject>> SceneState::DropLeavers() {
  const auto hasGone = [](const SceneObject* parent) {
    // A destroyed root has no parent, just as a live one, so the parent alone would not tell them
    // apart.
    return [parent](const Ref<SceneObject>& object) { return object->_isDestroyed || object->_parent != parent; };
  };
  if (std::exchange(IsTopLevelLeft, false)) {
    std::erase_if(Roots, hasGone(nullptr));
    std::erase_if(Templates, hasGone(nullptr));
  }
  auto parents = std::exchange(LeftParents, {});
  for (const auto& parent : parents) {
    parent->_hasLeavers = false;
    ++parent->_childrenRearranged;
    std::erase_if(parent->_children, hasGone(parent.Get()));
  }
  return parents;
}

const std::vector<Ref<SceneObject>>& Scene::Roots() { return SceneState::Current().Roots; }

Ref<SceneObject> Scene::Load(const Ref<SceneObject>& sceneTemplate) {
  SceneState::Current().Unload();
  return sceneTemplate ? sceneTemplate->Instantiate() : nullptr;
}

Ref<SceneObject> Scene::Find(std::string_view path) {
  const size_t slash = path.find('/');
  for (const auto& root : Roots()) {
    if (root->Name() != path.substr(0, slash)) continue;
    // Several roots may share the first name, so one without the rest of the path does not end the
    // search.
    if (const auto found = slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1))) return found;
  }
  for (const auto& root : Roots())
    if (const auto found = root->Find(path)) return found;
  return nullptr;
}

}  // namespace Tidewell
