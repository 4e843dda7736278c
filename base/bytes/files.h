#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tidewell {

// Whether text from outside can be one step of a path or of a URL: no separator, no ".." and no control character.
bool IsSafeFileName(std::string_view name);

// The same for every step of a relative path.
bool IsSafeRelativePath(std::string_view path);

// Nothing when the file is missing or cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

enum class FileAccess { Everyone, OwnerOnly };

// Makes missing folders. Whatever happens, the file holds either its old bytes or all of the new ones. Throws Error.
// An owner-only file is never readable by others, not even for a moment.
void WriteFileAtomically(const std::string& path, std::string_view bytes, FileAccess access = FileAccess::Everyone);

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
