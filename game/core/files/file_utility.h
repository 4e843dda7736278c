#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/async/task.h"
#include "base/time/time_span.h"

namespace Tidewell {

// Whole files by full path. The work is done inside the call, and a failure is an Error.
class FileUtility {
public:
  static std::string ReadBytes(const std::string& path);
  static std::string ReadText(const std::string& path);                     // Without a byte-order mark.
  static void WriteBytes(const std::string& path, std::string_view bytes);  // Makes missing folders.
  static void CopyFile(const std::string& sourcePath, const std::string& destinationPath);  // Never overwrites.
  static bool Exists(const std::string& filePath);

  // A file of the read-only data that comes with the program.
  static std::string LoadStreamingAssetData(const std::string& streamingSubPath);

  // Hands the file's text to `onRead` and replaces it with what `onWrite` answers; without that, or with a blank text,
  // the file ends up empty. A callback that fails leaves the file as it was. False when no attempt got at the file.
  static Task<bool> ReadAndWriteText(std::string path, std::function<void(const std::string&)> onRead,
                                     std::function<std::string()> onWrite, int attempts = 3, TimeSpan timeout = 1s);
};

namespace DirectoryUtility {

// With any missing ancestors; false when the folder cannot be made.
bool Create(const std::string& directoryPath);

}  // namespace DirectoryUtility

namespace PathUtility {

// Stops at the first name: "a/b" has the parent "a" however many steps are taken.
std::string GetParentPath(std::string_view path, int steps = 1, char separator = '/');

}  // namespace PathUtility

}  // namespace Tidewell
