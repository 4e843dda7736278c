/*
 * Tests names for use as steps of a path, reads whole files and replaces files in one step. A
 * write goes to a draft beside its target, which is renamed over it only once it has been closed
 * without an error. Reading answers nothing on failure, whereas writing and making a folder throw
 * with the system's reason.
 */
#include "base/bytes/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "base/async/scope_guard.h"
#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"

namespace Tidewell {
namespace {

using OpenFile = std::unique_ptr<FILE, decltype(&std::fclose)>;

[[noreturn]] void ThrowCannotWrite(const std::string& path) {
  throw Error(Format("Cannot write {}: {}", path, std::strerror(errno)));
}

}  // namespace

bool IsSafeFileName(std::string_view name) {
  // The byte is unsigned so that UTF-8 beyond ASCII passes: as a signed char, 0xC3 would be
  // negative and so below the space.
  const auto isForbidden = [](unsigned char byte) { return byte < ' ' || byte == 0x7f || byte == '/' || byte == '\\'; };
  return !name.empty() && name != "." && !name.contains("..") && std::ranges::none_of(name, isForbidden);
}

// Each step between the slashes, an empty one too, is a safe name.
bool IsSafeRelativePath(std::string_view path) {
  for (size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/')) {
    if (!IsSafeFileName(path.substr(0, slash))) return false;
    path.remove_prefix(slash + 1);
  }
  return IsSafeFileName(path);
}

std::optional<std::string> ReadFile(const std::string& path) {
  const OpenFile file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  while (const size_t length = std::fread(buffer, 1, sizeof buffer, file.get())) bytes.append(buffer, length);
  return std::ferror(file.get()) ? std::nullopt : std::optional(std::move(bytes));
}

void WriteFileAtomically(const std::string& path, std::string_view bytes, FileAccess access) {
  std::error_code ignored;
  // A failure here shows up when the draft cannot be opened, which throws.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);

  const std::string draft = Format("{}.{}.tmp", path, getpid());
  ScopeGuard discard([&] { std::remove(draft.c_str()); });
  const int descriptor =
      ::open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, access == FileAccess::OwnerOnly ? 0600 : 0666);
  OpenFile file(descriptor < 0 ? nullptr : ::fdopen(descriptor, "wb"), &std::fclose);
  if (descriptor >= 0 && !file) ::close(descriptor);
  if (!file || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()))
    ThrowCannotWrite(path);
  // Buffered bytes may reach the system only in fclose, so its result counts before the rename.
  // The stream is released first because fclose ends it even when it fails, and it must not be
  // closed twice.
  if (std::fclose(file.release()) != 0 || std::rename(draft.c_str(), path.c_str()) != 0) ThrowCannotWrite(path);
  discard.Dismiss();
}

TemporaryFolder::TemporaryFolder() : _path(std::filesystem::temp_directory_path() / "tidewell-XXXXXX") {
  // mkdtemp fills in the X's in place, so `_path` then holds the real name.
  if (!mkdtemp(_path.data())) ThrowCannotWrite(_path);
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

}  // namespace Tidewell
