/*
 * Places relative names under the engine's data folder and leaves the work to FileUtility, whose
 * errors pass through to the caller. The cache is a folder inside the persistent one, so a cached
 * "a.json" lies at the data folder's path plus "/cache/a.json".
 */
#include "game/core/files/data_folders.h"

#include "engine/loop/engine.h"
#include "game/core/files/file_utility.h"

namespace Tidewell {

// The option is read anew on each call, and every other path here is built on it.
std::string PersistentDataUtility::Path() { return Engine::Current().Options().DataFolder; }

std::string PersistentDataUtility::ReadBytes(const std::string& path) { return FileUtility::ReadBytes(GetPath(path)); }

void PersistentDataUtility::WriteBytes(const std::string& path, std::string_view bytes) {
  FileUtility::WriteBytes(GetPath(path), bytes);
}

bool PersistentDataUtility::Exists(const std::string& path) { return FileUtility::Exists(GetPath(path)); }

std::string TemporaryCacheUtility::Path() { return PersistentDataUtility::GetPath("cache"); }

std::string TemporaryCacheUtility::ReadBytes(const std::string& path) {
  return FileUtility::ReadBytes(Path() + "/" + path);
}

void TemporaryCacheUtility::WriteBytes(const std::string& path, std::string_view bytes) {
  FileUtility::WriteBytes(Path() + "/" + path, bytes);
}

}  // namespace Tidewell
