#pragma once

#include "game/services/content/i_resources_service.h"

namespace Tidewell {

class SceneObject;

// A scene that has been loaded, and that Activate brings to life.
class SceneInstance final : public virtual Object {
public:
  SceneInstance(Ref<SceneObject> sceneTemplate, LoadSceneMode mode)
      : _template(std::move(sceneTemplate)), _mode(mode) {}

  void Activate();

  // Null until it is activated.
  const Ref<SceneObject>& Root() const { return _root; }

private:
  Ref<SceneObject> _template;
  LoadSceneMode _mode;
  Ref<SceneObject> _root;
};

}  // namespace Tidewell
