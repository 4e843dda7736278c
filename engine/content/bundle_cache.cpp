/*
 * Keeps downloaded bundles as files below the data folder, at bundles/name/hash, so a version is
 * present exactly when its file exists. There is no other record to keep in step with the disk.
 */
#include "engine/content/bundle_cache.h"

#include <filesystem>

#include "base/bytes/files.h"
#include "base/diagnostics/errors.h"
#include "engine/loop/engine.h"

namespace Tidewell {
namespace {

// Remove deletes whatever folder the name leads to, so a text that is no plain file name has to
// throw before it becomes part of a path.
const std::string& CacheStep(const std::string& name) {
  if (!IsSafeFileName(name)) throw FormatError("A bundle's name or hash cannot be a file name");
  return name;
}

std::string CacheFolderOf(const std::string& name) {
  return Engine::Current().Options().DataFolder + "/bundles/" + CacheStep(name);
}

std::string CacheFileOf(const std::string& name, const std::string& hash) {
  return CacheFolderOf(name) + "/" + CacheStep(hash);
}

}  // namespace

bool BundleCache::Has(const std::string& name, const std::string& hash) {
  return std::filesystem::exists(CacheFileOf(name, hash));
}

bool BundleCache::HasAnyVersion(const std::string& name) { return std::filesystem::exists(CacheFolderOf(name)); }

std::optional<std::string> BundleCache::Read(const std::string& name, const std::string& hash) {
  return ReadFile(CacheFileOf(name, hash));
}

void BundleCache::Store(const std::string& name, const std::string& hash, std::string_view bytes) {
  // Clearing the whole folder drops every older hash. If the write then fails, the name has no
  // cached version left.
  Remove(name);
  WriteFileAtomically(CacheFileOf(name, hash), bytes);
}

void BundleCache::Remove(const std::string& name) { std::filesystem::remove_all(CacheFolderOf(name)); }

}  // namespace Tidewell
