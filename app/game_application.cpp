#include "app/game_application.h"

#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/scene/scene.h"
#include "game/core/session/session.h"

namespace Tidewell {

std::string GameApplication::DefaultContentFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "content";
}

GameApplication::GameApplication(Options options) {
  Assets::Mount(OpenAssetFolder(options.ContentFolder));
  Scene::Load(Assets::Load<SceneObject>("Scenes/Start"));
}

GameApplication::~GameApplication() { Session::Shutdown(); }

}  // namespace Tidewell
