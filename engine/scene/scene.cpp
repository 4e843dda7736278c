#include "engine/scene/scene.h"

#include <utility>

#include "engine/loop/loop_state.h"
#include "engine/scene/scene_state.h"

namespace Tidewell {

SceneState::SceneState() {
  _subscriptions += Loop::On(Stage::Frame).Subscribe([this] { RunStartHooks(); }, LoopState::StartHooksPriority);
  _subscriptions += Loop::On(Stage::EndOfFrame).Subscribe([this] { DestroyDoomed(); }, LoopState::DestructionPriority);
}

void SceneState::Stop() {
  for (auto* objects : {&Roots, &Templates})
    while (!objects->empty()) objects->back()->DestroyImmediate();
  DestroyDoomed();
}

void SceneState::Unload() {
  for (const auto& root : std::vector(Roots))
    if (!root->_isKeptOnSceneLoad) root->DestroyImmediate();
}

void SceneState::RunStartHooks() {
  while (!Starting.empty())
    for (const auto& weak : std::exchange(Starting, {}))
      if (const auto component = weak.Lock()) component->Start();
}

void SceneState::DestroyDoomed() {
  while (!DoomedObjects.empty() || !DoomedComponents.empty()) {
    for (const auto& component : std::exchange(DoomedComponents, {})) component->Finish();
    for (const auto& object : std::exchange(DoomedObjects, {})) object->DestroyImmediate();
  }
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
    if (const auto found = slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1))) return found;
  }
  for (const auto& root : Roots())
    if (const auto found = root->Find(path)) return found;
  return nullptr;
}

}  // namespace Tidewell
