#pragma once

#include <string>

namespace Tidewell {

// $XDG_DATA_HOME/tidewell
std::string DefaultDataFolder();

// Makes the folder and keeps every other instance out of it; throws when one is already in.
class DataFolderLock {
public:
  explicit DataFolderLock(const std::string& folder);
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

private:
  int _file;
};

}  // namespace Tidewell
