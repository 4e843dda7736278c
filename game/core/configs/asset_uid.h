#pragma once

#include <string>
#include <vector>

#include "base/object/object.h"
#include "base/stored/asset_reference.h"
#include "base/text/text.h"

namespace Tidewell {

// The key of an asset: its address or its id. A blank key equals nothing, not even itself.
struct AssetUid {
  AssetUid() = default;
  AssetUid(std::string key) : Key(std::move(key)) {}
  AssetUid(const char* key) : Key(key) {}
  AssetUid(const AssetReference& reference) : Key(reference.AssetGuid()) {}

  bool operator==(const AssetUid& other) const { return Key == other.Key && !IsBlank(Key); }

  std::string Key;
};

// Something that knows which assets it will load, so that they can be downloaded ahead.
class IAssetsHolder : public virtual Object {
public:
  virtual std::vector<AssetUid> GetAssets() const = 0;
};

// Adds those of `references` that are set.
inline void AppendAssets(std::vector<AssetUid>& assets, const std::vector<AssetReference>& references) {
  for (const AssetReference& reference : references)
    if (reference.IsSet()) assets.emplace_back(reference);
}

// Adds the assets of those of `objects` that hold any, in order.
template <class Objects>
void AppendAssetsOf(std::vector<AssetUid>& assets, const Objects& objects) {
  for (const auto& object : objects)
    if (const auto holder = As<IAssetsHolder>(object))
      for (AssetUid& asset : holder->GetAssets()) assets.push_back(std::move(asset));
}

template <class Objects>
std::vector<AssetUid> AssetsOf(const Objects& objects) {
  std::vector<AssetUid> assets;
  AppendAssetsOf(assets, objects);
  return assets;
}

}  // namespace Tidewell
