#pragma once

#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

// Holds the top objects of the scene and the templates, and runs what the scene has put off: starts and destruction.
class SceneState final : public EngineModule {
public:
  SceneState();
  void Stop() override;

  static SceneState& Current() { return Engine::Module<SceneState>(); }

  // At once; objects kept on scene load are spared.
  void Unload();

  std::vector<Ref<SceneObject>> Roots;
  std::vector<Ref<SceneObject>> Templates;
  std::vector<Weak<Component>> Starting;
  std::vector<Ref<SceneObject>> DoomedObjects;
  std::vector<Ref<Component>> DoomedComponents;

  // While the doomed objects go: the parents whose lists still hold children that have gone, and whether the top
  // level's list does. Each is cleaned in one pass when all have gone.
  bool IsDestroyingDoomed = false;
  std::vector<Ref<SceneObject>> LeftParents;
  bool IsTopLevelLeft = false;

private:
  void RunStartHooks();
  void DestroyDoomed();
  std::vector<Ref<SceneObject>> DropLeavers();

  Subscriptions _subscriptions;
};

}  // namespace Tidewell
