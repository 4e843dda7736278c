#include <CLI/CLI.hpp>

#include <cstdio>

#include "tools/journey/journey.h"

int main(int argc, char** argv) {
  std::vector<std::string> files;
  std::string screenshotFolder = "build/screenshots";

  CLI::App command("Plays scripts on the game, with no window. docs/testing.md describes them.");
  command.add_option("FILE", files)->required();
  command.add_option("--out", screenshotFolder, "Where screenshots go")->capture_default_str();
  CLI11_PARSE(command, argc, argv);

  int failed = 0;
  for (const std::string& file : files) failed += !Tidewell::Journey(file, screenshotFolder).Play();
  std::printf("%zu played, %d failed\n", files.size(), failed);
  return failed == 0 ? 0 : 1;
}
