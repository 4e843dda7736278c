/*
 * Builds a pack from a content folder; exits with 2 on a wrong argument count, 1 on an exception,
 * otherwise 0.
 */
#include <cstdio>

#include "base/diagnostics/console.h"
#include "tools/pack_builder/pack_builder.h"

using namespace Tidewell;

int main(int argc, char** argv) try {
  if (argc != 3) {
    std::fputs("Usage: tidewell-pack CONTENT_FOLDER PACK_FOLDER\n", stderr);
    return 2;
  }
  WritePack(MakePack(ReadContentFolder(argv[1])), argv[2]);
  return 0;
} catch (const std::exception& error) {
  Console::Error(error.what());
  return 1;
}
