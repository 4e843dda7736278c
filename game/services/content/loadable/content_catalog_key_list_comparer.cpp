/*
 * Compares two key lists by counting how often each key occurs, and hashes a list through a sorted
 * copy. Equals settles nulls, identity and size first, and HasMismatchedCount relies on that size
 * check.
 */
#include "game/services/content/loadable/content_catalog_key_list_comparer.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace Tidewell {

bool ContentCatalogKeyListComparer::Equals(const ResourceKeys* elements, const ResourceKeys* otherElements) const {
  if (!elements || !otherElements) return !elements && !otherElements;
  if (elements == otherElements) return true;
  if (elements->size() != otherElements->size()) return false;
  if (elements->empty()) return true;
  return !HasMismatchedCount(*elements, *otherElements);
}

bool ContentCatalogKeyListComparer::HasMismatchedCount(const ResourceKeys& elements,
                                                       const ResourceKeys& otherElements) const {
  using Counts = std::unordered_map<std::string, int, std::function<size_t(const std::string&)>,
                                    std::function<bool(const std::string&, const std::string&)>>;
  const auto count = [&](const ResourceKeys& keys) {
    // Hash and Equals have to agree: keys that Equals holds equal need the same hash.
    Counts counts(keys.size(), _comparer.Hash, _comparer.Equals);
    for (const std::string& key : keys) ++counts[key];
    return counts;
  };
  const Counts counts = count(elements);
  const Counts otherCounts = count(otherElements);
  // Walking one side is enough because the sizes are equal: a surplus key in the other list means
  // a shortfall here. For a, a, b against a, b, b the counts of a, 2 and 1, already differ.
  return std::ranges::any_of(counts, [&](const auto& entry) {
    const auto other = otherCounts.find(entry.first);
    return entry.second != (other == otherCounts.end() ? 0 : other->second);
  });
}

int32_t ContentCatalogKeyListComparer::GetHashCode(const ResourceKeys* elements) const {
  if (!elements) throw std::invalid_argument("elements");
  ResourceKeys sorted = *elements;
  // Sorting the copy makes b, a hash like a, b, and leaves the caller's list as it was.
  std::ranges::sort(sorted);
  uint32_t hash = 17;  // Wraps on overflow, as it is meant to.
  for (const std::string& key : sorted) hash = hash * 23 + static_cast<uint32_t>(std::hash<std::string>()(key));
  return static_cast<int32_t>(hash);
}

}  // namespace Tidewell
