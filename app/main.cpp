/*
 * Turns the command line into options for the window and for the game, then plays until the host's
 * loop returns. Parsing comes first, because the clock shift is read from the data folder that the
 * arguments may name. Errors travel as exceptions: bad arguments give exit code 2, and a standard
 * exception that stops the game later is printed in main and gives 1.
 */
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "app/data_folder_alert.h"
#include "app/game_application.h"
#include "base/diagnostics/errors.h"
#include "base/text/text.h"
#include "engine/host/kept_clock.h"
#include "engine/host/window_host.h"
#include "engine/storage/data_folder_lock.h"

namespace Tidewell {
namespace {

Vector2Int ParseWindowSize(const std::string& text) {
  const auto sides = Split(text, "x");
  const auto side = [&](size_t index) {
    // Anything but two parts counts as 0 and fails the range check, as does a part that is no
    // integer: 1280x720 passes, 1280x720x2 and 1280x50 are refused.
    const int64_t pixels = sides.size() == 2 ? ParseInteger(sides[index]).value_or(0) : 0;
    if (pixels < 100 || pixels > 8192) throw CLI::ValidationError("--size", "expected WxH, each from 100 to 8192");
    return static_cast<int>(pixels);
  };
  return {side(0), side(1)};
}

void Play(const WindowHost::Options& window, const GameApplication::Options& game) {
  if (!std::filesystem::is_directory(game.ContentFolder)) throw Error("There is no content at " + game.ContentFolder);
  // Locals are destroyed in reverse, so the application goes before the host it runs on, and the
  // folder's lock is let go last.
  const DataFolderLock lock(window.DataFolder);
  WindowHost host(window);
  const GameApplication application(game);
  host.Run();
}

int RunProgram(int count, char** arguments) {
  WindowHost::Options window{.Title = "Tidewell"};
  GameApplication::Options game;
  CLI::App program("Tidewell, an island farming game.", "tidewell");
  program.add_option("--data-dir", window.DataFolder, "Where saved data is kept (default: $XDG_DATA_HOME/tidewell)")
      ->type_name("DIR");
  program.add_option("--content", game.ContentFolder, "The content to play")->type_name("DIR")->capture_default_str();
  program
      .add_option_function<std::string>(
          "--size", [&](const std::string& text) { window.Size = ParseWindowSize(text); },
          "The window's size (default: 1280x720, or the whole of a smaller screen)")
      ->type_name("WxH");
  // Kept for the two options below: --testers is refused together with --server, and --ca-file
  // without it.
  auto* const server =
      program.add_option("--server", game.ServerUrl, "Play on this server, not the one inside the game")
          ->type_name("URL");
  program.add_option("--testers", game.Testers, "Player ids, separated by commas, who get the testers' tools")
      ->type_name("IDS")
      ->excludes(server);
  program.add_option("--ca-file", game.CaFile, "The certificate that the server's is checked against")
      ->type_name("FILE")
      ->needs(server);
  try {
    program.parse(count, arguments);
  } catch (const CLI::Success& help) {
    // CLI::Success is itself a ParseError, so it has to be caught first; --help then prints its
    // text and returns 0.
    return program.exit(help);
  } catch (const CLI::ParseError& error) {
    std::cerr << "tidewell: " << error.what() << " (see --help)\n";
    return 2;
  }
  if (window.DataFolder.empty()) window.DataFolder = DefaultDataFolder();
  window.ClockShift = KeptClock::Read(window.DataFolder);
  try {
    // Whatever Play had built is already destroyed when the handler runs, before the box makes an
    // engine of its own.
    Play(window, game);
  } catch (const UnwritableDataFolderError&) {
    // No window opens on a folder where nothing could be saved; the player, who may have started the game from a
    // menu, sees why in a box, and the line below it goes to the terminal as before.
    ShowUnwritableDataFolderBox(window.DataFolder, game.ContentFolder);
    throw;
  }
  return 0;
}

}  // namespace
}  // namespace Tidewell

int main(int count, char** arguments) {
  try {
    return Tidewell::RunProgram(count, arguments);
  } catch (const std::exception& error) {
    std::cerr << "tidewell: " << error.what() << '\n';
    return 1;
  }
}
