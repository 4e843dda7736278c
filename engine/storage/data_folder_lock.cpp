#include "engine/storage/data_folder_lock.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace Tidewell {
namespace {

// The lock's descriptor while it is held. A child that the game forks without a new program, as the desktop's message
// box is, would share the lock and keep it past a killed game, so that no start could take the folder: it lets go at
// once.
std::atomic<int> heldFile = -1;

void LetGoInChild() {
  if (const int file = heldFile; file >= 0) close(file);
}

}  // namespace

std::string DefaultDataFolder() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return std::string(data) + "/tidewell";
  const char* const home = std::getenv("HOME");
  return std::string(home ? home : ".") + "/.local/share/tidewell";
}

DataFolderLock::DataFolderLock(const std::string& folder) {
  [[maybe_unused]] static const int childrenLetGo = pthread_atfork(nullptr, nullptr, &LetGoInChild);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // A lock kept from an earlier start opens in a folder that has since become read-only.
  _file = open((folder + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (_file >= 0 && access(folder.c_str(), W_OK) != 0) {
    close(_file);
    _file = -1;
  }
  if (_file < 0) throw UnwritableDataFolderError("The data folder " + folder + " cannot be written to.");
  if (flock(_file, LOCK_EX | LOCK_NB) == 0) {
    heldFile = _file;
    return;
  }
  close(_file);
  throw Error("Another Tidewell is already using " + folder + ".");
}

DataFolderLock::~DataFolderLock() {
  heldFile = -1;
  close(_file);
}

}  // namespace Tidewell
