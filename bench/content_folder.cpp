/*
 * Holds the content path in one function-local static and builds the starter pack from it once.
 * `SetContentFolder` must therefore run before the first `StarterPack` call: a path set later no
 * longer reaches the pack.
 */
#include "content_folder.h"

#include <utility>

#include "base/bytes/files.h"
#include "tools/pack_builder/content_files.h"
#include "tools/pack_builder/pack_builder.h"

namespace {
std::string& Folder() {
  static std::string folder = "content";
  return folder;
}
}  // namespace

const std::string& ContentFolder() { return Folder(); }
void SetContentFolder(std::string folder) { Folder() = std::move(folder); }

const std::string& StarterPack() {
  using namespace Tidewell;
  static const TemporaryFolder folder;
  static bool isWritten = false;
  if (!std::exchange(isWritten, true)) WritePack(MakePack(ReadContentFolder(ContentFolder())), folder.Path());
  return folder.Path();
}
