#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "base/json/json.h"
#include "base/object/object.h"

namespace Tidewell {

// Whether the text is 32 hexadecimal digits, with or without the usual hyphens and braces.
bool IsGuid(std::string_view text);

struct BundleLocation final : virtual Object {
  std::string Key;
  std::string InternalId;  // The file, below the built-in folder or the server's.
  Json Data;               // For the bundle provider.
};

struct AssetLocation {
  std::string Address;
  std::string Guid;
  std::vector<Ref<BundleLocation>> Dependencies;  // Its own bundle, and those of all that it refers to.
};

// A catalogue document: which bundles there are, and which of them each asset needs.
struct ContentCatalogData final : virtual Object {
  // Anything but a sound document is an Error.
  static Ref<ContentCatalogData> Parse(std::string_view text);

  std::vector<Ref<BundleLocation>> Bundles;
  std::vector<AssetLocation> Assets;
};

// Finds assets by address or id, and bundles by key.
class LocationMap final : public virtual Object {
public:
  explicit LocationMap(std::string locatorId, const Ref<ContentCatalogData>& catalog = nullptr);

  const std::string& LocatorId() const { return _locatorId; }
  // Good while the map stands.
  std::vector<std::string_view> Keys() const;

  // Null for an unknown key.
  const AssetLocation* FindAsset(const std::string& key) const;
  Ref<BundleLocation> FindBundle(const std::string& key) const;

  const std::vector<Ref<BundleLocation>>& Bundles() const { return _bundles; }
  void AddBundle(const Ref<BundleLocation>& bundle);
  void RemoveBundle(const std::string& key);

private:
  std::string _locatorId;
  Ref<ContentCatalogData> _catalog;
  // Keyed by the catalogue's own texts.
  std::unordered_map<std::string_view, const AssetLocation*> _assets;
  std::vector<Ref<BundleLocation>> _bundles;
};

}  // namespace Tidewell
