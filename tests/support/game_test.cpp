#include "tests/support/game_test.h"

#include "engine/host/exit_delay.h"
#include "game/core/commands/reload_game_command.h"
#include "game/core/messages/other_messages.h"
#include "game/core/tasks/task_utility.h"

namespace Tidewell {

void GameTest::StartGame() {
  BeginGame();
  RunUntilLaunched();
}

void GameTest::BeginGame() { _game.emplace(GameOptions); }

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
