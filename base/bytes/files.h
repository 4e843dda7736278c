#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tidewell {

// Nothing when the file is missing or cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

// Makes missing folders. Whatever happens, the file holds either its old bytes or all of the new ones. Throws Error.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// A fresh folder in the system's temporary directory, removed with all it holds.
class TemporaryFolder {
public:
  TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  const std::string& Path() const { return _path; }

private:
  std::string _path;
};

}  // namespace Tidewell
