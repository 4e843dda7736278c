/*
 * Wires the game together in its constructor, first the transport for web requests, then the
 * built-in content, then the start scene.
 */
#include "app/game_application.h"

#include <filesystem>

#include "app/local_server_transport.h"
#include "app/remote_server_transport.h"
#include "engine/assets/assets.h"
#include "engine/content/built_in_content.h"
#include "engine/scene/scene.h"
#include "game/core/session/session.h"
#include "server/local_server.h"

namespace Tidewell {

std::string GameApplication::DefaultContentFolder() {
  // An executable at /opt/game/bin/tidewell gives /opt/game/pack, whatever the working directory.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "pack";
}

GameApplication::GameApplication(Options options) {
  ConnectToServer(options);
  BuiltInContent::Open(options.ContentFolder + "/builtin");
  Scene::Load(Assets::Load<SceneObject>("Scenes/Start"));
}

GameApplication::~GameApplication() { Session::Shutdown(); }

void GameApplication::ConnectToServer(const Options& options) {
  if (!options.ServerUrl.empty()) return Web::SetTransport(NewRemoteServerTransport(options.ServerUrl, options.CaFile));
  _localServer = New<LocalServerTransport>(options.ContentFolder);
  // Server() throws when the database could not be opened, so with testers that error ends the
  // start; without them the game starts and its requests are answered with the error.
  if (options.Testers) _localServer->Server().SetTesters(options.Testers);
  Web::SetTransport(_localServer);
}

}  // namespace Tidewell
