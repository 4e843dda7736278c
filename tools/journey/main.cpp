/*
 * Reads the command line, plays each script as a journey of its own, one after another, and sums
 * up the failures in the exit code. All journeys get the same options, so a named data folder
 * passes from one script to the next, while without one each has a temporary folder.
 */
#include <CLI/CLI.hpp>

#include <cstdio>

#include "tools/journey/journey.h"

int main(int argc, char** argv) {
  std::vector<std::string> files;
  std::string screenshotFolder = "build/screenshots";
  std::vector<int> size;
  Tidewell::Journey::Options options;

  CLI::App command("Plays scripts on the game, with no window. docs/testing.md describes them.");
  command.add_option("FILE", files)->required();
  command.add_option("--out", screenshotFolder, "Where screenshots go")->capture_default_str();
  command.add_option("--size", size, "Plays on a screen of WIDTH HEIGHT pixels")
      ->expected(2)
      ->check(CLI::PositiveNumber);
  auto* const dataFolder =
      command.add_option("--data-dir", options.DataFolder, "Keeps the game's data in DIR, not in a fresh folder")
          ->type_name("DIR");
  std::string keepFolder;
  command
      .add_option(
          "--keep", keepFolder,
          "Plays in DIR and leaves the farm there, for `tidewell --data-dir DIR` to open at the time it was left")
      ->type_name("DIR")
      ->excludes(dataFolder);
  auto* const server = command
                           .add_option("--server", options.ServerUrl,
                                       "Plays against this server, on the real clock, not the one inside the game")
                           ->type_name("URL");
  command.add_option("--ca-file", options.CaFile, "The certificate that the server's is checked against")
      ->type_name("FILE")
      ->needs(server);
  command.add_option("--seed", options.Seed, "Draws the game's chances from this seed, in place of 1");
  // Returns from main at once on a bad command line or a call for help.
  CLI11_PARSE(command, argc, argv);
  if (!keepFolder.empty()) {
    if (files.size() > 1) {
      std::fprintf(stderr, "--keep keeps the farm of one journey: name one FILE\n");
      return 2;
    }
    // From here on the kept folder is an ordinary data folder, which is why --keep and --data-dir
    // exclude each other.
    options.DataFolder = keepFolder;
  }

  int failed = 0;
  for (const std::string& file : files) {
    Tidewell::Journey journey(file, screenshotFolder, options);
    journey.KeepsFarm = !keepFolder.empty();
    if (!size.empty()) journey.ScreenSize = Tidewell::Vector2Int{size[0], size[1]};
    failed += !journey.Play();
    // Runs after a failed journey too, so the folder can still be opened at the time it had
    // reached.
    if (!keepFolder.empty()) journey.Keep();
  }
  std::printf("%zu played, %d failed\n", files.size(), failed);
  return failed == 0 ? 0 : 1;
}
