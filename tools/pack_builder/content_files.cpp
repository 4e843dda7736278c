/*
 * Reads a content folder into a map from relative path to bytes, and keeps the registry of steps
 * that later rewrite such a map in place.
 */
#include "tools/pack_builder/content_files.h"

#include <filesystem>

#include "base/bytes/files.h"
#include "base/stored/stored_reader.h"

namespace Tidewell {
namespace {

// A static inside the function is built on first use, so a step registered by another file's
// static initialiser finds the map ready.
std::map<std::string, PackSteps::Step>& StepsByName() {
  static std::map<std::string, PackSteps::Step> steps;
  return steps;
}

}  // namespace

ContentFiles ReadContentFolder(const std::string& folder) {
  if (!std::filesystem::is_directory(folder)) throw ContentError(folder + ": there is no such folder");
  ContentFiles files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::filesystem::path& path = entry.path();
    if (!entry.is_regular_file() || path.filename().string().starts_with('.') || path.extension() == ".md") continue;
    auto bytes = ReadFile(path);
    if (!bytes) throw ContentError(path.string() + ": it cannot be read");
    files[path.lexically_relative(folder)] = std::move(*bytes);
  }
  return files;
}

// The first step under a name stays; a later one is dropped with false.
bool PackSteps::Add(const std::string& name, Step step) { return StepsByName().emplace(name, step).second; }

void PackSteps::RunAll(ContentFiles& files) {
  for (const auto& [name, step] : StepsByName()) step(files);
}

}  // namespace Tidewell
