#pragma once

#include <cstdint>
#include <functional>

#include "game/services/content/loadable/loadable_resource_module.h"

namespace Tidewell {

// How two single content keys compare, and a hash that agrees with it.
struct ContentKeyComparer {
  std::function<bool(const std::string&, const std::string&)> Equals = std::equal_to<std::string>();
  std::function<size_t(const std::string&)> Hash = std::hash<std::string>();
};

// Tells two lists of content keys apart as two bags of keys: their order does not matter, a key asked for twice does.
// It serves as the equality and the hash of a map keyed by key lists; its hash is the same for any order.
class ContentCatalogKeyListComparer {
public:
  ContentCatalogKeyListComparer() = default;
  explicit ContentCatalogKeyListComparer(ContentKeyComparer comparer) : _comparer(std::move(comparer)) {}

  // Null stands for no list at all, which equals only no list.
  bool Equals(const ResourceKeys* elements, const ResourceKeys* otherElements) const;
  // Throws `std::invalid_argument` for no list. Built from the keys' own hashes, whatever the key comparer.
  int32_t GetHashCode(const ResourceKeys* elements) const;

  bool operator()(const ResourceKeys& elements, const ResourceKeys& otherElements) const {
    return Equals(&elements, &otherElements);
  }
  size_t operator()(const ResourceKeys& elements) const { return static_cast<uint32_t>(GetHashCode(&elements)); }

private:
  bool HasMismatchedCount(const ResourceKeys& elements, const ResourceKeys& otherElements) const;

  ContentKeyComparer _comparer;
};

}  // namespace Tidewell
