#include "tests/support/game_test.h"

#include "engine/host/exit_delay.h"
#include "engine/mobile/ad_sdk.h"
#include "game/core/commands/reload_game_command.h"
#include "game/core/messages/other_messages.h"
#include "game/core/tasks/task_utility.h"
#include "tools/pack_builder/pack_builder.h"

namespace Tidewell {

void GameTest::StartGame() {
  BeginGame();
  RunUntilLaunched();
}

void GameTest::BeginGame() {
  if (!_content.empty()) UseOwnPack();
  if (HasConsented) AdSdk::SetHasUserConsent(true);
  _game.emplace(GameOptions);
}

void GameTest::UseOwnPack() {
  ContentFiles content = _content;
  content.merge(ReadContentFolder("content"));
  GameOptions.ContentFolder = _ownPack.emplace().Path();
  WritePack(MakePack(std::move(content)), GameOptions.ContentFolder);
}

void GameTest::RunUntilLaunched() { Await(WaitForMessage<Message::Other::ApplicationLaunched>()); }

void GameTest::StopGame() {
  RunExit([this] { Step(); });
  _game.reset();
}

void GameTest::RestartGame(TimeSpan later) {
  StopGame();
  RestartEngine(later);
  StartGame();
}

void GameTest::ReloadGame() { Await(ReloadGameCommand().Execute()); }

}  // namespace Tidewell
