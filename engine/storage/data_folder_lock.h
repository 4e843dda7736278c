#pragma once

#include <string>

#include "base/diagnostics/errors.h"

namespace Tidewell {

// Nothing can be saved there: the folder cannot be made, or cannot be written to.
class UnwritableDataFolderError : public Error {
public:
  using Error::Error;
};

// $XDG_DATA_HOME/tidewell
std::string DefaultDataFolder();

// Makes the folder and keeps every other instance out of it; throws when one is already in, and an
// UnwritableDataFolderError when nothing can be saved there.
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
