#include "engine/storage/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "base/diagnostics/errors.h"

namespace Tidewell {

std::string DefaultDataFolder() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return std::string(data) + "/tidewell";
  const char* const home = std::getenv("HOME");
  return std::string(home ? home : ".") + "/.local/share/tidewell";
}

DataFolderLock::DataFolderLock(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  _file = open((folder + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (_file < 0) throw Error("The data folder " + folder + " cannot be written to.");
  if (flock(_file, LOCK_EX | LOCK_NB) == 0) return;
  close(_file);
  throw Error("Another Tidewell is already using " + folder + ".");
}

DataFolderLock::~DataFolderLock() { close(_file); }

}  // namespace Tidewell
