/*
 * Splits dotted paths into steps, and cuts or joins them at the last dot.
 */
#include "game/profile/pipes/pipe_utility.h"

#include <unordered_map>

#include "base/text/text.h"
#include "game/core/text/strings.h"

namespace Tidewell {

// Each thread keeps the steps of every path it has asked for. Entries are never erased and
// rehashing does not move them, so the reference outlives further calls, but not its thread.
const std::vector<std::string>& PipeUtility::Split(const std::string& path) {
  thread_local std::unordered_map<std::string, std::vector<std::string>> keys;
  const auto [entry, isNew] = keys.try_emplace(path);
  if (isNew && !IsBlank(path)) entry->second = SplitCompact(path, ".");
  return entry->second;
}

std::string PipeUtility::ParentOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  // "a.b.c" gives "a.b", and "c" gives an empty parent, which Join turns back into "c".
  return dot == std::string::npos ? "" : path.substr(0, dot);
}

std::string PipeUtility::LastKeyOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(dot + 1);
}

PipeUtility::PathEnd PipeUtility::SplitLast(const std::string& path) { return {ParentOf(path), LastKeyOf(path)}; }

std::string PipeUtility::Join(const std::string& parent, std::string_view key) {
  return parent.empty() ? std::string(key) : parent + "." + std::string(key);
}

}  // namespace Tidewell
