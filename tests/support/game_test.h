#pragma once

#include <map>
#include <optional>

#include "app/game_application.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

// A test of the real game: its launch list, content and local server, on the virtual clock.
class GameTest : public EngineTest {
protected:
  // Adds or replaces a file of the content from the next start on: `SetContent("test/Consumables/kelp.json", "...")`.
  void SetContent(const std::string& path, std::string text) { _content[path] = std::move(text); }

  // Starts the game, and steps until it has launched.
  void StartGame();

  // Starts it without waiting, for a test of the start itself.
  void BeginGame();
  void RunUntilLaunched();
  // Closes a conversation that greets the player, as a tap through it does.
  void PassTheGreeting();

  void StopGame();

  // Quits, and starts again on the same data folder after that long.
  void RestartGame(TimeSpan later = {});

  // Builds a new session in the same process.
  void ReloadGame();

  GameApplication& Game() { return _game.value(); }

  GameApplication::Options GameOptions;
  bool HasConsented = true;       // Otherwise the start stops at the consent popup.
  bool PassesTheGreeting = true;  // Otherwise a new farm's greeting stays on screen.
  // Otherwise the offers server sells nothing, so that no offer's popup comes over what a test taps; a test of
  // offers sets its own catalogue.
  bool SellsOffers = false;
  // Otherwise the events schedule is switched off, so that no island's start popup comes over what a test taps; a test
  // of the islands runs the server's own schedule, or sets one.
  bool RunsEvents = false;
  // Otherwise the locations server lists nothing; a test of the beach bar asks for the server's own list.
  bool ListsLocations = false;
  // Otherwise the battle pass feed offers no season, so that no start popup opens over a farm of level 7 or more.
  bool RunsBattlePasses = false;

private:
  void UseOwnPack();

  std::map<std::string, std::string> _content;
  std::optional<TemporaryFolder> _ownPack;
  std::optional<GameApplication> _game;
};

}  // namespace Tidewell
