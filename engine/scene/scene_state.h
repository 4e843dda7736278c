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

private:
  void RunStartHooks();
  void DestroyDoomed();

  Subscriptions _subscriptions;
};

}  // namespace Tidewell
