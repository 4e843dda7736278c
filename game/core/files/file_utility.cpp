/*
 * Reads, writes and copies whole files on top of the base file functions and std::filesystem, and
 * turns failures into an Error or a plain false. ReadAndWriteText is the one coroutine: it retries
 * a read followed by a write, and waits between attempts without blocking.
 */
#include "game/core/files/file_utility.h"

#include <filesystem>

#include "base/bytes/files.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/content/built_in_content.h"
#include "engine/loop/waits.h"

namespace Tidewell {
namespace {

// Only an Error becomes false; an exception of another type still reaches the caller.
bool TryWriteFile(const std::string& path, std::string_view bytes) {
  try {
    WriteFileAtomically(path, bytes);
    return true;
  } catch (const Error&) {
    return false;
  }
}

}  // namespace

std::string FileUtility::ReadBytes(const std::string& path) {
  auto bytes = ReadFile(path);
  if (!bytes) throw NotFoundError(Format("Cannot read {}", path));
  return std::move(*bytes);
}

std::string FileUtility::ReadText(const std::string& path) {
  constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
  const std::string bytes = ReadBytes(path);
  return bytes.starts_with(byteOrderMark) ? bytes.substr(byteOrderMark.size()) : bytes;
}

void FileUtility::WriteBytes(const std::string& path, std::string_view bytes) { WriteFileAtomically(path, bytes); }

void FileUtility::CopyFile(const std::string& sourcePath, const std::string& destinationPath) {
  std::error_code error;
  // Without copy options an existing destination is itself an error, which is what keeps it from
  // being overwritten.
  if (!std::filesystem::copy_file(sourcePath, destinationPath, error))
    throw Error(Format("Cannot copy {} to {}: {}", sourcePath, destinationPath, error.message()));
}

std::string FileUtility::LoadStreamingAssetData(const std::string& streamingSubPath) {
  return ReadBytes(BuiltInContent::PathOf(streamingSubPath));
}

bool FileUtility::Exists(const std::string& filePath) {
  std::error_code ignored;
  // The overload with an error code does not throw for a path that cannot be examined; that counts
  // as absent, and so does a folder.
  return std::filesystem::is_regular_file(filePath, ignored);
}

Task<bool> FileUtility::ReadAndWriteText(std::string path, std::function<void(const std::string&)> onRead,
                                         std::function<std::string()> onWrite, int attempts, TimeSpan timeout) {
  for (; attempts > 0; --attempts) {
    // Creating the missing file lets the read below succeed, so `onRead` gets an empty text on
    // first use.
    if (!Exists(path)) TryWriteFile(path, "");
    if (const auto oldText = ReadFile(path)) {
      if (onRead) onRead(*oldText);
      const std::string newText = onWrite ? onWrite() : "";
      // When this write fails, the next attempt reads the file and calls both callbacks again, so
      // they must bear being repeated.
      if (TryWriteFile(path, IsBlank(newText) ? "" : newText)) co_return true;
    }
    // The last failed attempt waits too: three attempts at one second each take about three
    // seconds to answer false.
    co_await Delay(timeout);
  }
  co_return false;
}

bool DirectoryUtility::Create(const std::string& directoryPath) {
  std::error_code error;
  std::filesystem::create_directories(directoryPath, error);
  return !error;
}

std::string PathUtility::GetParentPath(std::string_view path, int steps, char separator) {
  for (; steps > 0; --steps) {
    // Trailing separators are skipped first, so "a/b/" has the parent "a", just as "a/b" does. Two
    // steps take "a/b/c" to "a/b" and then to "a".
    const size_t nameEnd = path.find_last_not_of(separator);
    const size_t cut = nameEnd == std::string_view::npos ? nameEnd : path.rfind(separator, nameEnd);
    if (cut == std::string_view::npos) break;
    path = path.substr(0, cut);
  }
  return std::string(path);
}

}  // namespace Tidewell
