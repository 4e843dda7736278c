#include "content_folder.h"

namespace {
std::string& Folder() {
  static std::string folder = "content";
  return folder;
}
}  // namespace

const std::string& ContentFolder() { return Folder(); }
void SetContentFolder(std::string folder) { Folder() = std::move(folder); }
