#pragma once

#include <string>
#include <string_view>

namespace Tidewell {

// Files in the folder that is kept across launches and updates.
class PersistentDataUtility {
public:
  static std::string Path();
  static std::string GetPath(const std::string& path) { return Path() + "/" + path; }
  static std::string ReadBytes(const std::string& path);
  static void WriteBytes(const std::string& path, std::string_view bytes);
  static bool Exists(const std::string& path);
};

// Files that may be gone at the next launch.
class TemporaryCacheUtility {
public:
  static std::string Path();
  static std::string ReadBytes(const std::string& path);
  static void WriteBytes(const std::string& path, std::string_view bytes);
};

}  // namespace Tidewell
