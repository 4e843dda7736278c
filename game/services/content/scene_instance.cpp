/*
 * Creates the scene's root by load mode; once set, it is kept.
 */
#include "game/services/content/scene_instance.h"

#include "engine/scene/scene.h"

namespace Tidewell {

void SceneInstance::Activate() {
  if (!_root) _root = _mode == LoadSceneMode::Single ? Scene::Load(_template) : _template->Instantiate();
}

}  // namespace Tidewell
